// The back office's catalogue tabs and editors over a real local database, with their writes sent to
// the fake back office on 127.0.0.1 (online) or to a closed port (offline, into the queue).
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

#include "../data/pos_repository_fixture.h"
#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/cached_product_image.h"
#include "core/ui/drop_down.h"
#include "core/ui/editor_dialog.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/pager.h"
#include "core/ui/queued_marks_view.h"
#include "core/ui/record_table_view.h"
#include "core/ui/text_field.h"
#include "core/ui/toggle.h"
#include "drawn_texts.h"
#include "features/catalog/backoffice/catalog_edits.h"
#include "features/catalog/backoffice/catalog_saves.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"
#include "features/catalog/backoffice/ui/category_edit_dialog.h"
#include "features/catalog/backoffice/ui/product_edit_dialog.h"
#include "features/catalog/data/catalog_copy.h"
#include "plain_settings.h"
#include "save_again_ways.h"
#include "till_screens.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Fixture shared by the tests here. The base class supplies the local database, the write queue
// and the fake server; SetUp turns its two repositories into `live`, which reaches that server,
// and `unreachable`, whose writes end in the queue or fail. Both work on the same local tables, so
// a test can save through one and read the result through the other.
class CatalogTabsTest : public test::PosRepositoryTest {
protected:
    // Where the editors answer. An editor still open when a test ends answers (a cancel) as the window
    // goes, after the test's own locals are gone: the answers are the fixture's, made before the window
    // and so gone after it.
    std::list<std::optional<ProductEditResult>> productAnswers;
    std::list<std::optional<CategoryEditResult>> categoryAnswers;
    QWidget window;
    // `live` hides a base member of the same name, which is still reachable as
    // test::PosRepositoryTest::live. The pointers are shared because tabs, editors and save
    // functions are handed the same repository.
    std::shared_ptr<PosRepositoryImpl> live, unreachable;
    std::shared_ptr<CatalogReads> reads;

    void SetUp() override {
        // The base must run first: it makes the repositories and the database that the lines below
        // take over.
        test::PosRepositoryTest::SetUp();
        // The locator is global to the process, so it is emptied before the plain settings go in.
        // Otherwise a registration left by an earlier test would still be there when the widgets
        // look up their settings.
        sl().reset();
        sl().registerSingleton<AppSettings>(test::plainAppSettings());
        // The base's own pointers are given up here. After SetUp a test reaches the repositories
        // through `live` and `unreachable`, not through `online` and `offline`.
        live = std::shared_ptr<PosRepositoryImpl>(std::move(online));
        unreachable = std::shared_ptr<PosRepositoryImpl>(std::move(offline));
        reads = std::make_shared<CatalogReads>(db);
        window.resize(1200, 760);
        window.show();
    }

    void TearDown() override {
        // The reads are closed while the window and its tabs still exist, since those are members
        // and go after TearDown. The locator is emptied next so that nothing registered here
        // reaches the next test.
        reads->close();
        sl().reset();
    }

    // The server's product as the fake back office keeps it.
    Json serverProduct(long long id) { return *server.shop().find("products", id); }

    // The server's product kept here as a save or a pull keeps it, read back as the tabs read it.
    Product storedFromServer(long long id) {
        // The server's record goes into the local tables first and is then read back through the
        // repository, so the product has passed through the same conversion as one a tab would
        // show. at(0) throws if the id was not stored.
        catalog_copy::upsertProduct(*db, serverProduct(id));
        return live->getProductsByIds({id}).at(0);
    }

    // A place for an editor's answer that lives as long as the window.
    std::optional<ProductEditResult>& productAnswer() { return productAnswers.emplace_back(); }
    // A std::list never moves its elements, so the reference returned here, and the pointer an
    // editor's callback keeps, stay valid when later answers are added. A vector could move them
    // when it grows.
    std::optional<CategoryEditResult>& categoryAnswer() { return categoryAnswers.emplace_back(); }

    // The editor on a stored product; its answer, once saved, lands in `answer` (a productAnswer()).
    ProductEditDialog* openEditor(const Product& product, std::optional<ProductEditResult>& answer) {
        // The callback captures the address of the slot by value, not the local reference, so it
        // can still be called after the test function has returned. A cancel arrives as an empty
        // optional and overwrites the slot.
        return ProductEditDialog::open(&window, product, {},
                                       [slot = &answer](std::optional<ProductEditResult> r) { *slot = r; });
    }
};

// The product editor's inputs by their names: a text field, a drop-down, a switch or a chip.
QWidget* input(ProductEditDialog* editor, const char* name) {
    // Searches the editor's whole widget tree by object name and returns null when no widget has
    // it. Both helpers below test for that.
    return editor->findChild<QWidget*>(QString::fromLatin1(name));
}

// Puts a value in through whichever kind of widget carries the name, with "on" and "off" standing
// for switches and chips. It returns void because ASSERT_NE needs that. A failed assertion leaves
// this helper but not the calling test, which goes on with its next line.
void setInput(ProductEditDialog* editor, const char* name, const QString& value) {
    QWidget* w = input(editor, name);
    ASSERT_NE(w, nullptr) << name;
    if (auto* list = qobject_cast<ui::DropDown*>(w)) {
        list->setValue(value);
    } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
        field->setText(value);
    } else if (auto* row = qobject_cast<ui::ToggleRow*>(w)) {
        // Clicks only when the state differs, so asking for "on" twice leaves the switch on
        // instead of flipping it back.
        if (row->isChecked() != (value == "on")) row->toggle()->click();
    } else if (auto* chip = qobject_cast<QAbstractButton*>(w)) {
        // "off" does nothing for a chip: a chip of a group is left by choosing another one. A
        // caller that wants it off must turn on its neighbour, as the round-trip test does with
        // priceModeTtc and type_variable.
        if (value == "on") chip->click();
    }
}

QString shownInput(ProductEditDialog* editor, const char* name) {
    QWidget* w = input(editor, name);
    if (!w) return QStringLiteral("<none>");
    if (auto* list = qobject_cast<ui::DropDown*>(w)) return list->value();
    if (auto* field = qobject_cast<QLineEdit*>(w)) return field->text();
    if (auto* row = qobject_cast<ui::ToggleRow*>(w)) return row->isChecked() ? "on" : "off";
    if (auto* chip = qobject_cast<QAbstractButton*>(w)) return chip->isChecked() ? "on" : "off";
    return {};
}

// Paging, counters and search over 131 products. The page and the counts arrive separately, so
// each step waits for the state it needs before the exact checks.
TEST_F(CatalogTabsTest, TheProductsTabShowsOnePageAndCountsTheWholeMatch) {
    // Ids run from 1001 to 1130 with SKUs T1 to T130. The number in the name is what the search
    // for "tea 1" matches further down.
    for (std::int64_t id = 1; id <= 130; ++id)
        storeProduct(1000 + id, Json{{"en", "Tea " + std::to_string(id)}}, "T" + std::to_string(id));
    // The one product with variants, and the only one whose name lacks "Tea". It makes the total
    // 131 and the second counter 1.
    storeProduct(2000, Json{{"en", "Coffee"}}, "COF", {20001, 20002});
    auto* tab = new ProductsTab(live, reads, &window);
    ASSERT_TRUE(test::spinUntil([&] { return tab->hasPage() && tab->countsReady(); }));
    EXPECT_EQ(tab->model().rowCount(), ProductsTab::kPageSize) << "never the whole catalogue in the table";
    EXPECT_EQ(tab->pager()->total(), 131);
    EXPECT_EQ(tab->counterText(0), "131");
    EXPECT_EQ(tab->counterText(1), "1");

    tab->pager()->nextButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return tab->pager()->offset() == ProductsTab::kPageSize; }));
    // T61 opens the second page, so a page holds 60 rows, and the order follows the order of
    // storing. Sorting by name would have put Coffee first and Tea 10 right after Tea 1.
    EXPECT_EQ(tab->model().record(0).sku, "T61");

    // A search's page comes before its count: the pager learns the whole count with the counters.
    tab->setSearchText(QStringLiteral("tea 1"));
    // The search matches part of a name: 1 for Tea 1, 10 for Tea 10 to 19 and 31 for Tea 100 to
    // 130, 42 in all. That fits on one page, so the row count below equals the total.
    ASSERT_TRUE(test::spinUntil([&] { return tab->pager()->total() == 42 && tab->counterText(0) == "42"; }))
        << "Tea 1, Tea 10 to 19, Tea 100 to 130";
    EXPECT_EQ(tab->model().rowCount(), 42);
    tab->setSearchText(QStringLiteral("tea"));
    ASSERT_TRUE(
        test::spinUntil([&] { return tab->pager()->total() == 130 && tab->counterText(0) == "130"; }));
    EXPECT_EQ(tab->model().rowCount(), ProductsTab::kPageSize);
    // The wider search fills more than one page again and must start at its first row, not at an
    // offset kept from the earlier paging.
    EXPECT_EQ(tab->pager()->offset(), 0);

    tab->setSearchText(QStringLiteral("coffee"));
    ASSERT_TRUE(test::spinUntil([&] { return tab->model().rowCount() == 1 && tab->counterText(0) == "1"; }));
    EXPECT_EQ(tab->counterText(1), "1") << "with variants";

    tab->setSearchText(QStringLiteral("nothing like it"));
    // A search without a match ends in the empty state. The inventory test below checks that a
    // failed read ends in a different one.
    ASSERT_TRUE(test::spinUntil([&] { return tab->area()->mode() == ui::LoadArea::Mode::empty; }));
}

