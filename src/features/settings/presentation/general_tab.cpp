/*
 * Builds three cards of choice buttons and a save button, and keeps them in step with
 * GeneralSettingsCubit. The click handlers only call the cubit; the new state comes back through
 * the subscription to render(), which sets the checked buttons and the line naming the chosen
 * colour. Buttons and the cubit's arrays are matched by index, so both must keep the same order.
 * Translated titles are registered in texts_ and written again when the language changes.
 */
#include "features/settings/presentation/general_tab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/glide.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"

namespace kv {
namespace {

using namespace settings_ui;

// One accent colour: a 46 px circle; the chosen one has a white ring, a glow of its colour and a
// check mark.
class AccentCircle : public QAbstractButton {
public:
    AccentCircle(QColor colour, QWidget* parent)
        : QAbstractButton(parent), colour_(std::move(colour)), chosen_(new ui::Glide(this, 180)) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(46 + 2 * 12, 46 + 2 * 12);  // room for the glow
    }

protected:
    // setChecked() calls this, so render() is what starts the glide towards 1 (chosen) or 0;
    // setting the same value again leaves the target as it was.
    void checkStateSet() override { chosen_->setTarget(isChecked() ? 1 : 0); }
    // Left empty so that a click does not toggle the circle. The base class would otherwise
    // uncheck the chosen one when it is pressed again; here the mark changes only when render()
    // calls setChecked().
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal t = chosen_->value();
        const QRectF circle(12, 12, 46, 46);
        // At t = 0 glow, ring and check mark are all left out; between 0 and 1 they fade in
        // together, the glow reaching 0.55 opacity at the end.
        if (t > 0)
            ui::paintSoftShadow(p, circle.adjusted(-2, -2, 2, 2), 25, ui::withOpacity(colour_, 0.55 * t), 10);
        p.setPen(t > 0 ? QPen(ui::whiteAt(t), 3) : Qt::NoPen);
        p.setBrush(colour_);
        // The 3 px pen is centred on the outline, so the 1.5 px inset puts the ring's outer edge
        // exactly on the 46 px circle.
        p.drawEllipse(circle.adjusted(1.5, 1.5, -1.5, -1.5));
        if (t > 0) ui::icon::paint(p, "check", circle.adjusted(12, 12, -12, -12), ui::whiteAt(t));
    }

private:
    QColor colour_;
    ui::Glide* chosen_;
};

ui::SectionCard* card(std::string_view icon, QWidget* parent) {
    return sectionCard(icon, color(roles::highlight), parent);
}

}  // namespace

