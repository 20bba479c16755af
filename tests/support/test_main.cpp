// The main() of every test executable: an application object so that sockets, timers and (for
// widget and painting tests, on the offscreen platform) widgets, fonts and images work, then
// GoogleTest.
#ifdef KV_TEST_WIDGETS
#include <QApplication>
using TestApp = QApplication;
#elif defined(KV_TEST_GUI)
#include <QGuiApplication>
using TestApp = QGuiApplication;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "core/di/service_locator.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    TestApp app(argc, argv);
    TestApp::setOrganizationName("Kortiva");
    TestApp::setApplicationName("kortiva-pos-tests");
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Whatever a test left registered goes before the application object, as in the terminal.
    kv::sl().reset();
    return result;
}
