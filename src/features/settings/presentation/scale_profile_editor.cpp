/*
 * Builds the dialog that edits one scale profile. The constructor fills form_ from the given
 * profile, or with a new form's values when there is none, and lays out rows that are each tied to
 * a member of form_. The barcode card is wired by hand: its fields and its weight-or-price toggle
 * write to form_ and then redraw the example line from it. form_ is therefore the one state that
 * the rows, the conditions for showing them, the example and the save step share.
 */
#include "features/settings/presentation/scale_profile_editor.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "core/i18n/app_translations.h"
#include "core/ui/choice_chip.h"
#include "core/ui/color_roles.h"
#include "core/ui/form.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "features/settings/presentation/settings_pieces.h"

namespace kv {
namespace {

using namespace settings_ui;

// An entry's position in kModes is also its chip index: the constructor adds the chips in table
// order and modeIndex() searches the same table. The key is translated only when the chip is made.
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
// The chips are added in this order and the same array is passed on as their values, so chip and
// protocol stay paired by position.
constexpr ScaleProtocol kProtocols[] = {ScaleProtocol::casAscii, ScaleProtocol::xmlGeneric,
                                        ScaleProtocol::rawLabel};

// Gives the position in kModes, so serialCom yields 2. A mode without an entry would yield 3, one
// past the last chip, so each mode a caller may ask for needs an entry.
int modeIndex(ScaleConnectionMode mode) {
    return static_cast<int>(std::find_if(std::begin(kModes), std::end(kModes),
                                         [mode](const ModeChoice& m) { return m.mode == mode; }) -
                            std::begin(kModes));
}

// The pointer to member lets one loop read the starting text of each field and write the typed
// text back, without a handler per field.
struct LayoutSpec {
    const char* key;
    QString ScaleProfileForm::*member;
};

// The order must match LayoutField in the header and the rows table in the constructor, as all
// three are joined by index. For example, codeLength is 4: the fifth entry here, placed at cell
// {2, 1}.
constexpr LayoutSpec kLayout[] = {
    {KV_TR_NOOP("label_prefix"), &ScaleProfileForm::prefix},
    {KV_TR_NOOP("label_total_length"), &ScaleProfileForm::length},
    {KV_TR_NOOP("label_decimals"), &ScaleProfileForm::decimals},
    {KV_TR_NOOP("label_plu_start"), &ScaleProfileForm::codeStart},
    {KV_TR_NOOP("label_plu_length"), &ScaleProfileForm::codeLength},
    {KV_TR_NOOP("label_value_start"), &ScaleProfileForm::valueStart},
    {KV_TR_NOOP("label_value_length"), &ScaleProfileForm::valueLength},
};

// One half of the weight-or-price toggle: filled in its colour when chosen, faint white otherwise.
class Segment : public QAbstractButton {
public:
    Segment(const QString& text, const QColor& colour, bool first, QWidget* parent)
        : QAbstractButton(parent), colour_(colour), first_(first) {
        setText(text);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(30);
    }
    // Measures with the same bold size 12 font that paintEvent() draws with, or the text could be
    // cut off. The 28 leaves 14 pixels on each side: a text 40.6 wide gives 40 + 28 = 68.
    QSize sizeHint() const override {
        return {static_cast<int>(
                    QFontMetricsF(ui::sizedFont(font(), 12, QFont::Bold)).horizontalAdvance(text())) +
                    28,
                30};
    }

protected:
    // A click on a checkable button would normally toggle it. Doing nothing here leaves the
    // checked state to renderValueType(), so clicking the chosen half cannot switch it off.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isChecked() ? colour_ : ui::whiteAt(0.08));
        // Rounded on the outer side only, so the two read as one control.
        const bool startSide = first_ != ui::rightToLeft(this);
        // The shape is drawn 10 pixels past the inner edge and clipped there. As 10 is more than
        // the corner radius of 8, the inner corners fall outside: a start half 60 wide is drawn to
        // 70, its far corners begin at 62, and the edge at 60 is straight.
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

QLabel* fieldLabel(const QString& text, const QColor& ink, QWidget* parent) {
    return ui::textLabel(text, 12, QFont::DemiBold, ink, parent);
}

ui::EditorDialog::EditorOptions editorOptions(bool editing) {
    return {.title = editing ? kv::tr("edit_scale_profile") : kv::tr("new_scale_profile"),
            .width = 560,
            .saveText = editing ? kv::tr("save_changes") : kv::tr("label_create_scale")};
}

}  // namespace

// The profile is read by both initialisers and moved away near the end of the body, so code that
// needs it must come before saveThrough().
ScaleProfileEditor::ScaleProfileEditor(QWidget* host, std::optional<ScaleProfile> profile, Done done)
    : ui::EditorDialog(host, editorOptions(profile.has_value())), form_(ScaleProfileForm::from(profile)) {
    setObjectName(QStringLiteral("ScaleProfileEditor"));
    fields_ = new ui::Form(this);

    name_ = formText(fields_, form_, &ScaleProfileForm::name, QStringLiteral("name"),
                     kv::tr("label_scale_name"), kv::tr("hint_scale_name"));
    name_->setObjectName(QStringLiteral("scaleName"));

    modes_ = new ui::ChoiceChips(0, this);
    // Filled in step with the chips, so that a chip's index finds its mode in this list.
    std::vector<ScaleConnectionMode> modes;
    for (const ModeChoice& m : kModes) {
        modes_->add(kv::tr(m.key),
                    {.color = color(roles::successStrong),
                     .filled = false,
                     .border = 1.5,
                     .textSize = 13,
                     .height = 40},
                    m.icon);
        modes.push_back(m.mode);
    }
    formChoice(fields_, form_, &ScaleProfileForm::mode, QStringLiteral("mode"),
               kv::tr("label_connection_type"), modes_, modes);

    // Both conditions read form_.mode when they are called, so they follow the current choice. For
    // embeddedBarcode both are false and neither group of connection rows applies.
    const auto network = [this] { return form_.mode == ScaleConnectionMode::networkTcp; };
    const auto serial = [this] { return form_.mode == ScaleConnectionMode::serialCom; };
    ip_ = formText(fields_, form_, &ScaleProfileForm::ip, QStringLiteral("ip"), kv::tr("label_scale_ip"),
                   //% "e.g. 192.168.1.150"
                   kv::tr("scale_ip_hint"), Qt::ImhFormattedNumbersOnly, network);
    port_ = formText(fields_, form_, &ScaleProfileForm::port, QStringLiteral("port"),
                     kv::tr("label_port_scale"), QStringLiteral("8000"), Qt::ImhDigitsOnly, network);
    formText(fields_, form_, &ScaleProfileForm::comPort, QStringLiteral("com"), kv::tr("label_com_port"),
             //% "e.g. COM3 or /dev/ttyUSB0"
             kv::tr("com_port_hint"), {}, serial);
    formText(fields_, form_, &ScaleProfileForm::baud, QStringLiteral("baud"), kv::tr("label_baud_rate"),
             QStringLiteral("9600"), Qt::ImhDigitsOnly, serial);

    auto* protocols = new ui::ChoiceChips(0, this);
    for (ScaleProtocol protocol : kProtocols)
        protocols->add(protocolLabel(protocol),
                       {.color = color(roles::violet), .textSize = 12, .height = 38});
    formChoice(fields_, form_, &ScaleProfileForm::protocol, QStringLiteral("protocol"),
               kv::tr("label_plu_sync_protocol"), protocols,
               std::vector<ScaleProtocol>(std::begin(kProtocols), std::end(kProtocols)));
    // The row is found by the key given to formChoice() just above, so that call has to come
    // first.
    fields_->find(QStringLiteral("protocol"))->visibleWhen(network);

    // The dark slate card of the barcode layout.
    auto* layoutCard = new ui::Surface(color(roles::navigationDeep), Qt::transparent, 14);
    auto* cardColumn = new QVBoxLayout(layoutCard);
    cardColumn->setContentsMargins(16, 14, 16, 16);
    cardColumn->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(ui::iconLabel("qr_code", 18, ui::whiteAt(0.8), layoutCard));
    titleRow->addWidget(fieldLabel(kv::tr("label_ean_barcode_structure"), ui::whiteAt(0.85), layoutCard), 1);
    auto* weight = new Segment(kv::tr("label_weight"), color(roles::teal), true, layoutCard);
    auto* price =
        new Segment(kv::tr("label_price"), color(roles::tones::offline.onContainer), false, layoutCard);
    weight->setObjectName(QStringLiteral("valueWeight"));
    price->setObjectName(QStringLiteral("valuePrice"));
    // Indexed by the numeric value of ScaleValueType, here and in valueTypeSegment(), so the order
    // must follow that enum.
    valueTypes_ = {weight, price};
    for (ScaleValueType type : {ScaleValueType::weight, ScaleValueType::price}) {
        connect(valueTypes_[static_cast<std::size_t>(type)], &QAbstractButton::clicked, this, [this, type] {
            form_.valueType = type;
            renderValueType();
        });
    }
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
    // Each label sits at the listed row and its field one row below, which is why the table uses
    // only even rows. For i = 3 the label goes to row 2 and the field to row 3, both in column 0.
    for (std::size_t i = 0; i < std::size(kLayout); ++i) {
        const LayoutSpec& spec = kLayout[i];
        grid->addWidget(fieldLabel(kv::tr(spec.key).toUpper(), ui::whiteAt(0.6), layoutCard), rows[i][0],
                        rows[i][1]);
        auto* field = editorField(form_.*spec.member, {}, Qt::ImhDigitsOnly, 38);
        // textEdited reports typing, not text set by code. Each keystroke is stored as it stands,
        // so barcodeExample() also gets half-typed and empty values.
        connect(field, &QLineEdit::textEdited, this, [this, member = spec.member](const QString& t) {
            form_.*member = t;
            renderExample();
        });
        layout_[i] = field;
        grid->addWidget(field, rows[i][0] + 1, rows[i][1]);
    }
    cardColumn->addLayout(grid);
    example_ = ui::textLabel({}, 12, QFont::Normal, ui::whiteAt(0.55), layoutCard);
    example_->setObjectName(QStringLiteral("barcodeExample"));
    example_->setWordWrap(true);
    // Keeps the example reading left to right when the interface language runs the other way.
    example_->setLayoutDirection(Qt::LeftToRight);
    cardColumn->addWidget(example_);
    fields_->row(QStringLiteral("layout"), {}, layoutCard);

    saveThrough(this, fields_, form_, std::move(profile), std::move(done));

    // Needs the segments and example_ to exist. It sets the first checked half and the first
    // example text.
    renderValueType();
}

QString ScaleProfileEditor::title() const {
    return options().title;
}

QString ScaleProfileEditor::exampleText() const {
    return example_->text();
}

QAbstractButton* ScaleProfileEditor::primaryButton() const {
    return saveButton();
}

QAbstractButton* ScaleProfileEditor::modeChip(ScaleConnectionMode mode) const {
    return modes_->chip(modeIndex(mode));
}

// Checks the half whose index equals the form's value type and unchecks the other, then redraws
// the example, which is built from the same form.
void ScaleProfileEditor::renderValueType() {
    for (std::size_t i = 0; i < valueTypes_.size(); ++i)
        valueTypes_[i]->setChecked(static_cast<std::size_t>(form_.valueType) == i);
    renderExample();
}

void ScaleProfileEditor::renderExample() {
    example_->setText(form_.barcodeExample());
}

}  // namespace kv
