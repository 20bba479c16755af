// Two terminals started on one profile: the second says so and leaves without touching the data;
// the first goes on; once the first has gone (even killed), the next one starts.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

QProcessEnvironment environmentFor(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORTIVA_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void start(QProcess& p, const QString& home) {
    p.setProcessEnvironment(environmentFor(home));
    p.start(QStringLiteral(KORTIVA_POS_BINARY), {});
    ASSERT_TRUE(p.waitForStarted(10000));
}

bool waitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(SingleInstanceTest, ASecondTerminalOnOneProfileSaysSoAndLeavesTheDataAlone) {
    QTemporaryDir home;
    const QString database = QDir(home.path()).filePath("data/kortiva_pos.sqlite");

    QProcess first;
    start(first, home.path());
    // The first terminal is up once it holds the lock and has made its database.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(database + ".lock") && QFile::exists(database); }, 30000));
    QThread::msleep(500);
    // The running terminal can leave no core dump (it would hold the token, the PINs, the store's key).
    QFile limits(QStringLiteral("/proc/%1/limits").arg(first.processId()));
    ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
    const QString coreLimit = QString::fromLatin1(limits.readAll())
                                  .split(QLatin1Char('\n'))
                                  .filter(QStringLiteral("Max core file size"))
                                  .value(0)
                                  .simplified();
    EXPECT_EQ(coreLimit, "Max core file size 0 0 bytes");
    const auto sizeBefore = QFileInfo(database).size();
    const auto changedBefore = QFileInfo(database).lastModified();

    QProcess second;
    start(second, home.path());
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 2);
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("already running"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::number(first.processId()))) << said.toStdString();
    EXPECT_EQ(QFileInfo(database).size(), sizeBefore);
    EXPECT_EQ(QFileInfo(database).lastModified(), changedBefore);

    EXPECT_EQ(first.state(), QProcess::Running) << "the first terminal goes on";
    first.kill();  // as a crash or a power cut would end it
    ASSERT_TRUE(first.waitForFinished(10000));

    QProcess third;
    start(third, home.path());
    EXPECT_FALSE(third.waitForFinished(3000))
        << "a lock left by a dead terminal keeps nobody out: " << third.readAllStandardError().toStdString();
    third.terminate();
    if (!third.waitForFinished(10000)) {
        third.kill();
        third.waitForFinished(5000);
    }
}

}  // namespace
