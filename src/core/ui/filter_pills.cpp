/*
 * Keeps a row of checkable pills in step with a list of options and one chosen key. options_ and
 * pills_ run parallel, index for index, and current_ decides which pill is checked. Changes to a
 * label, a count or the choice are written to that state first and then carried to the pills by
 * refresh(). A tap takes the same way, and adds currentChanged when the key is a new one.
 */
#include "core/ui/filter_pills.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

#include "core/ui/color_roles.h"
#include "core/ui/glide.h"
#include "core/ui/painting.h"

namespace kv::ui {

FilterPill::FilterPill(const QString& text, QWidget* parent)
    : QAbstractButton(parent), chosen_(new Glide(this, 150)) {
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FilterPill::sizeHint() const {
    // Measured in bold, though an unchosen pill is drawn in a lighter weight, so that choosing it
    // does not change its width. The 28 extra leave 14 on each side of the centred text.
    const QFontMetricsF m(sizedFont(font(), 12, QFont::Bold));
    return {static_cast<int>(std::ceil(m.horizontalAdvance(text()))) + 28, 30};
}

// Qt calls this from setChecked, so a tap and a choice made in code both start the glide;
// paintEvent reads how far it has come.
void FilterPill::checkStateSet() {
    chosen_->setTarget(isChecked() ? 1 : 0);
}

// Runs before clicked is emitted: the tapped pill is already checked when the row hears of it, and
// the row's refresh() unchecks the former one.
void FilterPill::nextCheckState() {
    // The row chooses; a tap on the chosen pill leaves it chosen.
    if (!isChecked()) setChecked(true);
}

void FilterPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = chosen_->value();
    const auto& rest = roles::tones::neutral;
    const auto& accent = roles::tones::accent;
    // Half a pixel in, the 1 wide outline falls on whole pixels and is not cut at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(mixColors(color(rest.border), color(accent.ink), t), 1));
    p.setBrush(mixColors(color(rest.container), color(accent.container), t));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setPen(mixColors(color(rest.ink), color(accent.ink), t));
    // Colours blend along the glide, but the weight cannot and switches past its middle.
    p.setFont(sizedFont(font(), 12, t > 0.5 ? QFont::Bold : QFont::Medium));
    drawTextLine(p, QRectF(rect()), Qt::AlignCenter, text());
}

FilterPills::FilterPills(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("filterPills"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    // The stretch stays last, as pills are inserted before it, and holds them at the start side.
    row_->addStretch(1);
}

void FilterPills::setOptions(std::vector<Option> options) {
    // Deleted later and not at once, since a listener of currentChanged may set new options while
    // the tapped pill is still emitting its click. Hidden right away, as they exist until the
    // event loop runs again.
    for (FilterPill* p : pills_) {
        p->hide();
        p->deleteLater();
    }
    pills_.clear();
    options_ = std::move(options);
    bool found = false;
    for (const Option& o : options_) found = found || o.key == current_;
    // The fall back to the first option, or to an empty key when there are none, is not told
    // through currentChanged.
    if (!found) current_ = options_.empty() ? QString() : options_.front().key;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        auto* pill = new FilterPill({}, this);
        pill->setObjectName(QStringLiteral("pill_") + options_[i].key);
        const QString key = options_[i].key;
        connect(pill, &QAbstractButton::clicked, this, [this, key] {
            if (key == current_) {
                refresh();
                return;
            }
            // Set before the signal, so that a listener asking current() gets the new key.
            current_ = key;
            refresh();
            Q_EMIT currentChanged(key);
        });
        row_->insertWidget(static_cast<int>(i), pill);
        pills_.push_back(pill);
    }
    refresh();
}

void FilterPills::setLabel(const QString& key, const QString& label) {
    for (Option& o : options_) {
        if (o.key == key) o.label = label;
    }
    refresh();
}

void FilterPills::setCount(const QString& key, std::optional<int> count) {
    for (Option& o : options_) {
        if (o.key == key) o.count = count;
    }
    refresh();
}

// A key not on offer leaves all pills unchecked but is remembered, so it may be set ahead of
// setOptions, which then keeps it if it is among the options.
void FilterPills::setCurrent(const QString& key) {
    current_ = key;
    refresh();
}

QString FilterPills::pillText(const QString& key) const {
    for (const Option& o : options_) {
        if (o.key != key) continue;
        // "Low Stock" with a count of 3 reads "Low Stock (3)". A count of 0 is shown too; only an
        // absent one leaves the brackets out.
        return o.count ? QStringLiteral("%1 (%2)").arg(o.label).arg(*o.count) : o.label;
    }
    return {};
}

// The pill lasts until the next setOptions, which replaces them all, so don't keep the pointer
// beyond it.
FilterPill* FilterPills::pill(const QString& key) const {
    for (std::size_t i = 0; i < options_.size(); ++i) {
        if (options_[i].key == key) return pills_[i];
    }
    return nullptr;
}

void FilterPills::refresh() {
    for (std::size_t i = 0; i < options_.size(); ++i) {
        FilterPill* p = pills_[i];
        const QString text = pillText(options_[i].key);
        if (p->text() != text) {
            p->setText(text);
            p->updateGeometry();
        }
        // setChecked emits no clicked, so refreshing never comes back as a tap.
        p->setChecked(options_[i].key == current_);
    }
}

}  // namespace kv::ui
