/*
 * Builds the weight dialog and keeps its display in step with one running total, weight_. Each
 * step button adds its grams, the clear button resets the total, and both then call refresh(),
 * which rewrites the figure and enables or disables confirm. Confirming stores the kilograms in
 * result_ and accepts; the finished handler then passes result_ to the answer callback, empty if
 * nothing was confirmed.
 */
#include "features/catalog/presentation/dialogs/weight_picker_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "core/ui/surface.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/logic/product_choice.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"

namespace kv {

namespace n = ui::tokens::neutral;

namespace {

constexpr QRgb kBadgeBlue = ui::roles::highlightContainer;
constexpr QRgb kIconBlue = ui::roles::highlight;
constexpr QRgb kLightRed = ui::roles::tones::danger.container;
constexpr QRgb kRed = ui::roles::cart::refund;
constexpr QRgb kRedBorder = ui::roles::tones::danger.border;

// The round light-blue badge with the scale icon.
class ScaleBadge : public QWidget {
public:
    explicit ScaleBadge(QWidget* parent) : QWidget(parent) { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kBadgeBlue));
        p.drawEllipse(rect());
        // The 32 wide icon is inset by 16 on each side, which centres it in the 64 wide badge.
        ui::icon::paint(p, "scale", QRectF(16, 16, 32, 32), QColor::fromRgba(kIconBlue));
    }
};

// Gives the shared size, radius and neutral colours; the ten kilogram and clear buttons replace
// the colours afterwards.
ui::Button* stepButton(const QString& label, QWidget* parent) {
    auto* b = new ui::Button(ui::Button::Variant::Outlined, label, {}, parent);
    b->setControlHeight(50);
    b->setRadius(12);
    b->setColors({.ground = QColor(n::n50), .ink = QColor(n::n800), .border = QColor(n::n200)});
    return b;
}

ui::Dialog::Options weightOptions() {
    ui::Dialog::Options o;
    o.width = 400;
    return o;
}

}  // namespace

