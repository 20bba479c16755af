/*
 * Writes the time of a window's first paint event to a file named by an environment variable,
 * through an event filter that the window owns and that retires after one paint.
 */
#include "app/shell/paint_stamp.h"

#include <QEvent>
#include <QFile>
#include <QObject>
#include <QWidget>

#include <chrono>

namespace kv {
namespace {

class PaintStamp final : public QObject {
public:
    PaintStamp(QString path, QObject* parent) : QObject(parent), path_(std::move(path)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        // Read before the file is opened, so the time spent on the file is not counted.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        QFile file(path_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(QByteArray::number(
                static_cast<qint64>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count())));
        }
        watched->removeEventFilter(this);
        // Deferred because the filter is still inside its own eventFilter; returning false lets
        // the paint go on to the window.
        deleteLater();
        return false;
    }

private:
    QString path_;
};

}  // namespace

void stampFirstPaint(QWidget& window) {
    const QString path = qEnvironmentVariable("KORTIVA_FIRST_PAINT_STAMP");
    if (path.isEmpty()) return;
    window.installEventFilter(new PaintStamp(path, &window));
}

}  // namespace kv
