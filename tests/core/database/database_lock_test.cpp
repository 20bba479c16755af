#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include "child_process.h"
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

// A lock file left by a terminal that died names a process that is gone; whether the disk has room
// decides nothing about that. On a full disk (files may not grow: RLIMIT_FSIZE, as in the full-disk
// tests) such a lock is no other terminal: the refusal says the disk is full. A terminal that is
// alive is still named as such, full disk or not.
TEST(DatabaseLockTest, AStaleLockIsRecognisedWhateverTheDiskAndAFullDiskIsNamed) {
    QTemporaryDir dir;
    const QString database = QDir(dir.path()).filePath("data/kortiva_pos.sqlite");
    QDir().mkpath(QFileInfo(database).absolutePath());
    const auto leaveStaleLock = [&] {
        QFile stale(DatabaseLock::lockPathOf(database));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stale.write("2147483646\nkortiva-pos\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    };
    const auto lockInChild = [&](std::optional<qint64> limit) {
        return kv::test::runChild(QStringLiteral(KV_FILE_WRITE_PROBE), {"database-lock", database},
                                  {.home = dir.path(), .fileSizeLimit = limit});
    };

    leaveStaleLock();
    const auto full = lockInChild(4);
    EXPECT_EQ(full.exitCode, 3) << full.out.toStdString();
    EXPECT_TRUE(full.err.contains("the disk is full")) << full.err.toStdString();
    EXPECT_FALSE(full.err.contains("already running")) << full.err.toStdString();

    // No lock file at all, and no room to write one: the disk is named too.
    QFile::remove(DatabaseLock::lockPathOf(database));
    const auto fresh = lockInChild(4);
    EXPECT_EQ(fresh.exitCode, 3);
    EXPECT_TRUE(fresh.err.contains("the disk is full")) << fresh.err.toStdString();

    // With room, the stale lock is taken over.
    leaveStaleLock();
    const auto roomy = lockInChild(std::nullopt);
    EXPECT_EQ(roomy.exitCode, 0) << roomy.err.toStdString();
    EXPECT_EQ(roomy.out.trimmed(), "locked");

    // A live holder (this process) keeps the other out, on a full disk as well.
    QString refusal;
    auto held = DatabaseLock::acquire(database, &refusal);
    ASSERT_TRUE(held) << refusal.toStdString();
    for (const std::optional<qint64> limit : {std::optional<qint64>(4), std::optional<qint64>()}) {
        const auto refused = lockInChild(limit);
        EXPECT_EQ(refused.exitCode, 3);
        EXPECT_TRUE(refused.err.contains("already running")) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QString::number(QCoreApplication::applicationPid())))
            << refused.err.toStdString();
    }
}

}  // namespace
