#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;
class QVBoxLayout;

namespace kv::ui {

class Button;
class StartLabel;

// A detail panel that slides in over its host from the end side (the right, or the left right to
// left) in 240 ms with an ease-out curve, fills the host's height, and slides back out when closed.
// It follows the host's size. The header (a title and a close button) shows when a title is set.
class SlidingPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 240;

    SlidingPanel(QWidget* host, int width);

    // The content's column, below the header.
    QVBoxLayout* body() const { return body_; }
    void setTitle(const QString& title);

    void open();
    // Slides out; closed() comes once it is out of sight.
    void close();
    bool isOpen() const { return open_; }
    // How far in it is: 0 out of sight, 1 fully in.
    qreal progress() const { return progress_; }

Q_SIGNALS:
    void opened();
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place();

    QPointer<QWidget> host_;
    int width_;
    bool open_ = false;
    qreal progress_ = 0;
    QVariantAnimation* slide_;
    QWidget* header_;
    StartLabel* title_;
    Button* close_;
    QVBoxLayout* body_;
};

}  // namespace kv::ui
