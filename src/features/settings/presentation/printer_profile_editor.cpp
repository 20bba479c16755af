#include "features/settings/presentation/printer_profile_editor.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "core/ui/spinner.h"
#include "core/ui/text_field.h"

namespace kv {

using namespace settings_ui;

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
            return QColor(0xFF0F766E);
        case ReceiptFormat::mm58:
            return QColor(0xFF0D9488);
        case ReceiptFormat::a4:
            return QColor(0xFF7C3AED);
        case ReceiptFormat::a5:
            return QColor(0xFF9333EA);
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
        const QColor blue(color::blue);
        p.setPen(QPen(on ? blue : QColor(color::border), 1));
        p.setBrush(on ? ui::withOpacity(blue, 0.08) : QColor(color::paleBox));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const bool rtl = ui::rightToLeft(this);
        const qreal markX = rtl ? width() - 12 - 20 : 12;
        ui::icon::paint(p, on ? "radio_button_checked" : "radio_button_unchecked",
                        QRectF(markX, (height() - 20) / 2.0, 20, 20), on ? blue : QColor(color::faint));
        p.setFont(ui::sizedFont(font(), 14, on ? QFont::DemiBold : QFont::Normal));
        p.setPen(on ? blue : QColor(color::ink));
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
        s.color = QColor(color::green);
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

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    return label(text, 12, QFont::DemiBold, QColor(color::grey), parent);
}

ui::TextField* textField(const QString& text, const QString& hint, QWidget* parent) {
    auto* f = new ui::TextField(parent);
    f->setText(text);
    f->setPlaceholderText(hint);
    f->setMinimumHeight(40);
    return f;
}

}  // namespace

PrinterProfileEditor::PrinterProfileEditor(QWidget* host, std::optional<PrinterProfile> profile,
                                           PrinterSettingsCubit& printers, Done done)
    : ui::Dialog(host, whiteCardOptions(520, /*outsideClickCloses=*/false)),
      original_(std::move(profile)),
      form_(PrinterProfileForm::from(original_)),
      printers_(printers),
      done_(std::move(done)) {
    setObjectName(QStringLiteral("PrinterProfileEditor"));
    bodyLayout()->setSpacing(0);

    auto* header = new HeaderBand(QColor(color::navy), this);
    header->setFixedHeight(58);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 12, 0);
    headerRow->setSpacing(10);
    headerRow->addWidget(iconLabel("print", 20, Qt::white, header));
    auto* title = label(original_ ? kv::tr("edit_printer_profile") : kv::tr("new_printer_profile"), 16,
                        QFont::Bold, Qt::white, header);
    title->setObjectName(QStringLiteral("editorTitle"));
    headerRow->addWidget(title, 1);
    auto* x = new ui::Button(ui::Button::Variant::Icon, {}, "close", header);
    x->setColors({.ground = Qt::transparent, .ink = ui::whiteAt(0.7), .border = Qt::transparent});
    x->setControlHeight(32);
    connect(x, &QAbstractButton::clicked, this, &ui::Dialog::reject);
    headerRow->addWidget(x);
    bodyLayout()->addWidget(header);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(22, 18, 22, 8);
    column->setSpacing(8);
    column->addWidget(fieldLabel(kv::tr("label_profile_name"), body));
    auto* name = textField(form_.name, kv::tr("hint_profile_name"), body);
    name->setObjectName(QStringLiteral("profileName"));
    connect(name, &QLineEdit::textEdited, this, [this](const QString& t) { form_.name = t; });
    name_ = name;
    column->addWidget(name);
    column->addSpacing(8);

    column->addWidget(fieldLabel(kv::tr("label_paper_format"), body));
    auto* formatRow = new QHBoxLayout;
    formatRow->setSpacing(8);
    for (ReceiptFormat f : {ReceiptFormat::mm80, ReceiptFormat::mm58, ReceiptFormat::a4, ReceiptFormat::a5}) {
        ChoiceChip::Style style;
        style.color = formatChipColor(f);
        style.filled = false;
        style.border = 1.5;
        style.height = 38;
        auto* chip = new ChoiceChip(formatChipText(f), style, body);
        connect(chip, &QAbstractButton::clicked, this, [this, f] {
            form_.format = f;
            renderChips();
        });
        formats_[static_cast<std::size_t>(f)] = chip;
        formatRow->addWidget(chip, 1);
    }
    column->addLayout(formatRow);
    column->addSpacing(8);

    column->addWidget(fieldLabel(kv::tr("label_connection_type"), body));
    // Two by two: the modes' names are long in every language.
    auto* modeRow = new QGridLayout;
    modeRow->setSpacing(8);
    int cell = 0;
    for (const ModeChoice& m : kModes) {
        ChoiceChip::Style style;
        style.textSize = 13;
        style.height = 40;
        auto* chip = new ChoiceChip(kv::tr(m.key), style, body);
        chip->setIcon(m.icon);
        const PrinterConnectionMode mode = m.mode;
        connect(chip, &QAbstractButton::clicked, this, [this, mode] {
            form_.mode = mode;
            renderChips();
            renderMode();
        });
        modes_[static_cast<std::size_t>(mode)] = chip;
        modeRow->addWidget(chip, cell / 2, cell % 2);
        ++cell;
    }
    column->addLayout(modeRow);
    column->addSpacing(8);
    modeFields_ = new QVBoxLayout;
    modeFields_->setSpacing(8);
    column->addLayout(modeFields_);
    bodyLayout()->addWidget(body);

    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(22, 12, 22, 20);
    footerRow->setSpacing(10);
    footerRow->addStretch(1);
    auto* cancel = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"), {}, footer);
    cancel->setObjectName(QStringLiteral("cancelEditor"));
    cancel->setColors({.ground = Qt::transparent, .ink = QColor(color::grey), .border = Qt::transparent});
    connect(cancel, &QAbstractButton::clicked, this, &ui::Dialog::reject);
    cancel_ = cancel;
    footerRow->addWidget(cancel);
    auto* primary =
        actionButton(QColor(color::blue), original_ ? "save" : "add",
                     original_ ? kv::tr("save_changes") : kv::tr("label_create_profile"), false, footer);
    primary->setObjectName(QStringLiteral("saveEditor"));
    connect(primary, &QAbstractButton::clicked, this, [this] {
        const PrinterProfile built = form_.build(original_, QDateTime::currentMSecsSinceEpoch());
        if (done_) done_(built);
        accept();
    });
    primary_ = primary;
    footerRow->addWidget(primary);
    bodyLayout()->addWidget(footer);

    subscription_ = printers_.listen([this](const PrinterTabState&) {
        if (form_.mode == PrinterConnectionMode::installed) renderMode();
    });
    renderChips();
    renderMode();
}

