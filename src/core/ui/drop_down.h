#pragma once

#include <QComboBox>
#include <QString>

#include <string_view>

namespace kv::ui {

// A drop-down of keyed choices in the kit's look: each entry has a key (what the code reads) and a
// text (what the user reads, may change with the language).
class DropDown : public QComboBox {
    Q_OBJECT
public:
    explicit DropDown(QWidget* parent = nullptr);

    void addOption(const QString& key, const QString& text, std::string_view icon = {});
    void setOptionText(const QString& key, const QString& text);
    void clearOptions();
    // Chooses the entry of a key without telling; an unknown key chooses nothing.
    void setValue(const QString& key);
    // The chosen entry's key, empty when none.
    QString value() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user chose another entry.
    void valueChanged(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kv::ui
