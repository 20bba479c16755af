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
};

}  // namespace kv