// The save compares the edited values with the product as it was before, and the request carries
// the difference. One edit goes online and a second goes offline against the same starting
// product.
TEST_F(CatalogTabsTest, AnEditSendsOnlyWhatChangedAndTheRowFollows) {
    storeProduct(101, Json{{"en", "Tomatoes"}}, "00101");
    const Product before = live->getProductsByIds({101}).at(0);
    // A copy of the server's record before the save, kept to show that fields missing from the
    // request also stay as they were on the server.
    const Json serverBefore = serverProduct(101);
    // Fills the edit from the stored product, so every field the test leaves alone compares equal
    // and stays out of the request.
    ProductEditResult edit = productEditStart(before);
    edit.name = languageTextsOf("Cherry tomatoes", "", "");
    server.clearRequests();
    const ListOutcome outcome = test::await(saveProduct(live, before, edit));
    EXPECT_EQ(outcome.kind, ListOutcome::Kind::done);
    const auto puts = server.requestsTo("PUT", "/api/v1/catalog/products/101");
    ASSERT_EQ(puts.size(), 1u);
    // The body is compared whole, so one extra key fails the test. Sending unchanged fields could
    // overwrite values that someone else had changed in the back office since this copy was read.
    EXPECT_EQ(puts[0].json(), (Json{{"name", {{"en", "Cherry tomatoes"}}}})) << "no cost, flag or type keys";
    // The default Json() stands for a missing key on both sides, so a field the server never had
    // counts as unchanged too.
    for (const char* kept : {"cost_ht", "type", "is_active", "is_stockable", "tax_rate", "price"})
        EXPECT_EQ(serverProduct(101).value(kept, Json()), serverBefore.value(kept, Json())) << kept;
    EXPECT_EQ(productRow(101)->name, (Json{{"en", "Cherry tomatoes"}}));

    // Offline: queued (the orange notice), the local row patched at once.
    edit.name = languageTextsOf("Roma tomatoes", "", "");
    // Still compared with `before`, named Tomatoes, although the row here already says Cherry
    // tomatoes. The name differs from that starting point, so it alone goes into the queued
    // payload.
    const ListOutcome queued = test::await(saveProduct(unreachable, before, edit));
    EXPECT_EQ(queued.kind, ListOutcome::Kind::queued);
    EXPECT_EQ(productRow(101)->name, (Json{{"en", "Roma tomatoes"}}));
    ASSERT_EQ(queue->length(), 1u);
    EXPECT_EQ(queue->queue()[0].payload, (Json{{"name", {{"en", "Roma tomatoes"}}}}));
}

// Two offline edits of one product are kept as two queued writes, not merged. The open tab must
// follow the later one, and a queue loaded afresh must send them in order, because the last one
// sent decides the name on the server.
TEST_F(CatalogTabsTest, AnOfflineEditWithTheTabOpenShowsInTheRowAndItsWriteOutlivesARestart) {
    storeProduct(201, Json{{"en", "Lemons"}}, "00201");
    storeProduct(202, Json{{"en", "Limes"}}, "00202");
    auto* tab = new ProductsTab(live, reads, &window);
    ASSERT_TRUE(test::spinUntil([&] { return tab->hasPage() && tab->countsReady(); }));
    // Taken from the tab's own row, as a user would open it. Row 0 is Lemons, the first product
    // stored.
    const Product before = tab->model().record(0);
    ProductEditResult edit = productEditStart(before);
    edit.name = languageTextsOf("Yellow lemons", "", "");
    const ListOutcome first = test::await(saveProduct(unreachable, before, edit));
    EXPECT_EQ(first.kind, ListOutcome::Kind::queued) << "the orange notice";
    edit.name = languageTextsOf("Sicilian lemons", "", "");
    EXPECT_EQ(test::await(saveProduct(unreachable, before, edit)).kind, ListOutcome::Kind::queued);
    // The save has finished by now, but the tab reads its page again on its own time. The test
    // therefore waits for the name instead of checking it once.
    ASSERT_TRUE(test::spinUntil([&] {
        return tab->model().record(0).localizedName(QStringLiteral("en")) == "Sicilian lemons";
    })) << "the tab reads its page again after the write";
    EXPECT_EQ(tab->model().rowCount(), 2);

    // A restart: a new queue reads the file and holds both writes, in the order they were made.
    auto restarted = std::make_shared<OfflineQueueService>(test::PosRepositoryTest::live, clock);
    // The secret store and the catalogue routes are in place before load() and processQueue(), so
    // the new queue is equipped to read its stored writes and to send them.
    restarted->setSecretStore(secrets);
    addCatalogQueueRoutes(*restarted);
    restarted->load();
    ASSERT_EQ(restarted->length(), 2u);
    EXPECT_EQ(restarted->queue()[0].payload, (Json{{"name", {{"en", "Yellow lemons"}}}}));
    EXPECT_EQ(restarted->queue()[1].payload, (Json{{"name", {{"en", "Sicilian lemons"}}}}));
    // Both writes go out in one pass. Had they been sent in the reverse order, the server would
    // end with Yellow lemons.
    EXPECT_EQ(test::await(restarted->processQueue()), 2);
    EXPECT_EQ(serverProduct(201)["name"], (Json{{"en", "Sicilian lemons"}})) << "the later write last";
}

// Creation and deletion through both repositories. A queued delete takes the local row away at
// once, while a queued creation puts no row in the products table until the server has given it an
// id.
TEST_F(CatalogTabsTest, CreateAndDeleteOnlineAndOffline) {
    ProductEditResult created;
    created.sku = "NEW-1";
    created.name = languageTextsOf("Saffron", "", "");
    created.price = Money::fromDouble(12);
    // No earlier product is passed, which is what makes this save a creation instead of an edit.
    EXPECT_EQ(test::await(saveProduct(live, std::nullopt, created)).kind, ListOutcome::Kind::done);
    const auto rows = db->customSelect("SELECT remote_id FROM products WHERE sku = 'NEW-1'");
    ASSERT_EQ(rows.size(), 1u);
    // The id the server gave, read from the local row. Finding the same id in the server's shop
    // proves that the row was not stored under a number invented here.
    const auto id = rows[0].int64(0);
    EXPECT_NE(server.shop().find("products", id), nullptr);

    created.sku = "NEW-2";
    EXPECT_EQ(test::await(saveProduct(unreachable, std::nullopt, created)).kind, ListOutcome::Kind::queued);
    EXPECT_TRUE(db->customSelect("SELECT 1 FROM products WHERE sku = 'NEW-2'").empty())
        << "a product made offline reaches the till with its server id, at the next pull";

    // The product made online above is deleted offline: gone from the local table now, but on the
    // server until the replay below.
    EXPECT_EQ(test::await(deleteProduct(unreachable, id)).kind, ListOutcome::Kind::queued);
    EXPECT_FALSE(productRow(id).has_value());
    // The two queued writes are the creation of NEW-2 and the delete of NEW-1.
    EXPECT_EQ(replay(), 2) << "the create and the delete go at the next sync";
    EXPECT_EQ(server.shop().find("products", id), nullptr);

    storeProduct(102, Json{{"en", "Potatoes"}}, "00102");
    EXPECT_EQ(test::await(deleteProduct(live, 102)).kind, ListOutcome::Kind::done);
    EXPECT_FALSE(productRow(102).has_value());
    // An id the server does not know. The server did answer, so the outcome is a failure and not a
    // queued write, which would only be refused again later.
    const ListOutcome refused = test::await(deleteProduct(live, 987654));
    EXPECT_EQ(refused.kind, ListOutcome::Kind::failed);
}

