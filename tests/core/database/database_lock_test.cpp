#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/database/database_lock.h"

using kv::db::DatabaseLock;

namespace {

TEST(DatabaseLockTest, OneHolderAtATimeAndAStaleLockIsTakenOver) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("deep/kortiva_pos.sqlite");

    QString refusal;
    auto first = DatabaseLock::acquire(path, &refusal);
    ASSERT_TRUE(first) << refusal.toStdString();
    EXPECT_TRUE(QFile::exists(DatabaseLock::lockPathOf(path)));

    // A second holder, even in the same process, is refused and told who holds it.
    EXPECT_FALSE(DatabaseLock::acquire(path, &refusal));
    EXPECT_TRUE(refusal.contains(QStringLiteral("already running"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QString::number(QCoreApplication::applicationPid())))
        << refusal.toStdString();

    first.reset();
    EXPECT_FALSE(QFile::exists(DatabaseLock::lockPathOf(path)));
    auto second = DatabaseLock::acquire(path, &refusal);
    EXPECT_TRUE(second);
    second.reset();

    // A lock left by a process that died (no such process id) does not keep the terminal out.
    QFile stale(DatabaseLock::lockPathOf(path));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("2147483646\nkortiva-pos\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    EXPECT_TRUE(DatabaseLock::acquire(path, &refusal)) << refusal.toStdString();
}

}  // namespace
