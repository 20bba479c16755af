/*
 * Builds the stacked pages a list screen switches between, plus the mark line and placeholder they
 * use. Each show method of LoadArea records the new mode, fills the page's widgets and then has
 * showPage bring that page to the front. The mode, mark, problem and retry action are kept as
 * members, so the texts made from them can be built again when the interface language changes.
 * Queries about the mark are answered from that kept state, not from which widgets are visible.
 */
#include "core/ui/load_area.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "core/ui/status_views.h"

namespace kv::ui {
namespace {

// Shared by MarkLine::outOfDate and LoadArea::applyMark, so a form's mark and a list's mark carry
// the same icon.
constexpr std::string_view kOutOfDateIcon = "sync_problem";

}  // namespace

MarkLine::MarkLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("markLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    icon_ = iconLabel("cloud_off", 18, color(roles::tones::offline.ink), this);
    row->addWidget(icon_, 0, Qt::AlignTop);
    text_ = textLabel({}, 13, QFont::Medium, color(roles::tones::offline.onContainer), this);
    text_->setObjectName(QStringLiteral("markText"));
    text_->setWordWrap(true);
    row->addWidget(text_, 1);
}

MarkLine* MarkLine::outOfDate(const QString& text, QWidget* parent) {
    auto* mark = new MarkLine(parent);
    mark->set(kOutOfDateIcon, text);
    mark->hide();
    return mark;
}

// Compares with isHidden(), the mark's own flag, since isVisible() is also false while a parent is
// hidden. With the mark hidden and shown true, both sides are true, so the mark is shown and the
// result is true; a second such call finds isHidden() false and returns false.
bool MarkLine::setShown(bool shown) {
    if (isHidden() != shown) return false;
    setVisible(shown);
    return true;
}

void MarkLine::set(std::string_view icon, const QString& text) {
    // The pixmap is rendered at the label's device pixel ratio, so the icon stays sharp on a
    // scaled display.
    icon_->setPixmap(icon::pixmap(icon, 18, color(roles::tones::offline.ink), icon_->devicePixelRatioF()));
    text_->setText(text);
}

QString MarkLine::text() const {
    return text_->text();
}

void MarkLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& t = roles::tones::offline;
    p.setPen(QPen(color(t.border), 1));
    p.setBrush(color(t.container));
    // A 1-wide pen is centred on its path, so the half-pixel inset keeps the whole border inside
    // the widget. At 200 wide the path runs from 0.5 to 199.5 and the stroke covers 0 to 200.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

EmptyPlaceholder::EmptyPlaceholder(std::string_view icon, const QString& text, QWidget* parent)
    : QWidget(parent), iconName_(icon) {
    setObjectName(QStringLiteral("emptyPlaceholder"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(14);
    column->addStretch(1);
    auto* box = new IconTile(72, 18, this);
    box->set(icon, 36, color(roles::onSurfaceFaint), color(roles::surfaceSunken));
    icon_ = box;
    column->addWidget(icon_, 0, Qt::AlignHCenter);
    text_ = textLabel(text, 14, QFont::Normal, color(roles::onSurfaceFaint), this);
    text_->setObjectName(QStringLiteral("placeholderText"));
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    column->addWidget(text_);
    column->addStretch(1);
}

void EmptyPlaceholder::setIcon(std::string_view icon) {
    iconName_ = icon;
    // The cast relies on the constructor having stored an IconTile in icon_, which is declared as
    // a plain QLabel; the two must change together.
    static_cast<IconTile*>(icon_)->set(icon, 36, color(roles::onSurfaceFaint), color(roles::surfaceSunken));
}

void EmptyPlaceholder::setText(const QString& text) {
    text_->setText(boundedText(text));
}

QString EmptyPlaceholder::text() const {
    return text_->text();
}

// The content may be null: its page is still made, with just the mark line in it. The content page
// is added first because a stacked layout makes its first widget current, which agrees with mode_
// starting as content.
LoadArea::LoadArea(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
    setObjectName(QStringLiteral("loadArea"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    contentPage_ = new QWidget(this);
    auto* contentColumn = new QVBoxLayout(contentPage_);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(10);
    markLine_ = new MarkLine(contentPage_);
    markLine_->hide();
    contentColumn->addWidget(markLine_);
    if (content_) {
        // The content page becomes the content's parent and so deletes it; content_ is a plain
        // pointer to it.
        content_->setParent(contentPage_);
        contentColumn->addWidget(content_, 1);
    }
    stack_->addWidget(contentPage_);

    LoadingState::Style spinnerStyle;
    spinnerStyle.spinner = color(roles::tones::accent.ink);
    loading_ = new LoadingState(spinnerStyle, this);
    stack_->addWidget(loading_);

    empty_ = new EmptyPlaceholder("inbox", {}, this);
    stack_->addWidget(empty_);

    problemPage_ = new QWidget(this);
    problemPage_->setObjectName(QStringLiteral("problem"));
    auto* column = new QVBoxLayout(problemPage_);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    problemIcon_ = new IconTile(72, 18, problemPage_);
    column->addWidget(problemIcon_, 0, Qt::AlignHCenter);
    problemTitle_ = textLabel({}, 17, QFont::Bold, color(roles::onSurface), problemPage_);
    problemTitle_->setObjectName(QStringLiteral("problemTitle"));
    problemTitle_->setAlignment(Qt::AlignCenter);
    column->addWidget(problemTitle_);
    problemHint_ = textLabel({}, 13, QFont::Normal, color(roles::onSurfaceFaint), problemPage_);
    problemHint_->setObjectName(QStringLiteral("problemHint"));
    problemHint_->setAlignment(Qt::AlignCenter);
    problemHint_->setWordWrap(true);
    column->addWidget(problemHint_);
    retryButton_ = new Button(Button::Variant::Outlined, {}, "refresh", problemPage_);
    retryButton_->setObjectName(QStringLiteral("retry"));
    retryButton_->setControlHeight(38);
    // The handler reads retry_ at the moment of the click, so this one connection serves whatever
    // action the latest showProblem stored.
    connect(retryButton_, &QAbstractButton::clicked, this, [this] {
        if (retry_) retry_();
    });
    column->addSpacing(4);
    column->addWidget(retryButton_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    stack_->addWidget(problemPage_);
    applyProblem();
}

void LoadArea::showContent(bool fromCache) {
    showContent(fromCache ? ContentMark::fromCache : ContentMark::none);
}

void LoadArea::showContent(ContentMark mark) {
    mode_ = Mode::content;
    mark_ = mark;
    applyMark();
    showPage(contentPage_);
}

// Works from mark_ alone, so it can run in any mode. For none it hides the line but leaves the
// former text in it, which is why markText checks the mark first.
void LoadArea::applyMark() {
    if (mark_ == ContentMark::fromCache) markLine_->set("cloud_off", kv::tr("offline_cached_list"));
    //% "These figures may be out of date: the back office may have made a change that is not shown yet. They are read again when it answers."
    if (mark_ == ContentMark::mayBeOutOfDate)
        markLine_->set(kOutOfDateIcon, kv::tr("list_may_be_out_of_date"));
    markLine_->setVisible(mark_ != ContentMark::none);
}

void LoadArea::setFitsShownPage(bool fits) {
    const bool was = fitsShownPage_;
    fitsShownPage_ = fits;
    // The refit is forced because, on turning the option off, showPage would otherwise skip its
    // loop and leave the other pages with ignored heights.
    if (fits != was) showPage(stack_->currentWidget(), /*refit=*/true);
}

// With fitting on and the placeholder shown, the other three pages get Ignored and the placeholder
// Preferred. A refit with fitting off sets all four back to Preferred, so the tallest counts
// again. Only the vertical policy is replaced; the horizontal one stays as it was.
void LoadArea::showPage(QWidget* page, bool refit) {
    // A page that is not shown has an ignored height, which the stack then leaves out of its own.
    for (int i = 0; (fitsShownPage_ || refit) && i < stack_->count(); ++i) {
        QWidget* w = stack_->widget(i);
        QSizePolicy policy = w->sizePolicy();
        policy.setVerticalPolicy(fitsShownPage_ && w != page ? QSizePolicy::Ignored : QSizePolicy::Preferred);
        w->setSizePolicy(policy);
    }
    stack_->setCurrentWidget(page);
}

void LoadArea::showLoading() {
    mode_ = Mode::loading;
    showPage(loading_);
}

void LoadArea::showEmpty(std::string_view icon, const QString& text) {
    mode_ = Mode::empty;
    empty_->setIcon(icon);
    empty_->setText(text);
    showPage(empty_);
}

void LoadArea::showProblem(const LoadProblem& problem, std::function<void()> retry) {
    mode_ = Mode::problem;
    problem_ = problem;
    // An empty action replaces the earlier one too, so a former problem's retry can't linger;
    // applyProblem then hides the button.
    retry_ = std::move(retry);
    applyProblem();
    showPage(problemPage_);
}

void LoadArea::showMessage(const QString& message, std::function<void()> retry) {
    showProblem(loadProblemFromMessage(message), std::move(retry));
}

QString LoadArea::problemTitle() const {
    return problemTitle_->text();
}

QString LoadArea::problemHint() const {
    return problemHint_->text();
}

bool LoadArea::offersRetry() const {
    return static_cast<bool>(retry_);
}

bool LoadArea::showsCacheLine() const {
    return contentMark() == ContentMark::fromCache;
}

// mark_ outlives its page: after showContent(fromCache) and then showLoading it is still
// fromCache, so the mode decides whether it counts.
ContentMark LoadArea::contentMark() const {
    return mode_ == Mode::content ? mark_ : ContentMark::none;
}

QString LoadArea::markText() const {
    return contentMark() == ContentMark::none ? QString() : markLine_->text();
}

// Rebuilds the problem page from problem_ and retry_, and may be called repeatedly. Each case sets
// icon, title, ink and hint, since the widgets still hold what the previous kind left there.
void LoadArea::applyProblem() {
    IconTile* box = problemIcon_;
    switch (problem_.kind) {
        case LoadProblemKind::queued:
        case LoadProblemKind::offline: {
            const auto& t = roles::tones::offline;
            const bool queued = problem_.kind == LoadProblemKind::queued;
            box->set(queued ? "cloud_upload" : "wifi_off", 34, color(t.ink), color(t.container));
            problemTitle_->setText(queued ? kv::tr("saved_offline_title") : kv::tr("you_are_offline"));
            problemTitle_->setInk(color(t.onContainer));
            problemHint_->setText(queued ? kv::tr("changes_queued_hint") : kv::tr("check_connection_hint"));
            break;
        }
        case LoadProblemKind::error: {
            const auto& t = roles::tones::danger;
            box->set("error_outline", 34, color(t.ink), color(roles::dangerPale));
            problemTitle_->setText(kv::tr("unable_to_load"));
            problemTitle_->setInk(color(t.ink));
            problemHint_->setText(wrappableText(problem_.message));  // the server's words, bounded
            break;
        }
    }
    retryButton_->setText(kv::tr("retry"));
    retryButton_->setVisible(static_cast<bool>(retry_));
}

// Both are renewed whichever page is in front, so a page shown later is already in the new
// language. The placeholder's text came from the caller and is left alone here.
void LoadArea::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        applyProblem();
        applyMark();
    }
    QWidget::changeEvent(event);
}

}  // namespace kv::ui