// A new product or category the back office kept but answered with a 500, or with a success whose
// body does not read (a proxy's page), is not known to be made: the editor says the back office may
// have kept it and stays open as it was, and the list is read again at once. Save again sends the
// editor's one request id, which the back office answers with its first result: one record there
// and one row here, and the editor closes.
TEST_F(CatalogTabsTest, ANewRecordTheBackOfficeKeptButAnswered500IsMadeOnceWhenSavedAgain) {
    // Finds the open editor of a given type. The argument is a null pointer that serves to name
    // the type. Closed editors may still wait for deletion as children of the window, so those
    // deletions are carried out first; otherwise findChild could return the editor of the previous
    // round.
    const auto editorOf = [this]<class Editor>(Editor*) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChild<Editor*>();
    };
    // One entry per kind of record, holding all that differs between products and categories: how
    // to open and fill the editor, which notices to expect and how to recognise the record on the
    // server and in the local tables. The loop below is then the same for both.
    const struct {
        const char* name;
        QString path;
        const char* collection;
        // Opens the editor of a new record marked `n` (its list read again through the function
        // given) and fills it in.
        std::function<ui::EditorDialog*(std::function<void()> readAgain, const std::string& n)> open;
        const char* unconfirmed;
        const char* untold;
        const char* done;
        // Whether a record of the server is the one marked `n`.
        std::function<bool(const Json&, const std::string& n)> made;
        std::function<std::string(const std::string& n)> localRows;  // the rows kept here of it
    } cases[] = {
        {"product", "/api/v1/catalog/products", "products",
         [&](std::function<void()> readAgain, const std::string& n) -> ui::EditorDialog* {
             // The editor opens through the function that also does the saving, not through
             // ProductEditDialog::open. The save button thus runs the whole path: request, notice,
             // local row and closing.
             openProductEditor(&window, live, std::nullopt, std::move(readAgain));
             ProductEditDialog* editor = editorOf(static_cast<ProductEditDialog*>(nullptr));
             if (!editor) return nullptr;
             setInput(editor, "name_en", QString::fromStdString("Saffron " + n));
             setInput(editor, "sku", QString::fromStdString("IDEM-" + n));
             setInput(editor, "sellingTtc", "12");
             return editor;
         },
         "product_create_unconfirmed", "product_create_unconfirmed_untold", "product_created",
         [](const Json& p, const std::string& n) { return p.value("sku", Json()) == "IDEM-" + n; },
         [](const std::string& n) { return "SELECT 1 FROM products WHERE sku = 'IDEM-" + n + "'"; }},
        {"category", "/api/v1/catalog/categories", "categories",
         [&](std::function<void()> readAgain, const std::string& n) -> ui::EditorDialog* {
             openCategoryEditor(&window, live, std::nullopt, std::move(readAgain));
             CategoryEditDialog* editor = editorOf(static_cast<CategoryEditDialog*>(nullptr));
             if (!editor) return nullptr;
             editor->findChild<ui::TextField*>("nameEn")->setText(
                 QString::fromStdString("Saffron threads " + n));
             return editor;
         },
         "category_create_unconfirmed", "category_create_unconfirmed_untold", "category_created",
         [](const Json& c, const std::string& n) {
             // The name is an object of texts by language, so it is searched as dumped text
             // instead of being compared as one string.
             return c.value("name", Json()).dump().find("Saffron threads " + n) != std::string::npos;
         },
         [](const std::string& n) {
             return "SELECT 1 FROM categories WHERE name LIKE '%Saffron threads " + n + "%'";
         }},
    };
    // The text of the notice now showing, or an empty string when there is none. The waits below
    // rely on that empty value to tell that nothing has been said yet.
    const auto notice = [&] {
        const ui::Notice* n = ui::NoticeQueue::of(&window).current();
        return n ? n->text : QString();
    };
    int made = 0;
    for (const auto& c : cases) {
        for (const test::UntoldAnswer& answer : test::untoldAnswers()) {
            SCOPED_TRACE(std::string(c.name) + ", " + answer.name);
            // A fresh number for each round keeps its record apart from those of earlier rounds,
            // which stay on the server and in the local tables.
            const std::string n = std::to_string(++made);
            const auto madeOnServer = [&] {
                int found = 0;
                for (const Json& record : server.shop().collection(c.collection)) found += c.made(record, n);
                return found;
            };
            server.clearRequests();
            // Scripted after the old requests are cleared and before the click, so that the first
            // save meets the failing answer and the second one meets the server's normal
            // behaviour.
            test::failAfterMaking(server, c.path, answer.reply);
            int readings = 0;
            // The pointer turns null by itself when the dialog is deleted. The closing check
            // further down can therefore accept either a finished editor or one that is already
            // gone.
            QPointer<ui::EditorDialog> editor = c.open([&readings] { ++readings; }, n);
            ASSERT_NE(editor, nullptr);
            editor->saveButton()->click();

            ASSERT_TRUE(test::spinUntil([&] { return !notice().isEmpty(); }));
            // An answer that carries a status has it put into the text, here 500. An unreadable
            // success has no useful status to show and gets the other wording.
            EXPECT_EQ(notice(), answer.withStatus ? kv::tr(c.unconfirmed).arg(500) : kv::tr(c.untold));
            EXPECT_EQ(readings, 1) << "the list is read again from the back office at once";
            ASSERT_TRUE(editor) << "the editor stays for another save";
            EXPECT_FALSE(editor->isFinished());
            EXPECT_FALSE(editor->isBusy());
            EXPECT_EQ(madeOnServer(), 1) << "the back office kept it";
            EXPECT_TRUE(db->customSelect(c.localRows(n)).empty())
                << "nothing kept here of an unknown outcome";

            // The first notice is removed so that the one from the second save can become the
            // current one, which is the only one `notice` looks at.
            ui::NoticeQueue::of(&window).clear();
            editor->saveButton()->click();
            ASSERT_TRUE(test::spinUntil([&] { return notice() == kv::tr(c.done); }))
                << notice().toStdString();
            EXPECT_EQ(madeOnServer(), 1) << "made once";
            EXPECT_EQ(db->customSelect(c.localRows(n)).size(), 1u) << "kept here once, under its server id";
            EXPECT_TRUE(test::spinUntil([&] { return !editor || editor->isFinished(); }))
                << "a save kept closes the editor";
            // Both saves must have reached the server as POSTs. The key must be present as well as
            // equal, since two missing headers would also compare equal. It is what lets the
            // server recognise the second request as the first one repeated.
            const auto tries = server.requestsTo("POST", c.path);
            ASSERT_EQ(tries.size(), 2u);
            EXPECT_FALSE(tries[0].header("Idempotency-Key").isEmpty());
            EXPECT_EQ(tries[1].header("Idempotency-Key"), tries[0].header("Idempotency-Key"));
            EXPECT_EQ(readings, 1) << "a save kept reads nothing more from the back office";
            // Without this the next round's wait for any notice would end at once on this round's
            // text.
            ui::NoticeQueue::of(&window).clear();
        }
    }
}

// A new product or category the back office kept though it answered 500, or a success whose body
// does not read, a field then changed and saved again: what the first save sent goes again under its
// request id, so the back office holds one record as first sent, the tables the tabs show agree, and
// the notice names the record and says the change was not saved. With the back office out of reach
// (down, or its reply lost), the first values wait in the queue under the same id and are made once.
TEST_F(CatalogTabsTest, ANewRecordChangedAfterA500IsMadeAsFirstSentAndSaysTheChangeWasNotSaved) {
    const quint16 port = server.port();
    // The editors save through a client that gives a lost reply up.
    const std::shared_ptr<PosRepositoryImpl> saving = repositoryOver(std::make_shared<HttpClient>(
        HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kReplyLostTimeoutMs}));
    const auto editorOf = [this]<class Editor>(Editor*) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChild<Editor*>();
    };
    const auto notice = [&] {
        const ui::Notice* n = ui::NoticeQueue::of(&window).current();
        return n ? n->text : QString();
    };
    // As in the test above, what differs between the two kinds is kept in a table. `rename` is
    // separate from `open` because the change must be made in the same editor after its first save
    // has failed.
    const struct {
        const char* name;
        QString path;
        const char* collection;
        std::function<ui::EditorDialog*(const QString& name)> open;  // a new record of that name
        std::function<void(ui::EditorDialog*, const QString& name)> rename;
        const char* madeAs;
        QString shown;  // the record as the notice names it
        const char* table;
    } kinds[] = {
        {"product", "/api/v1/catalog/products", "products",
         [&](const QString& name) -> ui::EditorDialog* {
             openProductEditor(&window, saving, std::nullopt);
             ProductEditDialog* editor = editorOf(static_cast<ProductEditDialog*>(nullptr));
             if (!editor) return nullptr;
             setInput(editor, "name_en", name);
             // The SKU takes the last two characters of the name: "R5 Dog 03" gives "SKU-03". The
             // expected notice is built from the same two characters.
             setInput(editor, "sku", "SKU-" + name.right(2));
             setInput(editor, "sellingTtc", "12");
             return editor;
         },
         [](ui::EditorDialog* editor, const QString& name) {
             setInput(static_cast<ProductEditDialog*>(editor), "name_en", name);
         },
         "product_made_as_first_sent", "%1 (SKU-%2)", "products"},
        {"category", "/api/v1/catalog/categories", "categories",
         [&](const QString& name) -> ui::EditorDialog* {
             openCategoryEditor(&window, saving, std::nullopt);
             CategoryEditDialog* editor = editorOf(static_cast<CategoryEditDialog*>(nullptr));
             if (!editor) return nullptr;
             editor->findChild<ui::TextField*>("nameEn")->setText(name);
             return editor;
         },
         [](ui::EditorDialog* editor, const QString& name) {
             editor->findChild<ui::TextField*>("nameEn")->setText(name);
         },
         "category_made_as_first_sent", "%1", "categories"},
    };
    int made = 0;
    for (const auto& k : kinds) {
        for (const test::UntoldAnswer& answer : test::untoldAnswers()) {
            // Every kind is tried with each uncertain first answer and each way the second save
            // can go. The ways are built again for each answer.
            for (const test::SaveAgainWay& way : test::saveAgainWays(server, port, k.path)) {
                SCOPED_TRACE(std::string(k.name) + ", " + answer.name + ", " + way.name);
                // Padded to two digits, so the first round is "R5 Dog 01". The fixed width is what
                // makes right(2) give the whole number.
                const QString first = QStringLiteral("R5 Dog %1").arg(++made, 2, 10, QLatin1Char('0'));
                const QString changed = first + " Changed";
                // Looks for the name with its closing quote in the dumped JSON. Without the quote
                // "R5 Dog 01" would also be found inside "R5 Dog 01 Changed", and the two counts
                // could not be told apart.
                const auto onServer = [&](const QString& name) {
                    int found = 0;
                    for (const Json& r : server.shop().collection(k.collection))
                        found += r.value("name", Json()).dump().find(name.toStdString() + "\"") !=
                                 std::string::npos;
                    return found;
                };
                // The same whole-name match in the local table: the quotes on both sides belong to
                // the stored JSON text, so the changed name does not count as the first one.
                const auto storedHere = [&](const QString& name) {
                    return db
                        ->customSelect(std::string("SELECT 1 FROM ") + k.table + " WHERE name LIKE ?",
                                       {db::SqlValue("%\"" + name.toStdString() + "\"%")})
                        .size();
                };
                server.clearRequests();
                test::failAfterMaking(server, k.path, answer.reply);
                QPointer<ui::EditorDialog> editor = k.open(first);
                ASSERT_NE(editor, nullptr);
                editor->saveButton()->click();
                ASSERT_TRUE(test::spinUntil([&] { return !notice().isEmpty(); }));
                // Takes away the notice about the uncertain first save. The wait after the second
                // save needs the new notice to be the current one.
                ui::NoticeQueue::of(&window).clear();

                k.rename(editor, changed);
                // The connection is cut after the change and before the second save, so the first
                // request has reached the server while the repeat meets the way being tried.
                way.cut();
                editor->saveButton()->click();
                // For a product this gives "R5 Dog 01 (SKU-01)". A category's pattern has just %1,
                // so the second argument goes unused.
                const QString named = QString(k.shown).arg(first, first.right(2));
                const QString told = way.online() ? kv::tr(k.madeAs).arg(named)
                                                  : kv::tr("create_queued_as_first_sent").arg(named);
                ASSERT_TRUE(test::spinUntil([&] { return notice() == told; })) << notice().toStdString();
                EXPECT_TRUE(test::spinUntil([&] { return !editor || editor->isFinished(); }))
                    << "the editor closes";
                if (!way.online()) {
                    ASSERT_EQ(queue->length(), 1u);
                    EXPECT_NE(queue->queue()[0].payload.dump().find(first.toStdString()), std::string::npos);
                    // The first name is the beginning of the changed one, so finding it above is
                    // not enough. This second look proves that the payload does not carry the
                    // change.
                    EXPECT_EQ(queue->queue()[0].payload.dump().find(changed.toStdString()),
                              std::string::npos);
                    // The server must be reachable again before the queue is replayed. The replay
                    // sends one write and leaves nothing parked, so the server accepted the repeat
                    // as the request it already knew.
                    way.back();
                    EXPECT_EQ(replay(), 1);
                    EXPECT_TRUE(queue->parked().empty()) << "sent again as it was first sent, never refused";
                }
                // The requests seen on this path must share one request id and one body. The
                // changed name under the old id would be a different request, which the server
                // could not treat as a repeat.
                test::expectOneRequestIdOneBody(server, k.path);
                EXPECT_EQ(onServer(first), 1) << "made once, as first sent";
                EXPECT_EQ(onServer(changed), 0);
                EXPECT_EQ(storedHere(first), 1u) << "the tables the tabs show agree";
                EXPECT_EQ(storedHere(changed), 0u);
                ui::NoticeQueue::of(&window).clear();
            }
        }
    }
}

