#pragma once

#include <QPointer>
#include <QWidget>

namespace kv::ui {

// A page pushed over the whole window of its host (the management panel over the selling screen):
// it fills the window and follows its size, takes the keyboard, and covers what is below it until it
// is closed. Dialogs and notices opened later stay above it. close() ends it and deletes it; it also
// ends with its window.
class WindowPage : public QWidget {
    Q_OBJECT
public:
    explicit WindowPage(QWidget* host);

    // Shows the page over the window.
    void open();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> previousFocus_;
};

}  // namespace kv::ui
