#include "features/settings/presentation/scale_profile_editor.h"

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
#include "core/ui/text_field.h"

namespace kv {
namespace {

using namespace settings_ui;

struct ModeChoice {
    ScaleConnectionMode mode;
    const char* key;
    const char* icon;
};

// In the order shown.
constexpr ModeChoice kModes[] = {
    {ScaleConnectionMode::embeddedBarcode, KV_TR_NOOP("conn_embedded_barcode"), "qr_code"},
    {ScaleConnectionMode::networkTcp, KV_TR_NOOP("conn_network_tcp"), "wifi"},
    {ScaleConnectionMode::serialCom, KV_TR_NOOP("conn_serial_com"), "usb"},
};

struct LayoutSpec {
    const char* key;
    QString ScaleProfileForm::*member;
};

constexpr LayoutSpec kLayout[] = {
    {KV_TR_NOOP("label_prefix"), &ScaleProfileForm::prefix},
    {KV_TR_NOOP("label_total_length"), &ScaleProfileForm::length},
    {KV_TR_NOOP("label_decimals"), &ScaleProfileForm::decimals},
    {KV_TR_NOOP("label_plu_start"), &ScaleProfileForm::codeStart},
    {KV_TR_NOOP("label_plu_length"), &ScaleProfileForm::codeLength},
    {KV_TR_NOOP("label_value_start"), &ScaleProfileForm::valueStart},
    {KV_TR_NOOP("label_value_length"), &ScaleProfileForm::valueLength},
};

// The dark slate card of the barcode layout.
class LayoutCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF1E293B));
        p.drawRoundedRect(QRectF(rect()), 14, 14);
    }
};

// One half of the weight-or-price toggle: filled in its colour when chosen, faint white otherwise.
class Segment : public QAbstractButton {
public:
    Segment(const QString& text, QColor colour, bool first, QWidget* parent)
        : QAbstractButton(parent), colour_(std::move(colour)), first_(first) {
        setText(text);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(30);
    }
    QSize sizeHint() const override {
        return {static_cast<int>(
                    QFontMetricsF(ui::sizedFont(font(), 12, QFont::Bold)).horizontalAdvance(text())) +
                    28,
                30};
    }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isChecked() ? colour_ : ui::whiteAt(0.08));
        // Rounded on the outer side only, so the two read as one control.
        const bool startSide = first_ != ui::rightToLeft(this);
        p.setClipRect(rect());
        p.drawRoundedRect(
            startSide ? QRectF(rect()).adjusted(0, 0, 10, 0) : QRectF(rect()).adjusted(-10, 0, 0, 0), 8, 8);
        p.setPen(isChecked() ? QColor(Qt::white) : ui::whiteAt(0.6));
        p.setFont(ui::sizedFont(font(), 12, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor colour_;
    bool first_;
};

QLabel* fieldLabel(const QString& text, QWidget* parent, QColor ink = QColor(color::grey)) {
    return label(text, 12, QFont::DemiBold, ink, parent);
}

ui::TextField* textField(const QString& text, const QString& hint, QWidget* parent) {
    auto* f = new ui::TextField(parent);
    f->setText(text);
    f->setPlaceholderText(hint);
    f->setMinimumHeight(38);
    return f;
}

}  // namespace