// Drinks and its child Juices are made online, then Drinks is opened, renamed and deleted. The
// parent list must leave out both the category itself and what lies under it, since choosing
// either would close a loop in the tree.
TEST_F(CatalogTabsTest, CategoriesAreEditedByWhatChangedAndNeverUnderThemselves) {
    // The second value is the parent: none for Drinks, and the id of Drinks for Juices below.
    CategoryEditResult made{languageTextsOf("Drinks", "", ""), std::nullopt, true, std::nullopt};
    EXPECT_EQ(test::await(saveCategory(live, std::nullopt, made)).kind, ListOutcome::Kind::done);
    const auto rows = db->customSelect("SELECT remote_id FROM categories WHERE name LIKE '%Drinks%'");
    ASSERT_EQ(rows.size(), 1u);
    const auto id = rows[0].int64(0);
    CategoryEditResult child{languageTextsOf("Juices", "", ""), id, true, std::nullopt};
    EXPECT_EQ(test::await(saveCategory(live, std::nullopt, child)).kind, ListOutcome::Kind::done);

    std::vector<Category> all;
    // Nothing is waited for between this call and the loop below, so the test depends on the watch
    // giving the current list during the call itself.
    Subscription watch = live->watchCategories([&](const std::vector<Category>& c) { all = c; });
    Category drinks;
    for (const Category& c : all) {
        if (c.id == id) drinks = c;
    }
    auto& answer = categoryAnswer();
    auto* dialog = CategoryEditDialog::open(&window, drinks, all, [slot = &answer](auto r) { *slot = r; });
    QStringList offered;
    for (int i = 0; i < dialog->parentChoice()->count(); ++i) offered << dialog->parentChoice()->itemText(i);
    EXPECT_FALSE(offered.contains("Drinks"));
    EXPECT_FALSE(offered.contains("Juices")) << "its own child would make a loop";
    // Saved without touching a field, so the answer holds what the dialog makes of an unchanged
    // category. The rename is then made on that answer, and any value the dialog had altered on
    // its own would appear in the request.
    EXPECT_TRUE(dialog->save());
    ASSERT_TRUE(answer.has_value());

    server.clearRequests();
    answer->name = languageTextsOf("Beverages", "", "");
    EXPECT_EQ(test::await(saveCategory(live, drinks, *answer)).kind, ListOutcome::Kind::done);
    const auto puts = server.requestsTo("PUT", "/api/v1/catalog/categories/" + QString::number(id));
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].json(), (Json{{"name", {{"en", "Beverages"}}}})) << "no is_active the user never set";

    EXPECT_EQ(test::await(deleteCategory(unreachable, id)).kind, ListOutcome::Kind::queued);
    EXPECT_TRUE(db->customSelect("SELECT 1 FROM categories WHERE remote_id = ?", {db::SqlValue(id)}).empty());
}

// Adjusts one variant and checks its sibling. The figures are read from the server's record and
// not from the local tables, because the adjustment is made there.
TEST_F(CatalogTabsTest, AVariantAdjustmentChangesThatVariantOnly) {
    // Reads the server's record anew at each call. A variant without a stock figure counts as 0,
    // while an unknown variant gives -1, which cannot be mistaken for an empty stock.
    const auto stockOf = [&](long long product, long long variant) {
        const Json record = serverProduct(product);
        for (const Json& v : record.at("variants"))
            if (v.value("id", Json()) == Json(variant)) return v.value("stock_quantity", 0.0);
        return -1.0;
    };
    const Json variants = serverProduct(501).at("variants");
    // A second variant is needed to show that the adjustment stays with the first.
    ASSERT_GE(variants.size(), 2u);
    const long long first = variants[0].at("id").get<long long>(),
                    second = variants[1].at("id").get<long long>();
    const double small = stockOf(501, first), large = stockOf(501, second);
    // The call returns the stock after the change, not the amount added.
    EXPECT_EQ(test::await(adjustStock(live, 501, first, QStringLiteral("add"), 4)), small + 4);
    EXPECT_EQ(stockOf(501, first), small + 4);
    EXPECT_EQ(stockOf(501, second), large) << "the other variant keeps its stock";
    // With the back office out of reach the call throws instead of going into the queue, unlike
    // saves and deletes.
    EXPECT_ANY_THROW(test::await(adjustStock(unreachable, 501, 1, QStringLiteral("set"), 1)))
        << "no offline path";
    // The typed quantity becomes a number or nothing. "0" is a real quantity and must stay apart
    // from an empty field, while "1.2.3" is refused whole instead of being read as 1.2.
    EXPECT_EQ(adjustmentQuantity("2.6"), 2.6);
    EXPECT_EQ(adjustmentQuantity("0"), 0.0);
    EXPECT_EQ(adjustmentQuantity(""), std::nullopt);
    EXPECT_EQ(adjustmentQuantity("1.2.3"), std::nullopt);
}

// The inventory has a row per variant, or one for a product without variants: two for Shirt and
// one for Soap make 3. The second half gives a tab reads that are already closed, to see how it
// shows a failure.
TEST_F(CatalogTabsTest, TheInventoryTabReadsOnceAndAFailedReadIsNotNoData) {
    storeProduct(3000, Json{{"en", "Shirt"}}, "SH", {30001, 30002});
    storeProduct(3001, Json{{"en", "Soap"}}, "SP");
    auto* tab = new InventoryTab(live, reads, &window);
    ASSERT_TRUE(test::spinUntil([&] { return tab->isLoaded() && tab->hasFigures(); }));
    EXPECT_EQ(tab->model().rowCount(), 3);
    EXPECT_EQ(tab->counterText(0), "3");
    EXPECT_EQ(tab->pager()->total(), 3);
    bool shown = false;
    // Connected before the filter is set, so that the signal cannot be missed. Waiting for the row
    // count alone would not show that the counters are up to date as well.
    QObject::connect(tab, &InventoryTab::figuresShown, [&] { shown = true; });
    tab->setFilter(InventoryFilter::low);
    ASSERT_TRUE(test::spinUntil([&] { return shown; }));
    EXPECT_EQ(tab->model().rowCount(), 2) << "both variants hold 2";
    EXPECT_EQ(tab->counterText(2), "0");

    // A separate reads object over the same database. Closing the fixture's own would also break
    // the first tab.
    auto closed = std::make_shared<CatalogReads>(db);
    closed->close();
    auto* broken = new InventoryTab(live, closed, &window);
    // Waits for loading to end in whatever state it may, then checks which one it was. A failure
    // thus shows the wrong state instead of a plain time-out.
    ASSERT_TRUE(test::spinUntil([&] { return broken->area()->mode() != ui::LoadArea::Mode::loading; }));
    EXPECT_EQ(broken->area()->mode(), ui::LoadArea::Mode::problem);
    EXPECT_FALSE(broken->isLoaded());
}

