// A catalogue pull on a terminal whose disk is full (the database's folder on a small tmpfs, filled;
// skipped where it cannot be mounted): the reply cannot be written beside the database, and the pull
// fails as this terminal's disk, not as the server's reply, leaving the catalogue as it was.
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

#include "core/errors/error_helpers.h"
#include "core/errors/failure.h"
#include "full_disk.h"
#include "sync_test_support.h"

using namespace kv;

namespace {

class PullFullDiskTest : public test::SyncFixture {
protected:
    std::unique_ptr<test::FullDisk> disk;

    void SetUp() override {
        SyncFixture::SetUp();
        if (HasFatalFailure()) return;
        disk = std::make_unique<test::FullDisk>(QDir(home.path()).filePath("disk"), 8192);
        if (!disk->mounted()) GTEST_SKIP() << disk->why().toStdString();
        db = std::make_shared<PosDatabase>(QDir(disk->folder()).filePath("pos.sqlite"));
        orders = makeOrderRepository();
        repo = std::make_shared<SyncRepositoryImpl>(db, device, orders, client, store, clock);
    }
    void TearDown() override {
        repo.reset();
        orders.reset();
        db.reset();
        disk.reset();
    }
};

}  // namespace

TEST_F(PullFullDiskTest, AReplyTheDiskCannotTakeIsToldAsTheTerminalsDisk) {
    test::await(repo->syncCatalog());
    const Json before = catalogue();
    ASSERT_FALSE(before["products"].empty());
    ASSERT_TRUE(disk->fill());

    try {
        test::await(repo->syncCatalog({.full = true}));
        FAIL() << "the pull went through on a full disk";
    } catch (const Failure& f) {
        EXPECT_EQ(f.kind(), ErrorKind::Storage) << f.message().toStdString();
        EXPECT_EQ(userMessage(f), QStringLiteral("This terminal could not save it: its disk is full. "
                                                 "Free some space and try again."));
    }
    disk->empty();
    EXPECT_EQ(catalogue(), before);
}