ScaleProfileEditor::ScaleProfileEditor(QWidget* host, std::optional<ScaleProfile> profile, Done done)
    : ui::Dialog(host, whiteCardOptions(560, /*outsideClickCloses=*/false)),
      original_(std::move(profile)),
      form_(ScaleProfileForm::from(original_)),
      done_(std::move(done)) {
    setObjectName(QStringLiteral("ScaleProfileEditor"));
    bodyLayout()->setSpacing(0);

    auto* header = new HeaderBand(QColor(color::navy), this);
    header->setFixedHeight(58);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 12, 0);
    headerRow->setSpacing(10);
    headerRow->addWidget(iconLabel("scale", 20, Qt::white, header));
    title_ = label(original_ ? kv::tr("edit_scale_profile") : kv::tr("new_scale_profile"), 16, QFont::Bold,
                   Qt::white, header);
    headerRow->addWidget(title_, 1);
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
    column->addWidget(fieldLabel(kv::tr("label_scale_name"), body));
    auto* name = textField(form_.name, kv::tr("hint_scale_name"), body);
    name->setObjectName(QStringLiteral("scaleName"));
    connect(name, &QLineEdit::textEdited, this, [this](const QString& t) { form_.name = t; });
    name_ = name;
    column->addWidget(name);
    column->addSpacing(8);

    column->addWidget(fieldLabel(kv::tr("label_connection_type"), body));
    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(8);
    for (const ModeChoice& m : kModes) {
        ChoiceChip::Style style;
        style.color = QColor(color::green);
        style.filled = false;
        style.border = 1.5;
        style.textSize = 13;
        style.height = 40;
        auto* chip = new ChoiceChip(kv::tr(m.key), style, body);
        chip->setIcon(m.icon);
        const ScaleConnectionMode mode = m.mode;
        connect(chip, &QAbstractButton::clicked, this, [this, mode] {
            form_.mode = mode;
            renderChoices();
            renderMode();
        });
        modes_[static_cast<std::size_t>(mode)] = chip;
        modeRow->addWidget(chip, 1);
    }
    column->addLayout(modeRow);
    modeFields_ = new QVBoxLayout;
    modeFields_->setSpacing(8);
    column->addLayout(modeFields_);

    protocolBox_ = new QWidget(body);
    auto* protocolColumn = new QVBoxLayout(protocolBox_);
    protocolColumn->setContentsMargins(0, 8, 0, 0);
    protocolColumn->setSpacing(8);
    protocolColumn->addWidget(fieldLabel(kv::tr("label_plu_sync_protocol"), protocolBox_));
    auto* protocolRow = new QHBoxLayout;
    protocolRow->setSpacing(8);
    for (ScaleProtocol protocol :
         {ScaleProtocol::casAscii, ScaleProtocol::xmlGeneric, ScaleProtocol::rawLabel}) {
        ChoiceChip::Style style;
        style.color = QColor(color::purple);
        style.textSize = 12;
        style.height = 38;
        auto* chip = new ChoiceChip(protocolLabel(protocol), style, protocolBox_);
        connect(chip, &QAbstractButton::clicked, this, [this, protocol] {
            form_.protocol = protocol;
            renderChoices();
        });
        protocols_[static_cast<std::size_t>(protocol)] = chip;
        protocolRow->addWidget(chip, 1);
    }
    protocolColumn->addLayout(protocolRow);
    column->addWidget(protocolBox_);
    column->addSpacing(10);

    auto* layoutCard = new LayoutCard(body);
    auto* cardColumn = new QVBoxLayout(layoutCard);
    cardColumn->setContentsMargins(16, 14, 16, 16);
    cardColumn->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(iconLabel("qr_code", 18, ui::whiteAt(0.8), layoutCard));
    titleRow->addWidget(
        label(kv::tr("label_ean_barcode_structure"), 12, QFont::Bold, ui::whiteAt(0.85), layoutCard), 1);
    auto* weight = new Segment(kv::tr("label_weight"), QColor(color::teal), true, layoutCard);
    auto* price = new Segment(kv::tr("label_price"), QColor(color::orange), false, layoutCard);
    weight->setObjectName(QStringLiteral("valueWeight"));
    price->setObjectName(QStringLiteral("valuePrice"));
    connect(weight, &QAbstractButton::clicked, this, [this] {
        form_.valueType = ScaleValueType::weight;
        renderChoices();
        renderExample();
    });
    connect(price, &QAbstractButton::clicked, this, [this] {
        form_.valueType = ScaleValueType::price;
        renderChoices();
        renderExample();
    });
    valueTypes_ = {weight, price};
    auto* toggle = new QHBoxLayout;
    toggle->setSpacing(0);
    toggle->addWidget(weight);
    toggle->addWidget(price);
    titleRow->addLayout(toggle);
    cardColumn->addLayout(titleRow);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    // Three rows: prefix, total length, decimals; code start and length; value start and length.
    const int rows[7][2] = {{0, 0}, {0, 1}, {0, 2}, {2, 0}, {2, 1}, {4, 0}, {4, 1}};
    for (std::size_t i = 0; i < std::size(kLayout); ++i) {
        const LayoutSpec& spec = kLayout[i];
        grid->addWidget(fieldLabel(kv::tr(spec.key).toUpper(), layoutCard, ui::whiteAt(0.6)), rows[i][0],
                        rows[i][1]);
        auto* field = textField(form_.*spec.member, {}, layoutCard);
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        const auto member = spec.member;
        connect(field, &QLineEdit::textEdited, this, [this, member](const QString& t) {
            form_.*member = t;
            renderExample();
        });
        layout_[i] = field;
        grid->addWidget(field, rows[i][0] + 1, rows[i][1]);
    }
    cardColumn->addLayout(grid);
    example_ = label({}, 12, QFont::Normal, ui::whiteAt(0.55), layoutCard);
    example_->setObjectName(QStringLiteral("barcodeExample"));
    example_->setWordWrap(true);
    example_->setLayoutDirection(Qt::LeftToRight);
    cardColumn->addWidget(example_);
    column->addWidget(layoutCard);
    bodyLayout()->addWidget(body);

    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(22, 12, 22, 20);
    footerRow->setSpacing(10);
    footerRow->addStretch(1);
    auto* cancel = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"), {}, footer);
    cancel->setColors({.ground = Qt::transparent, .ink = QColor(color::grey), .border = Qt::transparent});
    connect(cancel, &QAbstractButton::clicked, this, &ui::Dialog::reject);
    footerRow->addWidget(cancel);
    auto* primary =
        actionButton(QColor(color::green), original_ ? "save" : "add",
                     original_ ? kv::tr("save_changes") : kv::tr("label_create_scale"), false, footer);
    primary->setObjectName(QStringLiteral("saveEditor"));
    connect(primary, &QAbstractButton::clicked, this, [this] {
        const ScaleProfile built = form_.build(original_, QDateTime::currentMSecsSinceEpoch());
        if (done_) done_(built);
        accept();
    });
    primary_ = primary;
    footerRow->addWidget(primary);
    bodyLayout()->addWidget(footer);

    renderChoices();
    renderMode();
    renderExample();
}

