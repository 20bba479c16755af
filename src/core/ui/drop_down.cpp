#include "core/ui/drop_down.h"

#include <QSignalBlocker>

#include "core/ui/color_roles.h"
#include "core/ui/icon.h"

namespace kv::ui {

DropDown::DropDown(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("dropDown"));
    setMinimumHeight(40);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QComboBox::activated, this, [this](int) { Q_EMIT valueChanged(value()); });
}

void DropDown::addOption(const QString& key, const QString& text, std::string_view icon) {
    if (icon.empty()) {
        addItem(text, key);
    } else {
        addItem(icon::qicon(icon, color(roles::onSurfaceMuted), layoutDirection()), text, key);
    }
}

void DropDown::setOptionText(const QString& key, const QString& text) {
    const int i = findData(key);
    if (i >= 0) setItemText(i, text);
}

void DropDown::clearOptions() {
    const QSignalBlocker block(this);
    clear();
}

void DropDown::setValue(const QString& key) {
    const QSignalBlocker block(this);
    setCurrentIndex(findData(key));
}

QString DropDown::value() const {
    return currentIndex() < 0 ? QString() : currentData().toString();
}

}  // namespace kv::ui
