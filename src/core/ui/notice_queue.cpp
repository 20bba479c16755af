#include "core/ui/notice_queue.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "core/ui/button.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "core/ui/theme.h"

namespace kv::ui {
namespace {

constexpr int kNoticePaddingX = 16;
constexpr int kPaddingY = 14;
constexpr int kIconSize = 20;
constexpr int kNoticeIconGap = 12;
constexpr int kShadow = NoticeQueue::kShadow;
constexpr int kFadeMs = 180;
constexpr int kNoticeActionGap = 8;
constexpr int kCardGap = 8;  // between a notice and the card it keeps clear of
constexpr int kMinWidthBeside = 240;

QFont textFont(const QWidget* w) {
    return sizedFont(w->font(), 14, QFont::Medium);
}

// The notice on screen: fades in when made and out when told, then deletes itself. `onAction` is
// called after the notice's action has run.
class NoticeView : public QWidget {
public:
    NoticeView(QWidget* window, Notice notice, std::function<void()> onAction)
        : QWidget(window), notice_(std::move(notice)) {
        setObjectName(QStringLiteral("FloatingNotice"));
        setAccessibleName(notice_.text);
        if (notice_.action) {
            action_ = new Button(Button::Variant::Text, notice_.actionText, {}, this);
            action_->setObjectName(QStringLiteral("noticeAction"));
            action_->setColors({.ink = Qt::white});
            action_->setControlHeight(tokens::height::small);
            connect(action_, &QAbstractButton::clicked, this, [this, onAction = std::move(onAction)] {
                action_->setEnabled(false);  // once
                const auto action = notice_.action;
                onAction();
                action();
            });
        }
        setAttribute(Qt::WA_TransparentForMouseEvents, !action_);
        fade_ = new QVariantAnimation(this);
        fade_->setDuration(kFadeMs);
        connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            opacity_ = v.toDouble();
            update();
        });
        fade_->setStartValue(0.0);
        fade_->setEndValue(1.0);
        fade_->start();
    }

    void setText(const QString& text) {
        notice_.text = text;
        setAccessibleName(text);
        update();
    }
    void setActionText(const QString& text) {
        notice_.actionText = text;
        if (action_) action_->setText(text);
    }
    QAbstractButton* action() const { return action_; }

    void fadeOut() {
        setObjectName(QStringLiteral("FloatingNoticeLeaving"));
        if (action_) action_->setEnabled(false);
        fade_->stop();
        fade_->setStartValue(opacity_);
        fade_->setEndValue(0.0);
        connect(fade_, &QVariantAnimation::finished, this, &QObject::deleteLater);
        fade_->start();
    }

    // Room the action button takes at the end of the notice, gap included.
    int actionRoom() const { return action_ ? action_->sizeHint().width() + kNoticeActionGap : 0; }

    int textWidthFor(int width) const {
        return width - 2 * kNoticePaddingX - kIconSize - kNoticeIconGap - actionRoom();
    }
    // Whether the whole text shows at a width, in the two lines a notice has.
    bool showsWhole(int width) const {
        const QFont font = textFont(this);
        return wrappedHeight(notice_.text, font, textWidthFor(width), 3) <=
               wrappedHeight(notice_.text, font, textWidthFor(width), 2);
    }

    // The notice's height for a width.
    int heightFor(int width) const {
        const qreal h = wrappedHeight(notice_.text, textFont(this), textWidthFor(width), 2);
        return std::max(48, static_cast<int>(std::ceil(h)) + 2 * kPaddingY);
    }

