// A new product or category the back office made but answered with a 500, or with a success whose body
// does not read, shows in its tab at once:
// the editor's hook, as the terminal wires it, brings the catalogue's changes down from the back
// office instead of leaving the tab without the record it may hold; when that pull fails, the tab
// says that it may be out of date until a pull succeeds.
#include <QCoreApplication>
#include <QPointer>

#include <tuple>

#include <gtest/gtest.h>

#include "../../features/catalog/data/pos_repository_fixture.h"
#include "../../features/sync/sync_test_support.h"
#include "app/shell/management_tabs.h"
#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/offline/offline_queue_service.h"
#include "core/ui/button.h"
#include "core/ui/editor_dialog.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/text_field.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"
#include "features/catalog/backoffice/ui/category_edit_dialog.h"
#include "features/catalog/backoffice/ui/product_edit_dialog.h"
#include "plain_settings.h"

using namespace kv;

namespace {

class CatalogueCreatesTest : public test::SyncFixture {
protected:
    QWidget window;
    std::shared_ptr<OfflineQueueService> queue;
    std::shared_ptr<PosRepositoryImpl> catalogue;
    std::shared_ptr<CatalogReads> reads;

    void SetUp() override {
        SyncFixture::SetUp();
        sl().reset();
        sl().registerSingleton<AppSettings>(test::plainAppSettings());
        test::await(repo->syncCatalog());  // the catalogue as this terminal holds it
        queue = std::make_shared<OfflineQueueService>(client, clock);
        catalogue = test::posRepositoryOver(db, client, queue, clock);
        reads = std::make_shared<CatalogReads>(db);
        window.resize(1366, 768);
        window.show();
    }

