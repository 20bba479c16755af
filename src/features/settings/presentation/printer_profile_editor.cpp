#include "features/settings/presentation/printer_profile_editor.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/badge.h"
#include "core/ui/choice_chip.h"
#include "core/ui/color_roles.h"
#include "core/ui/form.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/load_area.h"
#include "core/ui/painting.h"
#include "core/ui/spinner.h"
#include "features/settings/presentation/settings_pieces.h"

namespace kv {

using settings_ui::boxOf;
using settings_ui::formText;
using settings_ui::saveThrough;
using ui::color;
namespace roles = ui::roles;

QString formatChipText(ReceiptFormat format) {
    switch (format) {
        case ReceiptFormat::mm80:
            return QStringLiteral("80 mm");
        case ReceiptFormat::mm58:
            return QStringLiteral("58 mm");
        case ReceiptFormat::a4:
            return QStringLiteral("A4");
        case ReceiptFormat::a5:
            return QStringLiteral("A5");
    }
    return {};
}

QColor formatChipColor(ReceiptFormat format) {
    switch (format) {
        case ReceiptFormat::mm80:
            return color(roles::connection::installed);
        case ReceiptFormat::mm58:
            return color(roles::connection::networkDirect);
        case ReceiptFormat::a4:
            return color(roles::connection::printServer);
        case ReceiptFormat::a5:
            return color(roles::connection::bluetooth);
    }
    return {};
}

namespace {

struct ModeChoice {
    PrinterConnectionMode mode;
    const char* key;
    const char* icon;
};

constexpr ModeChoice kModes[] = {
    {PrinterConnectionMode::installed, KV_TR_NOOP("conn_installed"), "computer"},
    {PrinterConnectionMode::networkDirect, KV_TR_NOOP("conn_network_direct"), "wifi"},
    {PrinterConnectionMode::printServer, KV_TR_NOOP("conn_print_server"), "dns"},
    {PrinterConnectionMode::bluetooth, KV_TR_NOOP("conn_bluetooth"), "bluetooth"},
};

// One installed printer: a radio mark, its name and, for the default printer, a green badge.
class PrinterRow : public QAbstractButton {
public:
    PrinterRow(const HardwareDevice& device, QWidget* parent)
        : QAbstractButton(parent), default_(device.isDefault) {
        setText(device.name);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QString defaultText;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        const QColor blue = color(roles::highlight);
        p.setPen(QPen(on ? blue : color(roles::outline), 1));
        p.setBrush(on ? ui::withOpacity(blue, 0.08) : color(roles::surfaceMuted));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const bool rtl = ui::rightToLeft(this);
        const qreal markX = rtl ? width() - 12 - 20 : 12;
        ui::icon::paint(p, on ? "radio_button_checked" : "radio_button_unchecked",
                        QRectF(markX, (height() - 20) / 2.0, 20, 20),
                        on ? blue : color(roles::onSurfaceFaint));
        p.setFont(ui::sizedFont(font(), 14, on ? QFont::DemiBold : QFont::Normal));
        p.setPen(on ? blue : color(roles::onSurface));
        const qreal badgeWidth =
            default_ ? ui::Badge::measure(defaultText, badgeStyle(), font()).width() + 8 : 0;
        const QRectF textBox = rtl ? QRectF(12 + badgeWidth, 0, width() - 44 - 12 - badgeWidth, height())
                                   : QRectF(44, 0, width() - 44 - 12 - badgeWidth, height());
        ui::drawTextLine(p, textBox,
                         Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                         text());
        if (default_) {
            const QSizeF size = ui::Badge::measure(defaultText, badgeStyle(), font());
            const qreal x = rtl ? 12 : width() - 12 - size.width();
            ui::Badge::paint(p, QRectF(x, (height() - size.height()) / 2, size.width(), size.height()),
                             defaultText, badgeStyle(), font(), layoutDirection());
        }
    }

private:
    static ui::Badge::Style badgeStyle() {
        ui::Badge::Style s;
        s.color = color(roles::successStrong);
        s.groundOpacity = 0.12;
        s.borderOpacity = 0.3;
        s.textOpacity = 1;
        s.pixelSize = 11;
        s.capitals = false;
        s.letterSpacing = 0;
        return s;
    }
    bool default_;
};

ui::EditorDialog::EditorOptions editorOptions(bool editing) {
    return {.title = editing ? kv::tr("edit_printer_profile") : kv::tr("new_printer_profile"),
            .width = 520,
            .saveText = editing ? kv::tr("save_changes") : kv::tr("label_create_profile")};
}

}  // namespace

PrinterProfileEditor::PrinterProfileEditor(QWidget* host, std::optional<PrinterProfile> profile,
                                           PrinterSettingsCubit& printers, Done done)
    : ui::EditorDialog(host, editorOptions(profile.has_value())),
      original_(std::move(profile)),
      form_(PrinterProfileForm::from(original_)),
      printers_(printers),
      done_(std::move(done)) {
    setObjectName(QStringLiteral("PrinterProfileEditor"));
    fields_ = new ui::Form(this);

    name_ = formText(fields_, form_, &PrinterProfileForm::name, QStringLiteral("name"),
                     kv::tr("label_profile_name"), kv::tr("hint_profile_name"));
    name_->setObjectName(QStringLiteral("profileName"));

    fields_->row(QStringLiteral("format"), kv::tr("label_paper_format"), formatChoices());
    fields_->row(QStringLiteral("mode"), kv::tr("label_connection_type"), modeChoices());

    auto* installed = new QWidget;
    installed_ = new QVBoxLayout(installed);
    installed_->setContentsMargins(0, 0, 0, 0);
    installed_->setSpacing(8);
    fields_->row(QStringLiteral("printer"), {}, installed).visibleWhen([this] {
        return form_.mode == PrinterConnectionMode::installed;
    });

    const auto when = [this](PrinterConnectionMode mode) {
        return [this, mode] { return form_.mode == mode; };
    };
    ip_ = formText(fields_, form_, &PrinterProfileForm::ip, QStringLiteral("ip"), kv::tr("label_printer_ip"),
                   QStringLiteral("e.g. 192.168.1.100"), Qt::ImhFormattedNumbersOnly,
                   when(PrinterConnectionMode::networkDirect));
    port_ = formText(fields_, form_, &PrinterProfileForm::port, QStringLiteral("port"),
                     kv::tr("label_port_printer"), QStringLiteral("9100"), Qt::ImhDigitsOnly,
                     when(PrinterConnectionMode::networkDirect));
    serverPath_ = formText(fields_, form_, &PrinterProfileForm::serverPath, QStringLiteral("serverPath"),
                           kv::tr("label_print_server_path"),
                           QStringLiteral("e.g. \\\\SERVER\\PrinterName or //server/printer"), {},
                           when(PrinterConnectionMode::printServer));
    mac_ = formText(fields_, form_, &PrinterProfileForm::btMac, QStringLiteral("mac"),
                    kv::tr("label_bluetooth_mac"), QStringLiteral("e.g. 00:11:22:33:44:55"), {},
                    when(PrinterConnectionMode::bluetooth));

    saveThrough(this, fields_, form_, original_, done_);

    subscription_ = printers_.listen([this](const PrinterTabState&) { renderInstalled(); });
    choose();
    renderInstalled();
}

QWidget* PrinterProfileEditor::formatChoices() {
    QHBoxLayout* formatRow = nullptr;
    QWidget* formats = boxOf(formatRow);
    for (ReceiptFormat f : {ReceiptFormat::mm80, ReceiptFormat::mm58, ReceiptFormat::a4, ReceiptFormat::a5}) {
        auto* chip = new ui::ChoiceChip(
            formatChipText(f), {.color = formatChipColor(f), .filled = false, .border = 1.5, .height = 38},
            formats);
        connect(chip, &QAbstractButton::clicked, this, [this, f] {
            form_.format = f;
            choose();
        });
        formats_[static_cast<std::size_t>(f)] = chip;
        formatRow->addWidget(chip, 1);
    }
    return formats;
}

QWidget* PrinterProfileEditor::modeChoices() {
    // Two by two: the modes' names are long in every language.
    auto* modes = new QWidget;
    auto* modeGrid = new QGridLayout(modes);
    modeGrid->setContentsMargins(0, 0, 0, 0);
    modeGrid->setSpacing(8);
    int cell = 0;
    for (const ModeChoice& m : kModes) {
        auto* chip = new ui::ChoiceChip(kv::tr(m.key), {.textSize = 13, .height = 40}, modes);
        chip->setIcon(m.icon);
        connect(chip, &QAbstractButton::clicked, this, [this, mode = m.mode] {
            form_.mode = mode;
            choose();
        });
        modes_[static_cast<std::size_t>(m.mode)] = chip;
        modeGrid->addWidget(chip, cell / 2, cell % 2);
        ++cell;
    }
    return modes;
}

QAbstractButton* PrinterProfileEditor::primaryButton() const {
    return saveButton();
}

QLineEdit* PrinterProfileEditor::shown(QLineEdit* field, PrinterConnectionMode mode) const {
    return form_.mode == mode ? field : nullptr;
}

QLineEdit* PrinterProfileEditor::ipField() const {
    return shown(ip_, PrinterConnectionMode::networkDirect);
}

QLineEdit* PrinterProfileEditor::portField() const {
    return shown(port_, PrinterConnectionMode::networkDirect);
}

QLineEdit* PrinterProfileEditor::serverPathField() const {
    return shown(serverPath_, PrinterConnectionMode::printServer);
}

QLineEdit* PrinterProfileEditor::macField() const {
    return shown(mac_, PrinterConnectionMode::bluetooth);
}

void PrinterProfileEditor::choose() {
    for (std::size_t i = 0; i < formats_.size(); ++i)
        formats_[i]->setChecked(static_cast<std::size_t>(form_.format) == i);
    for (std::size_t i = 0; i < modes_.size(); ++i)
        modes_[i]->setChecked(static_cast<std::size_t>(form_.mode) == i);
    fields_->refresh();
    // Once the rows shown or hidden have taken their sizes.
    QMetaObject::invokeMethod(
        this, [this] { relayout(); }, Qt::QueuedConnection);
}

void PrinterProfileEditor::renderInstalled() {
    ui::clearLayout(installed_);
    printerRows_.clear();
    QWidget* owner = installed_->parentWidget();
    const std::optional<std::vector<HardwareDevice>>& installed = printers_.state().installed;
    fields_->setLabel(QStringLiteral("printer"),
                      installed && !installed->empty() ? kv::tr("label_select_os_printer") : QString());
    if (!installed) {
        auto* spinner = new ui::Spinner(28, color(roles::highlight), 3, owner);
        spinner->setFixedHeight(50);
        installed_->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (installed->empty()) {
        installed_->addWidget(
            new ui::EmptyPlaceholder("print_disabled", kv::tr("no_installed_printers"), owner));
    } else {
        for (const HardwareDevice& device : *installed) {
            auto* row = new PrinterRow(device, owner);
            row->defaultText = kv::tr("label_default");
            row->setChecked(form_.selectedPrinterId == device.id);
            row->setProperty("printerId", device.id);
            connect(row, &QAbstractButton::clicked, this, [this, id = device.id] {
                form_.selectedPrinterId = id;
                for (QAbstractButton* r : printerRows_) r->setChecked(r->property("printerId") == id);
            });
            printerRows_.push_back(row);
            installed_->addWidget(row);
        }
    }
    // Once the rows shown or hidden have taken their sizes.
    QMetaObject::invokeMethod(
        this, [this] { relayout(); }, Qt::QueuedConnection);
}

}  // namespace kv