    // Where the notice goes in `area` (a window) whose `card` (a dialog's) it keeps clear of, the card
    // staying where it is: along the bottom edge; else along the top edge; else at the bottom beside
    // the card, on its end side, when the room there shows the whole text; else along the top edge
    // over the card, which then gets every click, on the action's place too.
    void placeIn(const QRect& area, const std::optional<QRect>& card) {
        const int margin = notice_.margin;
        const int full = std::min(NoticeQueue::kMaxWidth, area.width() - 2 * margin);
        const int centred = area.center().x() - full / 2;
        const auto atBottom = [&](int left, int width) {
            const int height = heightFor(width);
            return QRect(left, area.bottom() - margin - height + 1, width, height);
        };
        const auto clearOfCard = [&](const QRect& box) {
            return !card || !box.adjusted(-kCardGap, -kCardGap, kCardGap, kCardGap).intersects(*card);
        };
        QRect box = atBottom(centred, full);
        if (!clearOfCard(box)) {
            box = QRect(centred, area.top() + margin, full, heightFor(full));
            const bool rtl = rightToLeft(this);
            const int beside =
                std::min(NoticeQueue::kMaxWidth, rtl ? card->left() - kCardGap - area.left() - margin
                                                     : area.right() - margin - card->right() - kCardGap);
            if (!clearOfCard(box) && beside >= kMinWidthBeside && showsWhole(beside))
                box = atBottom(rtl ? area.left() + margin : area.right() - margin - beside + 1, beside);
        }
        const int width = box.width();
        const int height = box.height();
        setGeometry(box.adjusted(-kShadow, -kShadow, kShadow, kShadow));
        setAttribute(Qt::WA_TransparentForMouseEvents, !action_ || (card && geometry().intersects(*card)));
        if (action_) {
            // At the end of the line: the right, or the left in a right-to-left layout.
            const QSize hint = action_->sizeHint();
            const int x = rightToLeft(this) ? kShadow + kNoticePaddingX / 2
                                            : kShadow + width - kNoticePaddingX / 2 - hint.width();
            action_->setGeometry(x, kShadow + (height - hint.height()) / 2, hint.width(), hint.height());
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity_);
        const QRectF box = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
        const qreal r = notice_.cornerRadius;
        paintSoftShadow(p, box, r, QColor(0, 0, 0, 80), 10, QPointF(0, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(notice_.ground.isValid() ? notice_.ground : QColor::fromRgba(tokens::neutral::n800));
        p.drawRoundedRect(box, r, r);

        const bool rtl = rightToLeft(this);
        const qreal textWidth = box.width() - 2 * kNoticePaddingX - kIconSize - kNoticeIconGap - actionRoom();
        const qreal left = box.left() + kNoticePaddingX + (rtl ? actionRoom() : 0);
        const IconTextRow row = iconLeadingRow(left, kIconSize, kNoticeIconGap, textWidth, rtl);
        icon::paint(p, notice_.icon,
                    QRectF(row.iconX, box.center().y() - kIconSize / 2.0, kIconSize, kIconSize), Qt::white,
                    layoutDirection());
        const QFont font = textFont(this);
        const qreal textHeight = wrappedHeight(notice_.text, font, textWidth, 2);
        const QRectF textBox(row.textX, box.center().y() - textHeight / 2, textWidth, textHeight);
        QTextOption option(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
        option.setTextDirection(directionOf(notice_.text));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        p.setPen(Qt::white);
        p.setFont(font);
        p.setClipRect(textBox);
        // A text longer than the two lines shows its start, cut with "…", never a middle slice.
        p.drawText(textBox, linesThatFit(notice_.text, font, textWidth, 2), option);
    }

private:
    Notice notice_;
    qreal opacity_ = 0;
    QVariantAnimation* fade_;
    Button* action_ = nullptr;
};

}  // namespace

NoticeQueue::NoticeQueue(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("NoticeQueue"));
    window->installEventFilter(this);
    // A window tells it goes before its children go: from then on nothing is shown, since a child
    // that owns a notice withdraws it as it goes, and the next notice would be made a child of the
    // window being destroyed.
    connect(window, &QObject::destroyed, this, [this] {
        windowGoing_ = true;
        timer_.cancel();
        waiting_.clear();
        current_.reset();
    });
}

NoticeQueue& NoticeQueue::of(QWidget* widget) {
    QWidget* window = widget->window();
    if (auto* queue =
            window->findChild<NoticeQueue*>(QStringLiteral("NoticeQueue"), Qt::FindDirectChildrenOnly))
        return *queue;
    return *new NoticeQueue(window);
}

void NoticeQueue::post(QWidget* widget, Notice notice) {
    of(widget).add(std::move(notice));
}

void NoticeQueue::setClock(std::shared_ptr<Clock> clock) {
    clock_ = std::move(clock);
}

void NoticeQueue::add(Notice notice) {
    if (windowGoing_) return;
    // A notice that offers an action stays long enough to reach it.
    notice.duration =
        std::clamp(notice.duration, std::chrono::seconds(1), std::chrono::seconds(notice.action ? 10 : 4));
    if (notice.translate) notice.translate(notice);
    notice.text = boundedText(notice.text);  // it shows two lines: a long text from outside is cut
    watchOwner(notice.owner);
    waiting_.push_back(std::move(notice));
    if (!current_) showNext();
    Q_EMIT changed();
}

void NoticeQueue::watchOwner(QObject* owner) {
    if (!owner || watched_.contains(owner)) return;
    watched_.insert(owner);
    connect(owner, &QObject::destroyed, this, [this, owner] {
        watched_.remove(owner);
        withdraw(owner);
    });
}

void NoticeQueue::withdraw(const QObject* owner) {
    if (!owner || windowGoing_) return;
    std::erase_if(waiting_, [owner](const Notice& n) { return n.owner == owner; });
    if (current_ && current_->owner == owner) {
        dismissCurrent();
        showNext();
    }
    Q_EMIT changed();
}

void NoticeQueue::retext(const QObject* owner, const QString& text) {
    if (!owner) return;
    bool touched = false;
    for (Notice& n : waiting_) {
        if (n.owner == owner && n.text != text) {
            n.text = text;
            touched = true;
        }
    }
    if (current_ && current_->owner == owner && current_->text != text) {
        current_->text = text;
        if (widget_) {
            auto* view = static_cast<NoticeView*>(widget_.data());
            view->setText(text);
            place();
        }
        touched = true;
    }
    if (touched) Q_EMIT changed();
}

void NoticeQueue::translate() {
    bool touched = false;
    for (Notice& n : waiting_) {
        if (n.translate) {
            n.translate(n);
            touched = true;
        }
    }
    if (current_ && current_->translate) {
        current_->translate(*current_);
        if (widget_) {
            auto* view = static_cast<NoticeView*>(widget_.data());
            view->setText(current_->text);
            view->setActionText(current_->actionText);
            place();
        }
        touched = true;
    }
    if (touched) Q_EMIT changed();
}

void NoticeQueue::clear() {
    waiting_.clear();
    dismissCurrent();
    Q_EMIT changed();
}

QStringList NoticeQueue::waiting() const {
    QStringList texts;
    for (const Notice& n : waiting_) texts << n.text;
    return texts;
}

QAbstractButton* NoticeQueue::currentAction() const {
    return widget_ ? static_cast<NoticeView*>(widget_.data())->action() : nullptr;
}

void NoticeQueue::keepClearOf(QWidget* area) {
    std::erase_if(keptClear_, [](const QPointer<QWidget>& kept) { return kept.isNull(); });
    if (!area) return;
    std::erase(keptClear_, area);
    keptClear_.emplace_back(area);
    area->installEventFilter(this);
    place();
}

std::optional<QRect> NoticeQueue::areaToKeepClear() const {
    for (auto kept = keptClear_.rbegin(); kept != keptClear_.rend(); ++kept) {
        const QWidget* area = *kept;
        if (area && area->window() == window_ && area->isVisibleTo(window_))
            return QRect(area->mapTo(window_, QPoint(0, 0)), area->size());
    }
    return std::nullopt;
}

void NoticeQueue::dismissCurrent() {
    timer_.cancel();
    current_.reset();
    if (widget_) static_cast<NoticeView*>(widget_.data())->fadeOut();
    widget_ = nullptr;
}

void NoticeQueue::showNext() {
    if (windowGoing_ || waiting_.empty()) return;
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    auto* view = new NoticeView(window_, *current_, [this] {
        // The action's notice goes before the action runs (it may post another).
        dismissCurrent();
        showNext();
        Q_EMIT changed();
    });
    widget_ = view;
    place();
    view->show();
    view->raise();
    timer_ = clock_->singleShot(current_->duration, [this] {
        dismissCurrent();
        showNext();
        Q_EMIT changed();
    });
}

void NoticeQueue::place() {
    if (widget_ && !windowGoing_)
        static_cast<NoticeView*>(widget_.data())->placeIn(window_->rect(), areaToKeepClear());
}

bool NoticeQueue::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) {
        // An area kept clear of that moved, changed size, showed or went out of sight.
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                place();
                break;
            default:
                break;
        }
    }
    if (watched == window_) {
        if (event->type() == QEvent::Resize) {
            place();
            Q_EMIT changed();
        }
        if (event->type() == QEvent::LanguageChange) translate();
        // Whatever the window shows later stays beneath the notice.
        if (event->type() == QEvent::ChildAdded && widget_)
            QTimer::singleShot(0, this, [this] {
                if (widget_) widget_->raise();
            });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kv::ui