    void TearDown() override {
        reads->close();
        sl().reset();
        SyncFixture::TearDown();
    }
};

// Answered 500, or with a proxy's page, after the back office made it, the new record is in its tab
// before the user does anything else, and the tab's figures are the back office's; the editor stays
// open meanwhile. When the pull that follows fails (a 500), the tab stays as it was, marked as one
// that may be out of date, until its refresh pulls the catalogue: then it shows the record made,
// unmarked.
TEST_F(CatalogueCreatesTest, ANewRecordTheBackOfficeKeptButAnswered500ShowsInItsTabAtOnce) {
    const auto notice = [&] {
        const ui::Notice* n = ui::NoticeQueue::of(&window).current();
        return n ? n->text : QString();
    };
    const auto freshness =
        std::make_shared<CatalogueFreshness>(pullCatalogueNow([repo = repo] { return repo; }));
    const auto pull = [freshness] { freshness->pullAfterUnknownOutcome(); };
    const struct {
        const char* name;
        QString path;
        const char* collection;
        std::function<PanelTab*()> tab;
        std::function<ui::LoadArea*(PanelTab*)> area;
        std::function<bool(PanelTab*)> ready;
        std::function<QString(PanelTab*)> total;  // the tab's count of all its records
        std::function<bool(PanelTab*, const QString& name)> showsMade;
        std::function<ui::EditorDialog*(const QString& name)> open;  // a new record, filled in
        const char* unconfirmed;
        const char* untold;
        // Of the record made: answered 500, with a proxy's page, and 500 with the pull after it failing.
        const char* names[3];
    } cases[] = {
        {"product",
         "/api/v1/catalog/products",
         "products",
         [&]() -> PanelTab* { return new ProductsTab(catalogue, reads, &window, nullptr, freshness); },
         [](PanelTab* t) { return static_cast<ProductsTab*>(t)->area(); },
         [](PanelTab* t) {
             return static_cast<ProductsTab*>(t)->hasPage() && static_cast<ProductsTab*>(t)->countsReady();
         },
         [](PanelTab* t) { return static_cast<ProductsTab*>(t)->counterText(0); },
         [](PanelTab* t, const QString& name) {
             const auto& model = static_cast<ProductsTab*>(t)->model();
             for (int row = 0; row < model.rowCount(); ++row)
                 if (model.record(row).sku == name.toUpper().replace(' ', '-')) return true;
             return false;
         },
         [&](const QString& name) -> ui::EditorDialog* {
             openProductEditor(&window, catalogue, std::nullopt, pull);
             auto* editor = window.findChild<ProductEditDialog*>();
             if (!editor) return nullptr;
             editor->findChild<QLineEdit*>("name_en")->setText(name);
             editor->findChild<QLineEdit*>("sku")->setText(name.toUpper().replace(' ', '-'));
             editor->findChild<QLineEdit*>("sellingTtc")->setText("12");
             return editor;
         },
         "product_create_unconfirmed",
         "product_create_unconfirmed_untold",
         {"R5 Saffron", "R6 Saffron", "R7 Saffron"}},
        {"category",
         "/api/v1/catalog/categories",
         "categories",
         [&]() -> PanelTab* { return new CategoriesTab(catalogue, reads, &window, nullptr, freshness); },
         [](PanelTab* t) { return static_cast<CategoriesTab*>(t)->area(); },
         [](PanelTab* t) { return static_cast<CategoriesTab*>(t)->hasList(); },
         [](PanelTab* t) { return static_cast<CategoriesTab*>(t)->counterText(0); },
         [](PanelTab* t, const QString& name) {
             const auto& model = static_cast<CategoriesTab*>(t)->model();
             for (int row = 0; row < model.rowCount(); ++row)
                 if (model.record(row).localizedName("en") == name) return true;
             return false;
         },
         [&](const QString& name) -> ui::EditorDialog* {
             openCategoryEditor(&window, catalogue, std::nullopt, pull);
             auto* editor = window.findChild<CategoryEditDialog*>();
             if (!editor) return nullptr;
             editor->findChild<ui::TextField*>("nameEn")->setText(name);
             return editor;
         },
         "category_create_unconfirmed",
         "category_create_unconfirmed_untold",
         {"R5 Dog", "R6 Hen", "R7 Cat"}},
    };
    for (const auto& c : cases) {
        for (const auto& [answer, reply, told, name, pullFails] :
             {std::tuple{"a 500", fake::FakeReply::appliedThen500(), kv::tr(c.unconfirmed).arg(500),
                         QString(c.names[0]), false},
              std::tuple{"a proxy's page", fake::FakeReply::appliedThenProxyPage(), kv::tr(c.untold),
                         QString(c.names[1]), false},
              std::tuple{"a 500, the pull after it failing", fake::FakeReply::appliedThen500(),
                         kv::tr(c.unconfirmed).arg(500), QString(c.names[2]), true}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + answer);
            PanelTab* tab = c.tab();
            ASSERT_TRUE(test::spinUntil([&] { return c.ready(tab); }));
            const auto backOffice = [&] {
                return QString::number(server.shop().collection(c.collection).size());
            };
            EXPECT_EQ(c.total(tab), backOffice()) << "the catalogue as the back office has it";

            server.scriptOnce("POST", c.path, reply);
            const QString shownBefore = c.total(tab);
            if (pullFails)
                server.scriptOnce("GET", "/api/v1/sync/catalog/pull",
                                  fake::FakeReply::error(500, "Server Error"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the editors closed
            QPointer<ui::EditorDialog> editor = c.open(name);
            ASSERT_NE(editor, nullptr);
            editor->saveButton()->click();
            ASSERT_TRUE(test::spinUntil([&] { return notice() == told; })) << notice().toStdString();

            if (pullFails) {
                ASSERT_TRUE(test::spinUntil([&] {
                    return c.area(tab)->contentMark() == ui::ContentMark::mayBeOutOfDate;
                })) << "the pull failed: the tab says it may be out of date";
                EXPECT_EQ(c.area(tab)->markText(), kv::tr("list_may_be_out_of_date"));
                EXPECT_EQ(c.total(tab), shownBefore) << "the catalogue as it was";
                tab->reload();  // the panel's refresh
            }
            EXPECT_TRUE(test::spinUntil([&] { return c.total(tab) == backOffice(); }))
                << c.total(tab).toStdString() << " shown, " << backOffice().toStdString()
                << " on the back office";
            tab->setSearchText(name.left(2));
            EXPECT_TRUE(test::spinUntil([&] { return c.showsMade(tab, name); }))
                << "the record made is listed";
            EXPECT_TRUE(test::spinUntil([&] { return c.area(tab)->contentMark() == ui::ContentMark::none; }));
            EXPECT_FALSE(freshness->mayBeOutOfDate());
            EXPECT_TRUE(editor && !editor->isFinished()) << "the editor stays for another save";
            editor->reject();
            ui::NoticeQueue::of(&window).clear();
            delete tab;
        }
    }
}

}  // namespace
