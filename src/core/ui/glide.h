#pragma once

#include <QEasingCurve>
#include <QObject>

#include <functional>

class QVariantAnimation;
class QWidget;

namespace kv::ui {

// A number that glides to each new target over a fixed time, repainting its widget as it goes: the
// hover, press and state changes of the kit's components.
class Glide : public QObject {
public:
    Glide(QWidget* owner, int durationMs, qreal initial = 0, QEasingCurve curve = QEasingCurve::Linear);

    // Runs `repaint` on every step instead of repainting the owner.
    void setRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }

    qreal value() const { return value_; }
    qreal target() const { return target_; }
    bool running() const;
    // Starts gliding from the current value; a target equal to the current one changes nothing.
    void setTarget(qreal target);
    // Jumps to `value` without gliding.
    void jumpTo(qreal value);

private:
    void changed();

    QWidget* owner_;
    std::function<void()> repaint_;
    QVariantAnimation* animation_;
    qreal value_, target_;
};

}  // namespace kv::ui