WeightPickerDialog::WeightPickerDialog(QWidget* host, Product product, Answer answer)
    : ui::Dialog(host, weightOptions()), product_(std::move(product)), answer_(std::move(answer)) {
    setObjectName(QStringLiteral("WeightPickerDialog"));
    QWidget* body = card();
    auto* column = bodyLayout();
    column->setSpacing(0);

    auto* badge = new ScaleBadge(body);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    title_ = product_choice::weightDialogTitle(product_);
    auto* title = pos_ui::textLabel(title_, 20, QFont::Bold, QColor(n::n900), body);
    title->setObjectName(QStringLiteral("weightTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(4);
    auto* prompt = pos_ui::textLabel(kv::tr("enter_weight_label"), 14, QFont::Normal, QColor(n::n500), body);
    prompt->setAlignment(Qt::AlignCenter);
    column->addWidget(prompt);
    column->addSpacing(16);

    // The running weight in a box with a light red border.
    auto* box = new ui::Surface(ui::color(ui::roles::surface), QColor::fromRgba(kRedBorder), 14, body);
    box->setBorderWidth(2);
    box->setObjectName(QStringLiteral("weightBox"));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(16, 10, 16, 10);
    boxRow->setSpacing(8);
    // The figure reads left to right in every language.
    auto* figures = new QWidget(box);
    figures->setLayoutDirection(Qt::LeftToRight);
    auto* figuresRow = new QHBoxLayout(figures);
    figuresRow->setContentsMargins(0, 0, 0, 0);
    figuresRow->setSpacing(8);
    // The label starts empty and gets its first figure from the refresh() at the end of the
    // constructor.
    display_ = pos_ui::textLabel({}, 36, QFont::Bold, QColor(n::n900), figures);
    display_->setObjectName(QStringLiteral("weightDisplay"));
    // Aligning both labels by baseline lets the 36 figure and the smaller 18 unit stand on one
    // line.
    figuresRow->addWidget(display_, 0, Qt::AlignBaseline);
    //% "KG"
    auto* unit =
        pos_ui::textLabel(kv::tr("weight_display_unit"), 18, QFont::DemiBold, QColor(n::n400), figures);
    figuresRow->addWidget(unit, 0, Qt::AlignBaseline);
    boxRow->addStretch(1);
    boxRow->addWidget(figures);
    boxRow->addStretch(1);
    column->addWidget(box);
    column->addSpacing(16);

    // The presets, four to a row, 8 apart.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    int i = 0;
    for (const auto& step : WeightTotal::kPresets) {
        auto* b = stepButton(QString::fromLatin1(step.label), body);
        // The name is built from the grams, so a step of 50 grams is found as step50.
        b->setObjectName(QStringLiteral("step%1").arg(step.grams));
        b->setFixedWidth(80);
        // The grams are copied into the handler, which outlives the loop variable `step`.
        connect(b, &QAbstractButton::clicked, this, [this, grams = step.grams] {
            weight_.add(grams);
            refresh();
        });
        // Fills the grid row by row: the sixth preset has i = 5 and lands in row 1, column 1.
        grid->addWidget(b, i / 4, i % 4);
        steps_.push_back(b);
        ++i;
    }
    // The stretches on both sides keep the grid centred at its own width: four buttons of 80 and
    // three gaps of 8 make 344.
    auto* presets = new QHBoxLayout;
    presets->addStretch(1);
    presets->addLayout(grid);
    presets->addStretch(1);
    column->addLayout(presets);
    column->addSpacing(8);

    auto* wide = new QHBoxLayout;
    wide->setSpacing(8);
    auto* ten = stepButton(QString::fromLatin1(WeightTotal::kTenKilograms.label), body);
    ten->setObjectName(QStringLiteral("step10000"));
    ten->setColors({.ground = Qt::white, .ink = Qt::black, .border = QColor(n::n300)});
    connect(ten, &QAbstractButton::clicked, this, [this] {
        weight_.add(WeightTotal::kTenKilograms.grams);
        refresh();
    });
    // Added after the presets, because stepButtons() promises the ten kilogram step last. The
    // clear button stays out of this list.
    steps_.push_back(ten);
    auto* clear = stepButton(QStringLiteral("C"), body);
    clear->setObjectName(QStringLiteral("clearWeight"));
    clear->setColors({.ground = QColor::fromRgba(kLightRed),
                      .ink = QColor::fromRgba(kRed),
                      .border = QColor::fromRgba(kRedBorder)});
    connect(clear, &QAbstractButton::clicked, this, [this] {
        // Only the total goes back; the dialog stays open and refresh() disables confirm again.
        weight_.clear();
        refresh();
    });
    clear_ = clear;
    wide->addWidget(ten, 1);
    wide->addWidget(clear, 1);
    column->addLayout(wide);
    column->addSpacing(20);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    auto* cancel = new ui::Button(ui::Button::Variant::Outlined, kv::tr("cancel"), {}, body);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setControlHeight(48);
    connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    auto* confirm = new ui::Button(ui::Button::Variant::Filled, kv::tr("confirm"), {}, body);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setControlHeight(48);
    connect(confirm, &QAbstractButton::clicked, this, [this] {
        // Checks the total itself instead of relying on the button being disabled, so result_ is
        // never set from a weight that can't be confirmed.
        if (!weight_.canConfirm()) return;
        // Must come before accept(), because the finished handler reads result_.
        result_ = weight_.kilograms();
        accept();
    });
    actions->addWidget(cancel, 1);
    actions->addWidget(confirm, 1);
    column->addLayout(actions);
    cancel_ = cancel;
    confirm_ = confirm;

    // The callback is taken out of answer_ before it is called, so it runs at most once.
    // Cancelling never touches result_, so the answer is then empty.
    connect(this, &ui::Dialog::finished, this, [this](int) {
        if (auto answer = std::exchange(answer_, nullptr)) answer(result_);
    });
    // Comes last because it uses display_ and confirm_, which must exist by now. It shows the
    // starting weight and leaves confirm disabled until a step is added.
    refresh();
}

WeightPickerDialog* WeightPickerDialog::ask(QWidget* host, const Product& product, Answer answer) {
    // The dialog holds its own copy of the product, and a new one is made for each call, so no
    // weight carries over from an earlier opening.
    auto* dialog = new WeightPickerDialog(host, product, std::move(answer));
    dialog->open();
    return dialog;
}

QString WeightPickerDialog::titleText() const {
    return title_;
}

QString WeightPickerDialog::weightText() const {
    // Reads the label, so this is the weight as of the last refresh().
    return display_->text();
}

// Has to follow every change of weight_; otherwise the figure and the confirm button would still
// show the previous total.
void WeightPickerDialog::refresh() {
    display_->setText(weight_.display());
    confirm_->setEnabled(weight_.canConfirm());
}

}  // namespace kv