// Each price is held with and without tax, and changing one side recalculates the other. When the
// rate changes, a selling price keeps its side with tax and a cost keeps its side without tax. The
// numbers below follow both rules.
TEST_F(CatalogTabsTest, TheProductEditorKeepsPricePairsInStepAndAnUnknownRate) {
    Product product;
    product.id = 7;
    product.name = Json{{"en", "Milk"}};
    product.sku = "MILK";
    product.price = 10;
    product.taxRate = 5.5;
    auto* editor = ProductEditDialog::open(&window, product, {}, {});
    // The rate 5.5 must survive as it is: replacing it with a usual one would change the product's
    // tax by merely opening the editor.
    EXPECT_EQ(editor->result().taxRate, 5.5) << "kept as its own choice, never 20";
    EXPECT_EQ(editor->tabTitles().size(), 3);

    editor->setTaxRate(20);
    auto* ttc = editor->findChild<QLineEdit*>("sellingTtc");
    auto* ht = editor->findChild<QLineEdit*>("sellingHt");
    auto* costHt = editor->findChild<QLineEdit*>("costHt");
    auto* costTtc = editor->findChild<QLineEdit*>("costTtc");
    // The price of 10 includes tax: 10 / 1.20 = 8.333, shown as 8.33.
    EXPECT_EQ(ht->text(), "8.33");
    ttc->clear();
    // Typed key by key, because the rule on decimals concerns what a user can enter. The final 5
    // is dropped, not rounded, and 12.34 / 1.20 = 10.283 gives 10.28 in the other field.
    QTest::keyClicks(ttc, "12.345");
    EXPECT_EQ(ttc->text(), "12.34") << "a third decimal is ignored";
    EXPECT_EQ(ht->text(), "10.28");
    costHt->clear();
    QTest::keyClicks(costHt, "5");
    EXPECT_EQ(costTtc->text(), "6.00");
    // From 20 to 10 percent: the cost stays 5 without tax, so 5 x 1.10 = 5.50, and the selling
    // price stays 12.34 with tax, so 12.34 / 1.10 = 11.218, shown as 11.22.
    editor->setTaxRate(10);
    EXPECT_EQ(costTtc->text(), "5.50");
    EXPECT_EQ(ht->text(), "11.22");
    // The warning compares amounts without tax: a cost of 20 against a selling price of 11.22.
    costHt->setText("20");
    EXPECT_TRUE(editor->showsBelowCostWarning());

    // A variable product has one tab more, for its variants. Changing to a service takes the tab
    // away again and also makes the result not stockable.
    editor->setType(QStringLiteral("variable"));
    EXPECT_EQ(editor->tabTitles().size(), 4);
    editor->setType(QStringLiteral("service"));
    EXPECT_EQ(editor->tabTitles().size(), 3);
    EXPECT_FALSE(editor->result().isStockable);

    editor->findChild<QLineEdit*>("sku")->clear();
    EXPECT_FALSE(editor->save()) << "the SKU is required";
}

// At a small and a common till size, in every language, each product type chip of the editor writes
// its whole name (its picture and its words) on one line inside the chip, and the chip shows whole.
TEST_F(CatalogTabsTest, TheProductTypeChipsWriteTheirNamesWhole) {
    test::InterfaceLanguage language;
    Product product;
    product.id = 7;
    product.name = Json{{"en", "Milk"}};
    product.sku = "MILK";
    for (const test::TillScreen& c : test::tillScreens()) {
        SCOPED_TRACE(c.name());
        language.set(c.language);
        // A new top-level widget for each size and language, so every editor is built in the
        // language just set and laid out at that size from the start.
        QWidget screen;
        ASSERT_TRUE(test::showAt(screen, c.size));
        auto* editor = ProductEditDialog::open(&screen, product, {}, {});
        // Lets the pending layout and show events run. The geometry read below would otherwise be
        // that of widgets not yet placed.
        QCoreApplication::processEvents();
        for (const char* name : {"type_standard", "type_variable", "type_service", "type_bundle"}) {
            auto* chip = editor->findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_NE(chip, nullptr) << name;
            // The visible region leaves out what parent widgets clip. If its bounds equal the
            // chip's own rectangle, no edge of the chip is cut off.
            EXPECT_EQ(chip->visibleRegion().boundingRect(), chip->rect()) << name << " is cut";
            // The texts actually drawn, with their boxes. The chip's text() alone would not reveal
            // a name that was shortened or wrapped while painting.
            const std::vector<test::DrawnText> runs = test::DrawnTexts::of(*chip);
            ASSERT_FALSE(runs.empty()) << name;
            QString written;
            for (const test::DrawnText& run : runs) {
                written += run.text;
                EXPECT_TRUE(QRectF(chip->rect()).contains(run.box))
                    << run.text.toStdString() << " of " << name << " runs out of its chip";
                // On the line of the first run, not on one under it.
                EXPECT_LT(std::abs(run.box.center().y() - runs.front().box.center().y()),
                          std::min(run.box.height(), runs.front().box.height()) / 2)
                    << run.text.toStdString() << " of " << name << " is on a line of its own";
            }
            // Spaces are left out on both sides because a name can be drawn in several runs, and
            // the gaps between them need not appear as characters. A shortened name would still
            // differ.
            EXPECT_EQ(written.remove(QLatin1Char(' ')), QString(chip->text()).remove(QLatin1Char(' ')))
                << name;
        }
        // Closes the editor while its parent still exists, since `screen` is destroyed at the end
        // of this round.
        editor->reject();
    }
}

