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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    TestApp app(argc, argv);
    TestApp::setOrganizationName("Kortiva");
    TestApp::setApplicationName("kortiva-pos-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
