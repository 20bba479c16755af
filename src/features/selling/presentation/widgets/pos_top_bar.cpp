/*
 * The constructor builds the row of widgets once, with empty labels and transparent surfaces, and
 * refresh() then fills in what depends on the signed-in user, the settings, the branch theme and
 * the language. The same refresh() runs again on each sign-in state and on a language change, so
 * the values are worked out in one place. It also leaves the chosen theme in theme_, which
 * paintEvent() reads to draw the strip. The search field stays outside this path: its edits go
 * straight out as signals.
 */
#include "features/selling/presentation/widgets/pos_top_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "core/ui/provider_scope.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/catalog/presentation/widgets/pos_widget_support.h"
#include "features/selling/presentation/widgets/branch_colors.h"
#include "features/selling/presentation/widgets/selling_user.h"

namespace kv {

namespace n = ui::tokens::neutral;

namespace {

constexpr int kStripHeight = 3;
constexpr int kRowHeight = 68;

}  // namespace

PosTopBar::PosTopBar(QWidget* parent, std::shared_ptr<AppSettings> settings)
    : QWidget(parent),
      auth_(ui::lookup<AuthBloc>(parent)),
      settings_(settings ? std::move(settings) : sl().get<AppSettings>()) {
    // Checked before any child is built, because both the subscription and refresh() dereference
    // auth_.
    if (!auth_) throw std::logic_error("PosTopBar needs the sign-in state machine provided above it");
    setObjectName(QStringLiteral("PosTopBar"));
    // 3 + 68 + 1 = 72: the strip, the row and the one pixel line that paintEvent() draws along the
    // bottom.
    setFixedHeight(kStripHeight + kRowHeight + 1);

    auto* row = new QHBoxLayout(this);
    // The top margin skips the strip and the bottom one the line, leaving 12 clear on each side
    // and 72 - 15 - 13 = 44 for the content, enough for the 42 high search field.
    row->setContentsMargins(20, kStripHeight + 12, 20, 13);
    row->setSpacing(14);

    iconSquare_ = new ui::Surface(Qt::transparent, Qt::transparent, 10, this);
    iconSquare_->setObjectName(QStringLiteral("themeIconSquare"));
    iconSquare_->setFixedSize(40, 40);
    auto* squareLayout = new QVBoxLayout(iconSquare_);
    squareLayout->setContentsMargins(0, 0, 0, 0);
    themeIcon_ = new ui::PlainLabel(iconSquare_);
    themeIcon_->setAlignment(Qt::AlignCenter);
    squareLayout->addWidget(themeIcon_);
    row->addWidget(iconSquare_);

    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    branch_ = pos_ui::textLabel({}, 16, QFont::Bold, QColor(n::n900), this);
    branch_->setObjectName(QStringLiteral("branchName"));
    tenant_ = pos_ui::textLabel({}, 12, QFont::Normal, QColor(n::n500), this);
    tenant_->setObjectName(QStringLiteral("tenantName"));
    names->addStretch(1);
    names->addWidget(branch_);
    names->addWidget(tenant_);
    names->addStretch(1);
    row->addLayout(names);
    row->addSpacing(12);

    search_ = new ui::TextField(this);
    search_->setObjectName(QStringLiteral("productSearch"));
    search_->setLeadingIcon("search");
    search_->setFixedHeight(42);
    search_->setClearButtonEnabled(false);
    // textChanged also fires for changes made in code, so clearSearch() on a field with text sends
    // searchChanged with an empty string.
    connect(search_, &QLineEdit::textChanged, this,
            [this](const QString& text) { Q_EMIT searchChanged(text); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { Q_EMIT searchSubmitted(search_->text()); });
    // The search field is the one item with a stretch factor, so it takes the width left over by
    // the names and the chip.
    row->addWidget(search_, 1);

    chip_ = new ui::Surface(Qt::transparent, Qt::transparent, 18, this);
    chip_->setObjectName(QStringLiteral("userChip"));
    auto* chipRow = new QHBoxLayout(chip_);
    chipRow->setContentsMargins(12, 6, 14, 6);
    chipRow->setSpacing(6);
    chipIcon_ = new ui::PlainLabel(chip_);
    chipIcon_->setFixedSize(18, 18);
    chipRow->addWidget(chipIcon_);
    chipName_ = new ui::PlainLabel(chip_);
    chipName_->setObjectName(QStringLiteral("userChipName"));
    chipName_->setFont(ui::sizedFont(font(), 13, QFont::DemiBold));
    chipRow->addWidget(chipName_);
    row->addWidget(chip_);

    authSubscription_ = auth_->listen([this](const AuthState&) { refresh(); });
    // The first fill: without it the bar would stay blank until the next sign-in state.
    refresh();
}

PosTopBar::~PosTopBar() = default;

QString PosTopBar::branchText() const {
    return branch_->text();
}

QString PosTopBar::tenantText() const {
    return tenant_->text();
}

void PosTopBar::clearSearch() {
    search_->clear();
}

std::optional<QString> PosTopBar::userChipText() const {
    // isHidden() asks for the chip's own flag, so the answer is right even while the bar's window
    // has not been shown. A hidden chip may still hold the previous user's name, hence no text is
    // returned.
    if (chip_->isHidden()) return std::nullopt;
    return chipName_->text();
}

void PosTopBar::refresh() {
    user_ = sellingUser(*auth_);
    // Branch and tenant fall back separately: a user with a branch name but no tenant name gets
    // the tenant from the settings. Only a missing name falls through; one that is present but
    // empty is shown as it is.
    const std::optional<QString> branch =
        user_ && user_->branchName ? user_->branchName : settings_->branchName();
    const std::optional<QString> tenant =
        user_ && user_->tenantName ? user_->tenantName : settings_->tenantName();
    // The theme is picked from the name itself, or an empty string without one, and not from the
    // translated placeholder, so the language cannot change the colours. Only the address is kept,
    // so the theme must outlive the bar.
    theme_ = &BranchTheme::fromBranchName(branch.value_or(QString()));

    const ui::roles::BranchColors colors = branchColors(theme_->kind);
    const QColor accent = ui::color(colors.accent);
    const QColor light = ui::color(colors.light);
    iconSquare_->setColors(light, Qt::transparent);
    themeIcon_->setPixmap(ui::icon::pixmap(theme_->icon, 22, accent, devicePixelRatioF()));
    //% "Branch"
    branch_->setText(branch.value_or(kv::tr("branch_placeholder")));
    //% "Tenant"
    tenant_->setText(tenant.value_or(kv::tr("tenant_placeholder")));
    search_->setPlaceholderText(kv::tr("search_products_hint"));

    chip_->setVisible(user_.has_value());
    if (user_) {
        QColor border = accent;
        // 50 of 255 is roughly a fifth opaque, a faint outline in the accent colour.
        border.setAlpha(50);
        chip_->setColors(light, border);
        chipIcon_->setPixmap(ui::icon::pixmap("person", 18, accent, devicePixelRatioF()));
        chipName_->setText(ui::boundedText(user_->name));
        pos_ui::setLabelColor(chipName_, accent);
    }
    // The strip belongs to no child widget, so a new theme shows there only after the bar repaints
    // itself.
    update();
}

void PosTopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The strip: primary at the left end, accent at the right, in every language.
    QLinearGradient strip(0, 0, width(), 0);
    const ui::roles::BranchColors colors = branchColors(theme_->kind);
    strip.setColorAt(0, ui::color(colors.primary));
    strip.setColorAt(1, ui::color(colors.accent));
    // Drawn over the white ground, which must therefore be filled first.
    p.fillRect(QRect(0, 0, width(), kStripHeight), strip);
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(n::n200));
}

void PosTopBar::changeEvent(QEvent* event) {
    // Placeholders and the search hint are plain strings already set on the widgets, so they have
    // to be fetched again in the new language.
    if (event->type() == QEvent::LanguageChange) refresh();
    QWidget::changeEvent(event);
}

}  // namespace kv