// A product whose picture is the path of a real, readable image on this machine. The preview must
// not display it, because a stored picture value comes from the back office's data and is not a
// file the user chose here.
TEST_F(CatalogTabsTest, AStoredPictureIsNeverReadAsALocalFile) {
    Product product;
    product.id = 8;
    product.name = Json{{"en", "Bread"}};
    product.sku = "BRD";
    const QString file = QDir(home.path()).filePath("secret.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The file must really exist. If saving had failed, the preview would show no picture for want
    // of a file and the check below would prove nothing.
    ASSERT_TRUE(image.save(file));
    product.image = file;
    auto* editor = ProductEditDialog::open(&window, product, {}, {});
    auto* preview = editor->findChild<ui::CachedProductImage*>("picturePreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview->view(), ui::CachedProductImage::View::picture);
    editor->removePicture();
    EXPECT_EQ(editor->result().imagePath, std::nullopt);
}

// Every value the editor takes is saved under the back office's product keys and shown again on the
// next edit: online (from the server's reply) and offline (from the patched row), and the price mode
// and type as well.
TEST_F(CatalogTabsTest, EveryEditorInputComesBackOnTheNextEditOnlineAndOffline) {
    // One input of the editor with its two rounds. The typed text, the value sent and the text
    // shown later are kept apart because they can differ in form: "4.50" is sent as the number 4.5
    // and shown as "4.50".
    struct Input {
        const char* widget;
        const char* key;
        QString typed[2];  // online, then offline
        Json sent[2];
        QString shown[2];  // what the next edit shows
    };
    // The two rounds use different values in each entry, so the offline round cannot pass on what
    // the online round left behind. The PLU code stays text, which keeps its leading zeros, while
    // stock levels and cost go as numbers.
    const Input inputs[] = {
        {"brand", "brand", {"Atlas", "Aicha"}, {"Atlas", "Aicha"}, {"Atlas", "Aicha"}},
        {"pluCode", "plu_code", {"00042", "00043"}, {"00042", "00043"}, {"00042", "00043"}},
        {"barcodeFormat", "barcode_format", {"code128", "ean13"}, {"code128", "ean13"}, {"code128", "ean13"}},
        {"saleUnit", "sale_unit", {"kg", "g"}, {"kg", "g"}, {"kg", "g"}},
        {"purchaseUnit", "purchase_unit", {"box", "pack"}, {"box", "pack"}, {"box", "pack"}},
        {"minStock", "min_stock", {"3", "2.5"}, {3.0, 2.5}, {"3", "2.5"}},
        {"maxStock", "max_stock", {"40", "60"}, {40.0, 60.0}, {"40", "60"}},
        {"reorderPoint", "reorder_point", {"6", "4"}, {6.0, 4.0}, {"6", "4"}},
        {"reorderQty", "reorder_qty", {"24", "12"}, {24.0, 12.0}, {"24", "12"}},
        {"costHt", "cost_ht", {"4.50", "3.20"}, {4.5, 3.2}, {"4.50", "3.20"}},
        {"active", "is_active", {"off", "on"}, {false, true}, {"off", "on"}},
        {"forSale", "is_for_sale", {"off", "on"}, {false, true}, {"off", "on"}},
        {"rawMaterial", "is_raw_material", {"on", "off"}, {true, false}, {"on", "off"}},
        {"soldInPos", "is_sold_in_pos", {"off", "on"}, {false, true}, {"off", "on"}},
        {"soldOnWeb", "is_sold_on_web", {"on", "off"}, {true, false}, {"on", "off"}},
        {"invoiceable", "is_invoiceable", {"off", "on"}, {false, true}, {"off", "on"}},
        {"priceModeHt", "price_mode", {"on", "off"}, {"ht", "ttc"}, {"on", "off"}},
        {"type_bundle", "type", {"on", "off"}, {"bundle", "variable"}, {"on", "off"}},
    };
    Product product = storedFromServer(604);
    // The rounds build on each other: the product read back after the online save is what the
    // offline editor opens on and what its save is compared with.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "online" : "offline");
        auto& answer = productAnswer();
        ProductEditDialog* editor = openEditor(product, answer);
        for (const Input& i : inputs) setInput(editor, i.widget, i.typed[round]);
        // Going back to prices with tax and leaving the bundle type both need another chip turned
        // on, since "off" does nothing to a chip. That is why the table expects "ttc" and
        // "variable" here.
        if (round == 1) {
            setInput(editor, "priceModeTtc", "on");
            setInput(editor, "type_variable", "on");
        }
        ASSERT_TRUE(editor->save());
        ASSERT_TRUE(answer.has_value());
        server.clearRequests();
        const ListOutcome outcome =
            test::await(saveProduct(round == 0 ? live : unreachable, product, *answer));
        ASSERT_EQ(outcome.kind, round == 0 ? ListOutcome::Kind::done : ListOutcome::Kind::queued);
        // The offline save has not reached the server yet. It is replayed first, so that the same
        // check of the server's record serves both rounds.
        if (round == 1) {
            EXPECT_EQ(replay(), 1);
        }
        for (const Input& i : inputs) {
            EXPECT_EQ(serverProduct(604).value(i.key, Json()), i.sent[round]) << i.key;
        }

        // The next edit starts from what is kept here.
        product = live->getProductsByIds({604}).at(0);
        auto& again = productAnswer();
        ProductEditDialog* next = openEditor(product, again);
        for (const Input& i : inputs) {
            EXPECT_EQ(shownInput(next, i.widget), i.shown[round]) << i.widget;
        }
        // Nothing was changed in this editor. It is closed so that the next round starts with a
        // new one.
        next->reject();
    }
}

// An empty cost field means that no cost was given, not a cost of zero. The stored cost must be
// shown when the editor opens and must survive a save made with the field empty.
TEST_F(CatalogTabsTest, TheEditorShowsTheStoredCostAndNeverSendsAnEmptyOneOverIt) {
    (*server.shop().edit("products", 604))["cost_ht"] = 14.0;  // rice: 15.00 with 10 % tax
    const Product rice = storedFromServer(604);
    auto& answer = productAnswer();
    ProductEditDialog* editor = openEditor(rice, answer);
    EXPECT_EQ(editor->findChild<QLineEdit*>("costHt")->text(), "14.00");
    // 14.00 x 1.10 = 15.40.
    EXPECT_EQ(editor->findChild<QLineEdit*>("costTtc")->text(), "15.40");
    // The selling price of 15.00 with tax is 13.64 without it, and 13.64 - 14.00 = -0.36. The
    // narrow tolerance shows that the margin uses the rounded 13.64, as the exact quotient would
    // give about -0.364.
    EXPECT_NEAR(editor->margins().gross, -0.36, 1e-9) << "the margins are those of the stored cost";
    EXPECT_TRUE(editor->showsBelowCostWarning()) << "13.64 excluding tax is below the cost of 14";

    // A cost field left empty sends no cost: the stored one stays.
    editor->findChild<QLineEdit*>("costHt")->clear();
    editor->findChild<QLineEdit*>("name_en")->setText("Long grain rice");
    ASSERT_TRUE(editor->save());
    server.clearRequests();
    EXPECT_EQ(test::await(saveProduct(live, rice, *answer)).kind, ListOutcome::Kind::done);
    const auto puts = server.requestsTo("PUT", "/api/v1/catalog/products/604");
    ASSERT_EQ(puts.size(), 1u);
    // The key must be absent altogether. Sending it as null or 0 would replace the cost the server
    // holds.
    EXPECT_FALSE(puts[0].json().contains("cost_ht"));
    EXPECT_FALSE(puts[0].json().contains("cost_ttc"));
    EXPECT_EQ(serverProduct(604)["cost_ht"], 14.0);
}

// Removing a stored picture has to be sent as a change of its own. The server ends with an
// explicit null, and the product read back here has no picture value.
TEST_F(CatalogTabsTest, AStoredPictureRemovedInTheEditorIsRemovedOnTheServer) {
    (*server.shop().edit("products", 604))["image"] = "products/rice.png";
    const Product rice = storedFromServer(604);
    ASSERT_EQ(rice.image, "products/rice.png");
    auto& answer = productAnswer();
    ProductEditDialog* editor = openEditor(rice, answer);
    editor->removePicture();
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(test::await(saveProduct(live, rice, *answer)).kind, ListOutcome::Kind::done);
    EXPECT_TRUE(serverProduct(604)["image"].is_null());
    EXPECT_EQ(live->getProductsByIds({604}).at(0).image, std::nullopt);
}

// The product gets its variants from the server, and the type is set to variable so that the tab
// listing them exists.
TEST_F(CatalogTabsTest, TheVariantsOfAProductAreShownButNotOfferedForDeletion) {
    const Product oil = storedFromServer(501);
    ASSERT_FALSE(oil.variants.empty());
    auto& answer = productAnswer();
    ProductEditDialog* editor = openEditor(oil, answer);
    editor->setType(QStringLiteral("variable"));
    QWidget* page = editor->tabs()->widget(2);
    // Confirms that the page taken by position really is the variants tab, so that the buttons are
    // not counted on another page.
    ASSERT_EQ(editor->tabTitles().at(2), kv::tr("tab_variants"));
    EXPECT_EQ(page->findChildren<QAbstractButton*>().size(), 1u)
        << "only Add Variant: a deletion is not saved";
}

TEST_F(CatalogTabsTest, TheStatusColumnShowsEachProductsOwnState) {
    (*server.shop().edit("products", 604))["is_active"] = false;
    storedFromServer(604);
    storedFromServer(603);
    auto* tab = new ProductsTab(live, reads, &window);
    ASSERT_TRUE(test::spinUntil([&] { return tab->hasPage() && tab->model().rowCount() == 2; }));
    // Keyed by SKU so that the check does not depend on which of the two products is listed first.
    // Column 6 is the status.
    std::map<QString, QString> shown;
    for (int row = 0; row < 2; ++row)
        shown[tab->model().record(row).sku] = tab->model().index(row, 6).data().toString();
    EXPECT_EQ(shown["GR-RICE"], kv::tr("label_inactive"));
    EXPECT_EQ(shown["GR-COUSCOUS-1KG"], kv::tr("toggle_active"));
}

// Once the back office has taken an adjustment, the stock kept here follows at once: the selling
// screen's product watch and the inventory show the new figure without waiting for a pull.
TEST_F(CatalogTabsTest, AnAcceptedAdjustmentShowsAtOnceInTheInventoryAndTheSellingScreen) {
    // Stored from the server first, so both sides start from the same stock and a difference of 3
    // means the same in each place.
    const Product water = storedFromServer(501);
    ASSERT_GE(water.variants.size(), 2u);
    const ProductVariant small = water.variants[0];
    std::optional<double> watched;
    Subscription watch = live->watchProducts({}, [&](const ProductPage& page) {
        for (const Product& p : page.products) {
            if (p.id == 501) watched = p.variants[0].stockQuantity;
        }
    });
    // The watch must have delivered the starting figure before the adjustment, so that the later
    // change is known to be a new delivery.
    ASSERT_TRUE(test::spinUntil([&] { return watched == small.stockQuantity; }));
    auto* tab = new InventoryTab(live, reads, &window);
    ASSERT_TRUE(test::spinUntil([&] { return tab->isLoaded() && tab->hasFigures(); }));

    EXPECT_EQ(test::await(adjustStock(live, 501, small.id, QStringLiteral("remove"), 3)),
              small.stockQuantity - 3);
    // Checked without waiting: the local row is already changed when the adjustment returns. The
    // watch on the next line may arrive a little later, so that one is waited for.
    EXPECT_EQ(variantRows(501).at(0).stockQuantity, small.stockQuantity - 3);
    EXPECT_TRUE(test::spinUntil([&] { return watched == small.stockQuantity - 3; })) << "the selling screen";
    tab->reload();
    // The row count is tested first, because asking for record 0 while the table is still empty
    // would be out of range.
    ASSERT_TRUE(test::spinUntil([&] {
        return tab->model().rowCount() > 0 && tab->model().record(0).stock == small.stockQuantity - 3;
    })) << "the inventory";

    // A refused adjustment changes nothing here.
    EXPECT_ANY_THROW(test::await(adjustStock(live, 501, 987654, QStringLiteral("set"), 1)));
    EXPECT_EQ(variantRows(501).at(0).stockQuantity, small.stockQuantity - 3);
}

// "Low" is the product's own minimum where it has one, in the table, its MIN STOCK column and the
// low-stock filter.
TEST_F(CatalogTabsTest, TheInventoryMarksLowStockByEachProductsOwnMinimum) {
    (*server.shop().edit("products", 501))["min_stock"] = 80.0;  // water: variants of 96, 72 and 20
    storedFromServer(501);
    auto* tab = new InventoryTab(live, reads, &window);
    ASSERT_TRUE(test::spinUntil([&] { return tab->isLoaded() && tab->hasFigures(); }));
    ASSERT_EQ(tab->model().rowCount(), 3);
    // Column 4 is the minimum and column 5 the mark, one row per variant. The minimum belongs to
    // the product, so its 80 applies to all three variants.
    EXPECT_EQ(tab->model().index(0, 4).data().toString(), "80");
    EXPECT_EQ(tab->model().index(0, 5).data().toString(), "OK") << "96 is above 80";
    EXPECT_EQ(tab->model().index(1, 5).data().toString(), "LOW") << "72 is below 80";
    EXPECT_EQ(tab->model().index(2, 5).data().toString(), "LOW");
    // The counter follows the same minimum as the rows: 72 and 20 are below 80, and 96 is not.
    EXPECT_EQ(tab->counterText(1), "2");
}

}  // namespace

