/*
 * Runs one animation from the current value to the latest target and repaints on each step.
 */
#include "core/ui/glide.h"

#include <QVariantAnimation>
#include <QWidget>

namespace kv::ui {

Glide::Glide(QWidget* owner, int durationMs, qreal initial, QEasingCurve curve)
    : QObject(owner),
      owner_(owner),
      animation_(new QVariantAnimation(this)),
      value_(initial),
      target_(initial) {
    animation_->setDuration(durationMs);
    animation_->setEasingCurve(curve);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        value_ = v.toDouble();
        changed();
    });
}

bool Glide::running() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void Glide::setTarget(qreal target) {
    // Compares with the target, not the value, so repeated calls during a glide do not restart it.
    if (target == target_) return;
    target_ = target;
    animation_->stop();
    // A glide reversed at 0.4 continues from 0.4 without a jump, and again takes the full
    // duration.
    animation_->setStartValue(value_);
    animation_->setEndValue(target);
    animation_->start();
}

void Glide::jumpTo(qreal value) {
    animation_->stop();
    value_ = target_ = value;
    changed();
}

void Glide::changed() {
    if (repaint_) {
        repaint_();
    } else {
        owner_->update();
    }
}

}  // namespace kv::ui
