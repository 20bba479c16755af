// A quote made offline on a terminal whose disk is full (a small tmpfs under the lists kept here,
// filled; skipped where it cannot be mounted): the offline queue cannot keep it, and the quotes tab
// says that this terminal could not save it, never that it is offline.
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

#include "core/cache/local_json_cache.h"
#include "core/collections/load_problem.h"
#include "core/errors/error_helpers.h"
#include "core/errors/failure.h"
#include "core/i18n/locale_hook.h"
#include "core/ui/load_area.h"
#include "full_disk.h"
#include "platform/app_paths.h"
#include "sales_tabs_fixture.h"
#include "widget_images.h"

using namespace kv;

namespace {

const QString kDiskFull =
    QStringLiteral("This terminal could not save it: its disk is full. Free some space and try again.");

class QuotesFullDiskTest : public test::SalesTabsTest {
protected:
    std::unique_ptr<test::FullDisk> disk;

    void SetUp() override {
        // Under the lists and the queue from the start: what the tab keeps goes there too.
        disk = std::make_unique<test::FullDisk>(QDir(AppPaths::appSupportDir()).filePath("json_cache"));
        if (!disk->mounted()) GTEST_SKIP() << disk->why().toStdString();
        SalesTabsTest::SetUp();
    }
    void TearDown() override {
        if (disk && disk->mounted()) {
            SalesTabsTest::TearDown();
            LocalJsonCache::finishWrites(2000);
        }
        disk.reset();
    }
};

}  // namespace

TEST_F(QuotesFullDiskTest, AQuoteTheQueueCannotKeepIsToldAsTheTerminalsDiskNotAsOffline) {
    QuotesTab* tab = quotesTab();
    ASSERT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content);
    LocalJsonCache::finishWrites(2000);  // the list kept, before the disk fills
    goOffline();
    ASSERT_TRUE(disk->fill());

    quoteBloc->add(CreateQuote{oneLineQuote()});
    ASSERT_TRUE(test::spinUntil([&] { return quoteBloc->state().kind == DocumentKind::failed; }));
    EXPECT_EQ(quoteBloc->state().message, kDiskFull);
    EXPECT_EQ(queue->length(), 0u) << "nothing waits that the queue's file does not hold";

    // A failed write leaves the list the tab follows on screen (the editor that sent it tells the
    // failure): the tab never says it is offline.
    test::spin(200);
    EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content);
    // KV_SHOT_DIR set: the tab as it shows, and the same problem in French and in Arabic, to look at.
    if (const QByteArray shot = qgetenv("KV_SHOT_DIR"); !shot.isEmpty()) {
        const QDir folder(QString::fromLocal8Bit(shot));
        tab->resize(1100, 640);
        tab->show();
        test::render(*tab).save(folder.filePath(QStringLiteral("quotes_full_disk_en.png")));
        const LocaleHook kept = localeHook();
        for (const char* language : {"fr", "ar"}) {
            localeHook() = [l = QString::fromLatin1(language)] { return std::optional(l); };
            tab->area()->showMessage(userMessage(StorageFailure(true)), [] {});
            test::render(*tab).save(folder.filePath(QStringLiteral("quotes_full_disk_%1.png").arg(language)));
        }
        localeHook() = kept;
    }

    // Room again: the same quote, still offline, waits in the queue.
    disk->empty();
    quoteBloc->add(CreateQuote{oneLineQuote()});
    ASSERT_TRUE(test::spinUntil([&] { return quoteBloc->state().kind == DocumentKind::loaded; }));
    EXPECT_EQ(queue->length(), 1u);
}
