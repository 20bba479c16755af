#pragma once

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kv::ui {

// The modal dialog frame: a card with an optional title, a body and a row of actions, centred over
// the window of its host, which it dims and keeps from taking input (keyboard, mouse, shortcuts)
// while it is shown. It lives inside that window, so it never opens partly off screen; a card taller
// than the window scrolls its title and body, while the actions stay in sight beneath them. A
// floating notice never moves the card or its content: the notice keeps clear of the card, or shows
// over its top and lets clicks through (NoticeQueue::keepClearOf).
//
// How it may be dismissed is chosen when it is made: Escape, a click outside the card, and whether
// the window's close button is refused while it is shown. The non-closable variant refuses all
// three. It ends with done(result): it hides, emits finished(result) and deletes itself. It also ends
// when its host is destroyed.
class Dialog : public QWidget {
    Q_OBJECT
public:
    enum Result { Rejected = 0, Accepted = 1 };

    struct Options {
        QString title;
        int width = 480;
        bool escapeCloses = true;
        bool outsideClickCloses = true;
        bool refusesWindowClose = false;
        QColor barrier = QColor::fromRgba(0x8A000000);
        QColor cardColor;  // invalid: the scheme's surface
        qreal radius = 16;
        QMargins padding{24, 24, 24, 24};
        int minimumMargin = 16;  // between the card and the window's edges

        // Escape, a click outside and the window's close button all do nothing.
        static Options nonClosable(QString title = {}, int width = 480);
    };

    Dialog(QWidget* host, Options options);
    ~Dialog() override;

    // The body's column, between the title and the actions.
    QVBoxLayout* bodyLayout() const { return body_; }
    // Adds a button to the actions row, at its end side, in reading order. The row sits outside the
    // scrolling body, at the card's foot.
    void addAction(QAbstractButton* button);
    QWidget* card() const { return card_; }
    const Options& options() const { return options_; }

    // Shows the dialog over its host's window and takes the keyboard, unless a field inside took it
    // as the dialog appeared.
    void open();
    void done(int result);
    void accept() { done(Accepted); }
    void reject() { done(Rejected); }
    bool isFinished() const { return finished_; }

    // Where the card sits, in this widget's coordinates.
    QRect cardGeometry() const;

Q_SIGNALS:
    void finished(int result);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

    // Lays the card out again (after its content changed size).
    void relayout();
    // The same on the next turn of the event loop, once rows just shown or hidden have their sizes.
    void relayoutLater();

private:
    bool isInside(const QObject* object) const;
    bool isTopmost() const;

    Options options_;
    QPointer<QWidget> host_;
    QPointer<QWidget> previousFocus_;
    bool finished_ = false;
    QWidget* card_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* footer_ = nullptr;
    QLabel* title_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QHBoxLayout* actions_ = nullptr;
};

// A yes-or-no question: title, message, a cancel and a confirm button (red when the action destroys
// something). `answer` gets true for confirm, false for cancel, Escape or a click outside.
Dialog* confirm(QWidget* host, const QString& title, const QString& message, const QString& confirmText,
                const QString& cancelText, bool destructive, std::function<void(bool)> answer);

// The question before deleting `name`: "Delete "name"? This cannot be undone.", with a red Delete
// and a Cancel button.
Dialog* confirmDelete(QWidget* host, const QString& title, const QString& name,
                      std::function<void(bool)> answer);

}  // namespace kv::ui