// A product edited while the back office is down is marked on its row as waiting until the back
// office has it; one the back office refuses says why.
TEST_F(CatalogTabsTest, AnOfflineEditIsMarkedOnItsRowUntilTheBackOfficeHasIt) {
    storeProduct(101, Json{{"en", "Tomatoes"}}, "00101");
    storeProduct(102, Json{{"en", "Potatoes"}}, "00102");
    // This tab is also given the queue, which is where the waiting and refused marks come from.
    auto* tab = new ProductsTab(live, reads, &window, queue);
    ASSERT_TRUE(test::spinUntil([&] { return tab->hasPage() && tab->countsReady(); }));
    // The status column says what waits.
    const auto statusOf = [&](int row) { return tab->model().index(row, 6).data().toString(); };
    EXPECT_EQ(statusOf(0), kv::tr("toggle_active"));

    // Both edits below start from this copy, so the second one still sends a price although the
    // first has already changed it on the server.
    const Product tomatoes = tab->model().record(0);
    ProductEditResult edit = productEditStart(tomatoes);
    edit.price = Money::fromDouble(7.75);
    EXPECT_EQ(test::await(saveProduct(unreachable, tomatoes, edit)).kind, ListOutcome::Kind::queued);
    ASSERT_TRUE(test::spinUntil([&] { return statusOf(0) == "WAITING"; }));
    EXPECT_EQ(tab->model().index(0, 6).data(Qt::ToolTipRole).toString(),
              "Saved offline — waiting to be sent to the back office");
    EXPECT_EQ(statusOf(1), kv::tr("toggle_active")) << "nothing waits for Potatoes";

    // Once the write has left the queue the mark must go by itself: nothing in the test reloads
    // the tab.
    EXPECT_EQ(replay(), 1);
    ASSERT_TRUE(test::spinUntil([&] { return statusOf(0) == kv::tr("toggle_active"); }));
    EXPECT_EQ(serverProduct(101)["price"], 7.75);

    // Refused once the back office is back: red, with its words, and the way to discard it.
    edit.price = Money::fromDouble(8.25);
    EXPECT_EQ(test::await(saveProduct(unreachable, tomatoes, edit)).kind, ListOutcome::Kind::queued);
    // Answers the next PUT of this product and no later one. It must be in place before the
    // replay, or the edit would simply be accepted.
    server.scriptOnce("PUT", "/api/v1/catalog/products/101",
                      FakeReply::json(Json{{"message", "The given data was invalid."},
                                           {"errors", {{"price", {"The price is locked by a promotion."}}}}},
                                      422));
    replay();
    ASSERT_TRUE(test::spinUntil([&] { return statusOf(0) == "REFUSED"; }));
    EXPECT_EQ(tab->model().index(0, 6).data(Qt::ToolTipRole).toString(),
              "Refused by the back office: The price is locked by a promotion.");
    // The row's actions sit in the last column. The action for a refused write must come first,
    // before the usual ones.
    const int last = tab->model().columnCount() - 1;
    const QVariantList actions = tab->model().index(0, last).data(cellRole::actions).toList();
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.front().toMap().value("key").toString(), ui::kRefusedActionKey);
}

namespace {

// The rows of the products tab whose SKU is `sku`.
std::vector<Product> rowsOf(const ProductsTab& tab, const QString& sku) {
    // The records are copied, so the caller can still use them after the tab has read its page
    // again. All matches are returned, which lets a test notice a product listed twice.
    std::vector<Product> rows;
    for (int row = 0; row < tab.model().rowCount(); ++row) {
        if (tab.model().record(row).sku == sku) rows.push_back(tab.model().record(row));
    }
    return rows;
}

}  // namespace

// A product made while the back office cannot be reached (it is down, or the link drops the
// request) is listed at once, marked as waiting and counted, though the till does not sell it before
// it has a server id; once the queue has sent it, the server's record takes its place: one row.
TEST_F(CatalogTabsTest, AProductMadeOfflineIsListedAtOnceAndTheServersRecordTakesItsPlace) {
    storeProduct(101, Json{{"en", "Tomatoes"}}, "00101");
    auto* tab = new ProductsTab(live, reads, &window, queue);
    ASSERT_TRUE(test::spinUntil([&] { return tab->hasPage() && tab->countsReady(); }));
    ASSERT_EQ(tab->counterText(0), "1");
    // Looks the row up by SKU at each call, since a row can change place when the server's record
    // replaces the temporary one.
    const auto statusOf = [&](const QString& sku) {
        for (int row = 0; row < tab->model().rowCount(); ++row) {
            if (tab->model().record(row).sku == sku) return tab->model().index(row, 6).data().toString();
        }
        return QStringLiteral("<no row>");
    };

    const struct {
        const char* name;
        bool linkLost;  // else the back office is down
    } ways[] = {{"the back office down, the network up", false}, {"the link lost: no answer comes", true}};
    // Over the link that loses the request: short time-outs.
    const std::shared_ptr<PosRepositoryImpl> lossy =
        repositoryOver(std::make_shared<HttpClient>(HttpClientOptions{server.baseUrl(), 300, 300}));
    int made = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const QString sku = QStringLiteral("OFF-%1").arg(++made);
        ProductEditResult created;
        created.sku = sku;
        created.name = languageTextsOf(QStringLiteral("Saffron %1").arg(made), "", "");
        created.price = Money::fromDouble(12.5);
        created.isWeighed = true;
        // Scripted just for the lost link. In the other way the request never reaches the server,
        // and the script would stay behind to hold up the replay instead.
        if (way.linkLost) server.scriptOnce("POST", "/api/v1/catalog/products", FakeReply::hung());
        EXPECT_EQ(test::await(saveProduct(way.linkLost ? lossy : unreachable, std::nullopt, created)).kind,
                  ListOutcome::Kind::queued);

        ASSERT_TRUE(test::spinUntil([&] { return rowsOf(*tab, sku).size() == 1; })) << "listed at once";
        // A negative id cannot collide with one given by the server, and its sign tells the two
        // kinds of row apart further down.
        EXPECT_LT(rowsOf(*tab, sku)[0].id, 0) << "under a temporary id";
        EXPECT_EQ(rowsOf(*tab, sku)[0].price, 12.5);
        EXPECT_EQ(statusOf(sku), "WAITING");
        // Tomatoes plus the products made so far: 2 in the first round and 3 in the second, where
        // the first one is by then an ordinary row.
        ASSERT_TRUE(test::spinUntil([&] { return tab->counterText(0) == QString::number(1 + made); }))
            << "counted, beside those the queue has sent";
        EXPECT_EQ(tab->counterText(2), QString::number(made)) << "weighed";
        EXPECT_TRUE(
            db->customSelect("SELECT 1 FROM products WHERE sku = '" + sku.toStdString() + "'").empty())
            << "the till sells nothing without a server id";
        tab->setSearchText(QStringLiteral("saffron"));
        ASSERT_TRUE(test::spinUntil([&] { return tab->model().rowCount() == made; }))
            << "found by the search, beside those the queue has sent";
        EXPECT_EQ(rowsOf(*tab, sku).size(), 1u);
        tab->setSearchText(QStringLiteral("tomatoes"));
        ASSERT_TRUE(test::spinUntil([&] {
            return tab->model().rowCount() == 1 && tab->model().record(0).sku == "00101";
        })) << "left out by a search it does not match";
        // The search is cleared before the replay, because the checks after it need the new
        // product's row and the count of the whole list.
        tab->setSearchText({});

        EXPECT_EQ(replay(), 1);
        // The temporary row and the server's record must not be listed together, so one row, a
        // positive id and a plain status are awaited as one condition.
        ASSERT_TRUE(test::spinUntil([&] {
            const auto rows = rowsOf(*tab, sku);
            return rows.size() == 1 && rows[0].id > 0 && statusOf(sku) == kv::tr("toggle_active");
        })) << "the server's record in its place, once";
        int onServer = 0;
        for (const Json& p : server.shop().collection("products")) onServer += p["sku"] == sku.toStdString();
        EXPECT_EQ(onServer, 1);
        EXPECT_EQ(rowsOf(*tab, sku)[0].id,
                  db->customSelect("SELECT remote_id FROM products WHERE sku = '" + sku.toStdString() + "'")
                      .at(0)
                      .int64(0))
            << "kept under its server id at once, not at the next pull";
        // The count is the same as before the replay: the server's record replaced the waiting one
        // and was not added to it.
        ASSERT_TRUE(test::spinUntil([&] { return tab->counterText(0) == QString::number(1 + made); }));
    }
}

// Discarding a product edit the back office refused shows the values the server holds at once, in
// the local tables and on the tab: what the copy held before the edit, less what later writes of the
// product changed (one the server took, or one still waiting).
TEST_F(CatalogTabsTest, ADiscardedRefusedEditShowsTheServersValuesAtOnce) {
    const Product tomatoes = storedFromServer(101);
    const double serverPrice = serverProduct(101)["price"].get<double>();
    const Json serverName = serverProduct(101)["name"];
    auto* tab = new ProductsTab(live, reads, &window, queue);
    ASSERT_TRUE(test::spinUntil([&] { return tab->hasPage() && tab->model().rowCount() > 0; }));
    const auto priceShown = [&] {
        for (int row = 0; row < tab->model().rowCount(); ++row) {
            if (tab->model().record(row).id == 101) return tab->model().record(row).price;
        }
        return -1.0;
    };
    // Refuses the next PUT of the product once, so each story must call it again before the replay
    // that is to fail.
    const auto refuseNext = [&] {
        server.scriptOnce("PUT", "/api/v1/catalog/products/101",
                          FakeReply::json(Json{{"message", "The given data was invalid."},
                                               {"errors", {{"price", {"The price is locked."}}}}},
                                          422));
    };
    // Each edit is compared with the product as first stored, so its price is always among the
    // changes, while the name is sent just when one is given. That difference decides below which
    // fields a later write protects.
    const auto editOffline = [&](double price, std::optional<QString> name = std::nullopt) {
        ProductEditResult edit = productEditStart(tomatoes);
        edit.price = Money::fromDouble(price);
        if (name) edit.name = languageTextsOf(*name, "", "");
        EXPECT_EQ(test::await(saveProduct(unreachable, tomatoes, edit)).kind, ListOutcome::Kind::queued);
    };
    // The id of the first parked write, or an empty string when none is parked. A refused write is
    // parked under this id until it is discarded.
    const auto refusedWrite = [&] {
        const std::vector<QueuedOp> parked = queue->parked();
        return parked.empty() ? QString() : parked.front().id;
    };

    // Refused and discarded: the price and the name the server holds, here and on the tab.
    editOffline(8.25, QStringLiteral("Roma tomatoes"));
    refuseNext();
    replay();
    ASSERT_FALSE(refusedWrite().isEmpty());
    // The refusal alone does not undo the edit: the local row keeps the refused price until the
    // user discards the write.
    EXPECT_EQ(productRow(101)->price, 8.25);
    ASSERT_TRUE(live->discardQueuedWrite(refusedWrite()));
    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(productRow(101)->price, serverPrice);
    EXPECT_EQ(productRow(101)->name, serverName);
    ASSERT_TRUE(test::spinUntil([&] { return priceShown() == serverPrice; }));

    // A later edit of the price the server took stands when the refused one is discarded.
    editOffline(8.25, QStringLiteral("Roma tomatoes"));
    refuseNext();
    replay();
    const QString refused = refusedWrite();
    editOffline(9);
    // One write is sent, the later one. The refused write stays parked and is not tried again.
    EXPECT_EQ(replay(), 1);
    EXPECT_EQ(serverProduct(101)["price"], 9.0);
    ASSERT_TRUE(live->discardQueuedWrite(refused));
    // The price stays at 9 because the later write set it and the server took it. The name goes
    // back to the server's, since only the refused write had changed it.
    EXPECT_EQ(productRow(101)->price, 9.0);
    EXPECT_EQ(productRow(101)->name, serverName);

    // A later edit still waiting keeps its price; once it is refused and discarded too, the price
    // is the server's again.
    editOffline(8.25, QStringLiteral("Roma tomatoes"));
    refuseNext();
    replay();
    const QString first = refusedWrite();
    editOffline(9.5);
    // Discarded while the edit to 9.5 is still in the queue. That price was set later and stands,
    // but the name of the discarded edit goes.
    ASSERT_TRUE(live->discardQueuedWrite(first));
    EXPECT_EQ(productRow(101)->price, 9.5);
    EXPECT_EQ(productRow(101)->name, serverName);
    refuseNext();
    replay();
    ASSERT_TRUE(live->discardQueuedWrite(refusedWrite()));
    // Back to 9, the last price the server accepted. Neither the refused 8.25 nor the price from
    // the start of the test may return.
    EXPECT_EQ(productRow(101)->price, 9.0);
    ASSERT_TRUE(test::spinUntil([&] { return priceShown() == 9.0; }));
    EXPECT_FALSE(live->discardQueuedWrite(refused)) << "no longer queued";
}

