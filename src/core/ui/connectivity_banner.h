#pragma once

#include <QColor>
#include <QDateTime>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

#include "core/state/broadcast.h"
#include "core/time/clock.h"

namespace kv {

class ConnectivityService;

// The thin coloured bar above the wrapped screen: amber while offline, green for a while after the
// connection came back.
class ConnectivityBar : public QWidget {
    Q_OBJECT
public:
    enum class Look { Offline, BackOnline };

    static constexpr QRgb kOfflineColor = 0xFFF59E0B;
    static constexpr QRgb kBackOnlineColor = 0xFF10B981;

    explicit ConnectivityBar(QWidget* parent = nullptr);

    void setLook(Look look);
    Look look() const { return look_; }
    QString text() const;
    QColor color() const;

    // The height of the bar when fully shown.
    int naturalHeight() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont textFont() const;

    Look look_ = Look::Offline;
};

// Wraps a screen with the connectivity bar. The connectivity service comes from the service locator
// when the banner is made; the reconnect action (a sync request) runs each time the connection comes
// back. Timers and the height animation run on `clock`.
class ConnectivityBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kBackOnlineFor{3000};
    static constexpr std::chrono::milliseconds kResizeDuration{300};

    ConnectivityBanner(QWidget* child, std::function<void()> reconnect,
                       std::shared_ptr<Clock> clock = systemClock(), QWidget* parent = nullptr);
    ~ConnectivityBanner() override;

    bool offline() const { return offline_; }
    bool backOnline() const { return backOnline_; }
    ConnectivityBar* bar() const { return bar_; }

private:
    void onStatusChanged(bool online);
    // Brings the bar in line with the two flags; the height change is animated unless `animate` is off.
    void updateBar(bool animate);

    std::shared_ptr<ConnectivityService> service_;
    std::function<void()> reconnect_;
    std::shared_ptr<Clock> clock_;
    bool offline_ = false;
    bool backOnline_ = false;
    Subscription status_;
    TimerHandle backOnlineTimer_;

    ConnectivityBar* bar_ = nullptr;
    TimerHandle resizeTimer_;
    QDateTime resizeStart_;
    int resizeFrom_ = 0;
    int resizeTo_ = 0;
};

}  // namespace kv