void PrinterProfileEditor::renderChips() {
    for (std::size_t i = 0; i < formats_.size(); ++i)
        formats_[i]->setChecked(static_cast<std::size_t>(form_.format) == i);
    for (std::size_t i = 0; i < modes_.size(); ++i)
        modes_[i]->setChecked(static_cast<std::size_t>(form_.mode) == i);
}

void PrinterProfileEditor::renderMode() {
    clearLayout(modeFields_);
    printerRows_.clear();
    ip_ = port_ = serverPath_ = mac_ = nullptr;
    QWidget* owner = modes_[0]->parentWidget();
    auto bind = [this](QLineEdit* field, QString PrinterProfileForm::*member) {
        connect(field, &QLineEdit::textEdited, this, [this, member](const QString& t) { form_.*member = t; });
    };
    switch (form_.mode) {
        case PrinterConnectionMode::installed: {
            const std::optional<std::vector<HardwareDevice>>& installed = printers_.state().installed;
            if (!installed) {
                auto* spinner = new ui::Spinner(28, QColor(color::blue), 3, owner);
                spinner->setFixedHeight(50);
                modeFields_->addWidget(spinner, 0, Qt::AlignHCenter);
            } else if (installed->empty()) {
                modeFields_->addWidget(
                    new SmallEmptyState("print_disabled", kv::tr("no_installed_printers"), owner));
            } else {
                modeFields_->addWidget(fieldLabel(kv::tr("label_select_os_printer"), owner));
                for (const HardwareDevice& device : *installed) {
                    auto* row = new PrinterRow(device, owner);
                    row->defaultText = kv::tr("label_default");
                    row->setChecked(form_.selectedPrinterId == device.id);
                    const QString id = device.id;
                    connect(row, &QAbstractButton::clicked, this, [this, id] {
                        form_.selectedPrinterId = id;
                        for (QAbstractButton* r : printerRows_) r->setChecked(r->property("printerId") == id);
                    });
                    row->setProperty("printerId", id);
                    printerRows_.push_back(row);
                    modeFields_->addWidget(row);
                }
            }
            break;
        }
        case PrinterConnectionMode::networkDirect: {
            modeFields_->addWidget(fieldLabel(kv::tr("label_printer_ip"), owner));
            ip_ = textField(form_.ip, QStringLiteral("e.g. 192.168.1.100"), owner);
            ip_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            bind(ip_, &PrinterProfileForm::ip);
            modeFields_->addWidget(ip_);
            modeFields_->addWidget(fieldLabel(kv::tr("label_port_printer"), owner));
            port_ = textField(form_.port, QStringLiteral("9100"), owner);
            port_->setInputMethodHints(Qt::ImhDigitsOnly);
            bind(port_, &PrinterProfileForm::port);
            modeFields_->addWidget(port_);
            break;
        }
        case PrinterConnectionMode::printServer:
            modeFields_->addWidget(fieldLabel(kv::tr("label_print_server_path"), owner));
            serverPath_ = textField(
                form_.serverPath, QStringLiteral("e.g. \\\\SERVER\\PrinterName or //server/printer"), owner);
            bind(serverPath_, &PrinterProfileForm::serverPath);
            modeFields_->addWidget(serverPath_);
            break;
        case PrinterConnectionMode::bluetooth:
            modeFields_->addWidget(fieldLabel(kv::tr("label_bluetooth_mac"), owner));
            mac_ = textField(form_.btMac, QStringLiteral("e.g. 00:11:22:33:44:55"), owner);
            bind(mac_, &PrinterProfileForm::btMac);
            modeFields_->addWidget(mac_);
            break;
    }
    relayout();
}

}  // namespace kv