// A category made while the back office cannot be reached (it is down, or the link drops the
// request) is listed at once, marked as waiting; once the queue has sent it, the server's record
// takes its place: one row, under the server's id.
TEST_F(CatalogTabsTest, ACategoryMadeOfflineIsListedAtOnceAndTheServersRecordTakesItsPlace) {
    auto* tab = new CategoriesTab(live, reads, &window, queue);
    ASSERT_TRUE(test::spinUntil([&] { return tab->hasList(); }));
    // Copies every row with that English name, so a temporary row left beside the server's record
    // would be noticed.
    const auto rowsNamed = [&](const QString& name) {
        std::vector<Category> rows;
        for (int row = 0; row < tab->model().rowCount(); ++row) {
            if (tab->model().record(row).localizedName("en") == name)
                rows.push_back(tab->model().record(row));
        }
        return rows;
    };
    // The category table carries its mark as a tag on the name cell in column 0, not in a status
    // column. A row without a mark gives an empty text, which differs from the "<no row>" of a
    // missing one.
    const auto tagOf = [&](const QString& name) {
        for (int row = 0; row < tab->model().rowCount(); ++row) {
            if (tab->model().record(row).localizedName("en") == name)
                return tab->model().index(row, 0).data(cellRole::tag).toMap().value("text").toString();
        }
        return QStringLiteral("<no row>");
    };
    const std::shared_ptr<PosRepositoryImpl> lossy =
        repositoryOver(std::make_shared<HttpClient>(HttpClientOptions{server.baseUrl(), 300, 300}));
    const struct {
        const char* name;
        bool linkLost;
    } ways[] = {{"the back office down, the network up", false}, {"the link lost: no answer comes", true}};
    int made = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const QString name = QStringLiteral("Spices %1").arg(++made);
        CategoryEditResult created;
        created.name = languageTextsOf(name, "", "");
        if (way.linkLost) server.scriptOnce("POST", "/api/v1/catalog/categories", FakeReply::hung());
        EXPECT_EQ(test::await(saveCategory(way.linkLost ? lossy : unreachable, std::nullopt, created)).kind,
                  ListOutcome::Kind::queued);

        ASSERT_TRUE(test::spinUntil([&] { return rowsNamed(name).size() == 1; })) << "listed at once";
        EXPECT_LT(rowsNamed(name)[0].id, 0) << "under a temporary id";
        EXPECT_EQ(tagOf(name), "WAITING");
        tab->setSearchText(QStringLiteral("spices"));
        // Counted on the table's model, which the search filters, and without waiting. In the
        // second round it finds 2: the category already sent and the one still waiting.
        EXPECT_EQ(tab->table()->model()->rowCount(), made) << "found by the search";
        tab->setSearchText({});

        EXPECT_EQ(replay(), 1);
        ASSERT_TRUE(test::spinUntil([&] {
            const auto rows = rowsNamed(name);
            return rows.size() == 1 && rows[0].id > 0;
        })) << "the server's record in its place, once";
        EXPECT_TRUE(tagOf(name).isEmpty());
        int onServer = 0;
        for (const Json& c : server.shop().collection("categories"))
            onServer += c["name"].value("en", "") == name.toStdString();
        EXPECT_EQ(onServer, 1);
    }
}

// Discarding a delete the back office refused puts the record back at once, whole: a product with
// its variants, or a category, in the local tables (so the till sells the product again) and on
// its tab, without waiting for a pull.
TEST_F(CatalogTabsTest, ADiscardedRefusedDeletePutsTheRecordBackAtOnce) {
    // Takes the first product of the fake shop with more than one variant, so that putting it back
    // has to restore several rows and not just one.
    long long withVariants = 0;
    for (const Json& p : server.shop().collection("products")) {
        if (!withVariants && p["variants"].size() > 1) withVariants = p["id"].get<long long>();
    }
    ASSERT_NE(withVariants, 0);
    storedFromServer(withVariants);
    // A copy of the whole local row before the delete, to be compared field by field with the row
    // that comes back.
    const db::ProductEntity productBefore = *productRow(withVariants);
    const auto variantsOf = [&](long long id) {
        return db->productVariants().select(db::Query::filter("\"product_id\" = ?", id));
    };
    const auto variantsBefore = variantsOf(withVariants);
    const Json category = server.shop().collection("categories").at(0);
    const long long categoryId = category["id"].get<long long>();
    catalog_copy::upsertCategory(*db, category);
    const auto categoryRow = [&] {
        return db->categories().selectSingle(db::Query::filter("\"remote_id\" = ?", categoryId));
    };
    const db::CategoryEntity categoryBefore = *categoryRow();
    auto* products = new ProductsTab(live, reads, &window, queue);
    auto* categories = new CategoriesTab(live, reads, &window, queue);
    const auto productShown = [&] {
        for (int row = 0; row < products->model().rowCount(); ++row) {
            if (products->model().record(row).id == withVariants) return true;
        }
        return false;
    };
    const auto categoryShown = [&] {
        for (int row = 0; row < categories->model().rowCount(); ++row) {
            if (categories->model().record(row).id == categoryId) return true;
        }
        return false;
    };
    // Both records must be on their tabs first. Otherwise the later waits for them to disappear
    // could succeed before they had ever been listed.
    ASSERT_TRUE(test::spinUntil([&] { return productShown() && categoryShown(); }));

    // Refuses the queued delete with a 409 and then discards the refused write. Exactly one parked
    // write is expected, so the id taken is that of this delete. A failed assertion ends the
    // lambda and not the test.
    const auto refuseAndDiscard = [&](const QString& path) {
        server.scriptOnce("DELETE", path, FakeReply::json(Json{{"message", "It is still in use."}}, 409));
        replay();
        const std::vector<QueuedOp> parked = queue->parked();
        ASSERT_EQ(parked.size(), 1u);
        ASSERT_TRUE(live->discardQueuedWrite(parked.front().id));
        EXPECT_EQ(queue->length(), 0u);
    };

    EXPECT_EQ(test::await(deleteProduct(unreachable, withVariants)).kind, ListOutcome::Kind::queued);
    EXPECT_FALSE(productRow(withVariants)) << "taken out at once";
    // Waits until the tab has really dropped the row. Seeing it again later then proves that it
    // came back, and not that the tab had yet to notice the delete.
    ASSERT_TRUE(test::spinUntil([&] { return !productShown(); }));
    refuseAndDiscard(QStringLiteral("/api/v1/catalog/products/%1").arg(withVariants));
    ASSERT_TRUE(productRow(withVariants));
    auto productAfter = *productRow(withVariants);
    // Putting the record back inserts a new row, which may get another local number. That number
    // is evened out so that the comparison covers all the other fields.
    productAfter.id = productBefore.id;  // the local row number
    EXPECT_EQ(productAfter, productBefore);
    auto variantsAfter = variantsOf(withVariants);
    ASSERT_EQ(variantsAfter.size(), variantsBefore.size());
    // The variants are compared by position, so their order must have been restored along with
    // their values.
    for (std::size_t i = 0; i < variantsAfter.size(); ++i) {
        variantsAfter[i].id = variantsBefore[i].id;
        EXPECT_EQ(variantsAfter[i], variantsBefore[i]);
    }
    ASSERT_TRUE(test::spinUntil(productShown)) << "back on the tab";

    EXPECT_EQ(test::await(deleteCategory(unreachable, categoryId)).kind, ListOutcome::Kind::queued);
    EXPECT_FALSE(categoryRow());
    // The same sequence for a category: gone from the tab, refused, discarded and back with the
    // same values under its server id.
    ASSERT_TRUE(test::spinUntil([&] { return !categoryShown(); }));
    refuseAndDiscard(QStringLiteral("/api/v1/catalog/categories/%1").arg(categoryId));
    ASSERT_TRUE(categoryRow());
    auto categoryAfter = *categoryRow();
    categoryAfter.id = categoryBefore.id;
    EXPECT_EQ(categoryAfter, categoryBefore);
    ASSERT_TRUE(test::spinUntil(categoryShown));
}
