#pragma once

#include <QMainWindow>

namespace kv {

// The one window of the terminal, titled "Kortiva POS" and maximised on the screen it opens on.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Maximises the window. Without a window manager (a bare X server) "maximised" alone leaves the
    // window at its size hint, so the geometry is set to the screen's available area as well.
    void maximise();

    // Whether the window has painted once. firstPainted() follows its first paint, from the event
    // loop (once what was painted is on screen, never inside the paint).
    bool hasPainted() const { return painted_; }

Q_SIGNALS:
    void firstPainted();

protected:
    bool event(QEvent* event) override;

private:
    bool painted_ = false;
};

}  // namespace kv
