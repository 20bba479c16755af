// What the tools that drive the whole terminal over the demo shop share: waiting on the event loop,
// stopping with a message when a step does not happen, and a terminal started for real (its window,
// start-up and registry, a fresh KORTIVA_HOME) against the demo back office served in this process on
// loopback, provisioned with the demo terminal's record.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <qcoro/qcorotask.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include "app/shell/main_window.h"
#include "app/shell/startup.h"
#include "core/di/service_locator.h"
#include "core/ui/key_guard.h"
#include "demo_shop.h"
#include "fake_back_office.h"
#include "features/device/provisioning.h"
#include "platform/sodium_file_store.h"

namespace kv::demo {

inline QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

inline bool waitFor(const std::function<bool()>& done, int ms = 15000) {
    for (int waited = 0; waited < ms; waited += 25) {
        if (done()) return true;
        QTest::qWait(25);
    }
    return done();
}

inline void require(bool ok, const char* what) {
    if (ok) return;
    out() << "FAILED: " << what << Qt::endl;
    std::exit(1);
}

template <class T>
T* waitForChild(QWidget* root, const char* what) {
    T* found = nullptr;
    require(waitFor([&] { return (found = root->findChild<T*>()) != nullptr && found->isVisible(); }), what);
    return found;
}

// Waits until `form` takes every key, its Enter too (ui::KeyGuard), as a cashier reads a form before
// typing into it.
inline void waitTakesKeys(QWidget* form, const char* what) {
    ui::KeyGuard* guard = ui::KeyGuard::of(form);
    require(guard && waitFor([guard] { return guard->isSettled(); }), what);
}

// The demo back office and a terminal provisioned against it, in a home folder of their own; the
// application starts in a window through start(). Made before the window (and so gone after it): the
// service locator is emptied when it goes.
class DemoTerminal {
public:
    explicit DemoTerminal(fake::DemoShop shop = fake::DemoShop::demo()) : server_(std::move(shop)) {
        QCoreApplication::setOrganizationName(QStringLiteral("Kortiva"));
        QCoreApplication::setApplicationName(QStringLiteral("kortiva-pos"));
        qputenv("KORTIVA_HOME", home_.path().toLocal8Bit());
        const Json terminal = server_.shop().terminal;
        server_.requireCredentials(QString::fromStdString(terminal.value("api_token", "")),
                                   QString::fromStdString(terminal.value("tenant_id", "")));
        require(server_.start() != 0, "the demo back office listens");
        out() << "demo back office at " << server_.baseUrl() << Qt::endl;
        auto store = SodiumFileStore::openDefault();
        QString record = QString::fromStdString(terminal.dump());
        QTextStream in(&record);
        QString said;
        QTextStream told(&said);
        require(
            runProvisionCommand({QStringLiteral("--server"), server_.baseUrl()}, in, told, told, *store) == 0,
            "the demo terminal is provisioned");
    }
    ~DemoTerminal() { sl().reset(); }
    DemoTerminal(const DemoTerminal&) = delete;
    DemoTerminal& operator=(const DemoTerminal&) = delete;

    // Starts the application in the window, filling the screen, and waits until it has started.
    void start(MainWindow& window) {
        bool started = false;
        startup_ = run(window, &started);
        require(waitFor([&] { return started; }, 30000), "the terminal starts");
    }

    fake::FakeBackOffice& server() { return server_; }
    QString home() const { return home_.path(); }

private:
    static QCoro::Task<> run(MainWindow& window, bool* done) {
        co_await startApplication(window);
        window.setGeometry(window.screen()->availableGeometry());
        *done = true;
    }

    QTemporaryDir home_;
    fake::FakeBackOffice server_;
    QCoro::Task<> startup_;
};

}  // namespace kv::demo
