#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>

#include "features/auth/presentation/widgets/sign_in_painting.h"

class QTimer;
class QVariantAnimation;

namespace kv {

// A short message floating along the bottom of a screen (an icon and one or two lines of white text on
// a coloured, rounded ground). It fades in, stays for four seconds and fades out; a newer notice on the
// same screen replaces it at once. Clicks pass through it.
class FloatingNotice : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor ground;
        SignInIcon icon = SignInIcon::Error;
        int margin = 16;  // from the bottom and side edges of the host
        int cornerRadius = 10;
    };

    static constexpr std::chrono::milliseconds kShownFor{4000};
    static constexpr int kMaxWidth = 560;

    // Shows `message` over everything else in `host`.
    static FloatingNotice* post(QWidget* host, const QString& message, const Look& look);

    QString message() const { return message_; }
    QColor ground() const { return look_.ground; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FloatingNotice(QWidget* host, QString message, Look look);
    void place();
    void dismiss();
    QFont textFont() const;

    QString message_;
    Look look_;
    qreal opacity_ = 0;
    QVariantAnimation* fade_;
    QTimer* timer_;
};

}  // namespace kv