GeneralTab::GeneralTab(GeneralSettingsCubit& cubit, QWidget* parent) : QWidget(parent), cubit_(cubit) {
    QVBoxLayout* column = tabColumn(this);
    QWidget* content = column->parentWidget();

    auto* language = card("language", content);
    texts_.add([language] { language->setTitle(kv::tr("language")); });
    auto* languageRow = new QHBoxLayout;
    languageRow->setSpacing(10);
    for (const LanguageChoice& choice : GeneralSettingsCubit::kLanguages) {
        ui::ChoiceChip::Style style;
        style.showCheck = true;
        auto* chip =
            new ui::ChoiceChip(QString::fromUtf8(choice.label.data(), choice.label.size()), style, language);
        chip->setLeading(QString::fromUtf8(choice.flag.data(), choice.flag.size()));
        const QString code = QString::fromLatin1(choice.code.data(), choice.code.size());
        chip->setObjectName(QStringLiteral("language_") + code);
        connect(chip, &QAbstractButton::clicked, this, [this, code] { cubit_.chooseLanguage(code); });
        languages_.push_back(chip);
        languageRow->addWidget(chip);
    }
    languageRow->addStretch(1);
    language->body()->addLayout(languageRow);
    column->addWidget(language);

    auto* currency = card("payments", content);
    texts_.add([currency] { currency->setTitle(kv::tr("currency")); });
    auto* currencyRow = new QHBoxLayout;
    currencyRow->setSpacing(10);
    for (std::string_view code : GeneralSettingsCubit::kCurrencies) {
        ui::ChoiceChip::Style style;
        style.weight = QFont::ExtraBold;
        const QString text = QString::fromLatin1(code.data(), code.size());
        auto* chip = new ui::ChoiceChip(text, style, currency);
        chip->setObjectName(QStringLiteral("currency_") + text);
        chip->setMinimumWidth(76);
        connect(chip, &QAbstractButton::clicked, this, [this, text] { cubit_.chooseCurrency(text); });
        currencies_.push_back(chip);
        currencyRow->addWidget(chip);
    }
    currencyRow->addStretch(1);
    currency->body()->addLayout(currencyRow);
    column->addWidget(currency);

    auto* theme = card("palette", content);
    texts_.add([theme] { theme->setTitle(kv::tr("theme_color")); });
    auto* hint = ui::textLabel({}, 13, QFont::Normal, color(roles::onSurfaceMuted), theme);
    texts_.add([hint] { hint->setText(kv::tr("choose_accent_hint")); });
    theme->body()->addWidget(hint);
    auto* circles = new QHBoxLayout;
    circles->setSpacing(0);
    for (std::size_t i = 0; i < AppSettingsState::accentPalette.size(); ++i) {
        const AccentSwatch& swatch = AppSettingsState::accentPalette[i];
        auto* circle = new AccentCircle(QColor::fromRgba(swatch.argb), theme);
        const QString name = QString::fromLatin1(swatch.name.data(), swatch.name.size());
        ui::setPlainToolTip(circle, name);
        circle->setAccessibleName(name);
        connect(circle, &QAbstractButton::clicked, this,
                [this, i] { cubit_.chooseAccent(static_cast<int>(i)); });
        accents_.push_back(circle);
        circles->addWidget(circle);
    }
    circles->addStretch(1);
    theme->body()->addLayout(circles);
    selected_ = ui::textLabel({}, 13, QFont::DemiBold, color(roles::highlight), theme);
    selected_->setObjectName(QStringLiteral("selectedColour"));
    theme->body()->addWidget(selected_);
    column->addWidget(theme);

    auto* save = ui::toneButton(color(roles::highlight), "save", {}, false, content);
    save->setObjectName(QStringLiteral("saveGeneral"));
    save->setControlHeight(48);
    texts_.add([save] { save->setText(kv::tr("save_general_settings")); });
    connect(save, &QAbstractButton::clicked, this, [this] { cubit_.save(); });
    save_ = save;
    column->addWidget(save);
    column->addStretch(1);

    // Comes last because render() writes to the buttons and to selected_, which is null until the
    // theme card is built. The direct call shows the state the cubit already holds.
    subscription_ = cubit_.listen([this](const GeneralSettingsState& s) { render(s); });
    render(cubit_.state());
}

// Checks the buttons whose values equal the state: with accent 2 the third circle is checked and
// the other circles are cleared. A language or currency that is not in the cubit's lists leaves
// its row without a mark.
void GeneralTab::render(const GeneralSettingsState& s) {
    for (std::size_t i = 0; i < languages_.size(); ++i)
        languages_[i]->setChecked(QLatin1String(GeneralSettingsCubit::kLanguages[i].code) == s.language);
    for (std::size_t i = 0; i < currencies_.size(); ++i)
        currencies_[i]->setChecked(QLatin1String(GeneralSettingsCubit::kCurrencies[i]) == s.currency);
    for (std::size_t i = 0; i < accents_.size(); ++i)
        accents_[i]->setChecked(static_cast<int>(i) == s.accent);
    // s.accent must lie in 0 to accentPalette.size() - 1: it goes straight in as an index, and a
    // negative value would turn into a huge one.
    const AccentSwatch& swatch = AppSettingsState::accentPalette[static_cast<std::size_t>(s.accent)];
    selected_->setText(kv::tr("selected") + QStringLiteral(": ") +
                       QString::fromLatin1(swatch.name.data(), swatch.name.size()));
    QPalette palette = selected_->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(swatch.argb));
    selected_->setPalette(palette);
}

QString GeneralTab::selectedColourText() const {
    return selected_->text();
}

// render() runs too because the colour line contains a translated word and is not registered in
// texts_, so apply() alone would leave it in the old language.
void GeneralTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        texts_.apply();
        render(cubit_.state());
    }
    QWidget::changeEvent(event);
}

}  // namespace kv