QString ScaleProfileEditor::title() const {
    return title_->text();
}

QString ScaleProfileEditor::exampleText() const {
    return example_->text();
}

void ScaleProfileEditor::renderChoices() {
    for (std::size_t i = 0; i < modes_.size(); ++i)
        modes_[i]->setChecked(static_cast<std::size_t>(form_.mode) == i);
    for (std::size_t i = 0; i < protocols_.size(); ++i)
        protocols_[i]->setChecked(static_cast<std::size_t>(form_.protocol) == i);
    for (std::size_t i = 0; i < valueTypes_.size(); ++i)
        valueTypes_[i]->setChecked(static_cast<std::size_t>(form_.valueType) == i);
}

void ScaleProfileEditor::renderMode() {
    clearLayout(modeFields_);
    ip_ = port_ = nullptr;
    QWidget* owner = modes_[0]->parentWidget();
    auto bind = [this](QLineEdit* field, QString ScaleProfileForm::*member) {
        connect(field, &QLineEdit::textEdited, this, [this, member](const QString& t) { form_.*member = t; });
    };
    if (form_.mode == ScaleConnectionMode::networkTcp) {
        modeFields_->addSpacing(4);
        modeFields_->addWidget(fieldLabel(kv::tr("label_scale_ip"), owner));
        ip_ = textField(form_.ip, QStringLiteral("e.g. 192.168.1.150"), owner);
        ip_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        bind(ip_, &ScaleProfileForm::ip);
        modeFields_->addWidget(ip_);
        modeFields_->addWidget(fieldLabel(kv::tr("label_port_scale"), owner));
        port_ = textField(form_.port, QStringLiteral("8000"), owner);
        port_->setInputMethodHints(Qt::ImhDigitsOnly);
        bind(port_, &ScaleProfileForm::port);
        modeFields_->addWidget(port_);
    } else if (form_.mode == ScaleConnectionMode::serialCom) {
        modeFields_->addSpacing(4);
        modeFields_->addWidget(fieldLabel(kv::tr("label_com_port"), owner));
        auto* com = textField(form_.comPort, QStringLiteral("e.g. COM3 or /dev/ttyUSB0"), owner);
        bind(com, &ScaleProfileForm::comPort);
        modeFields_->addWidget(com);
        modeFields_->addWidget(fieldLabel(kv::tr("label_baud_rate"), owner));
        auto* baud = textField(form_.baud, QStringLiteral("9600"), owner);
        baud->setInputMethodHints(Qt::ImhDigitsOnly);
        bind(baud, &ScaleProfileForm::baud);
        modeFields_->addWidget(baud);
    }
    protocolBox_->setVisible(form_.mode == ScaleConnectionMode::networkTcp);
    relayout();
}

void ScaleProfileEditor::renderExample() {
    example_->setText(form_.barcodeExample());
}

}  // namespace kv
