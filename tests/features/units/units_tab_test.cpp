/*
 * Runs the units tab inside a real management panel against a fake back office reached over HTTP,
 * and checks what the user sees beside what the server received. The fixture wires one client, one
 * offline queue and one unit collection together; the tab reads and saves through that collection,
 * and the queue keeps the saves that could not be sent. Work finishes on the event loop, so the
 * tests spin until a state, notice or dialog appears before they check it. The later tests follow
 * one save through an edit, a delete, an outage and a 500 sent after the server kept the unit, and
 * compare the list, the queue and the recorded requests.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "core/offline/queued_op.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/record_table_view.h"
#include "core/ui/text_field.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/units/presentation/unit_edit_dialog.h"
#include "features/units/presentation/units_tab.h"
#include "features/units/units_module.h"
#include "memory_secure_store.h"
#include "save_again_ways.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;

namespace {

class UnitsTabTest : public ::testing::Test {
protected:
    // Members are destroyed from the last to the first, so the window and the widgets it owns go
    // before the collection, the queue and the server they use.
    test::TempHome home;
    FakeBackOffice server;
    std::shared_ptr<OfflineQueueService> queue;
    std::shared_ptr<UnitCollection> units;
    QWidget window;
    ManagementPanel* panel = nullptr;
    quint16 port = 0;

    void SetUp() override {
        // Three units of different shape: kg is active with an English name, g has only a French
        // name, a conversion and no is_active, and box12 has a plain string for its name. The
        // tests lean on this order and on these gaps.
        server.shop().collection("units") =
            Json::array({{{"id", 1}, {"name", {{"en", "Kilogram"}}}, {"code", "kg"}, {"is_active", true}},
                         {{"id", 2},
                          {"name", {{"fr", "Gramme"}}},
                          {"code", "g"},
                          {"base_unit_id", 1},
                          {"base_unit_name", {{"en", "Kilogram"}}},
                          {"operator", "/"},
                          {"operator_value", 1000}},
                         {{"id", 3}, {"name", "box"}, {"code", "box12"}, {"is_active", true}}});
        // The port is kept because the save-again ways need it later; 0 means that the server did
        // not start.
        port = server.start();
        ASSERT_NE(port, 0);
        auto client = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});
        queue = std::make_shared<OfflineQueueService>(client, std::make_shared<test::FakeClock>());
        // Each test gets a new store in memory, handed over before load(), so no queued save
        // passes from one test to the next.
        queue->setSecretStore(std::make_shared<test::MemorySecureStore>());
        queue->load();
        addUnitQueueRoutes(*queue);
        units = unitsOver(client);
        window.resize(1200, 700);
        window.show();
        User admin;
        admin.role = "branch_admin";
        // The units tab as the panel makes it, over this test's collection.
        auto registry = std::make_shared<PanelTabRegistry>();
        // The registry holds this one tab, so the panel needs no other feature's collections.
        registry->addTab({.key = "units",
                          .loading = TabLoading::byItself,
                          .make = [this](ManagementPanel& p, QWidget* parent) -> PanelTab* {
                              // `units` is read through `this` when the tab is made, not when it
                              // is registered. A test may therefore replace the collection, as
                              // long as it does so before showUnits().
                              return new UnitsTab(p, units, parent);
                          },
                          .actions = {},
                          .machineLoad = {}});
        panel = ManagementPanel::show(&window, registry, {[admin] { return std::optional(admin); }, {}});
    }

    // The units over `client`; the tab shown next lists them.
    std::shared_ptr<UnitCollection> unitsOver(std::shared_ptr<HttpClient> client) {
        // Each collection made here shares the fixture's queue, so a save waiting from one is
        // visible through `queue`. The queue must exist before this is called, since its pointer
        // is copied here.
        return std::make_shared<UnitCollection>(
            unitCollectionDescription(), Unit::read,
            CollectionCore::Collaborators{std::move(client), queue, {}, {}});
    }

    // Deleting the listeners closes their ports, so new connections fail, while the requests
    // recorded so far can still be read from `server`.
    void goOffline() {
        for (QTcpServer* listener : server.servers()) delete listener;
    }

    // The units tab shown in the panel, once its list is in.
    UnitsTab* showUnits() {
        panel->switchTab("units");
        auto* tab = panel->findChild<UnitsTab*>();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_NE(tab, nullptr);
        EXPECT_TRUE(loaded(tab));
        return tab;
    }
    // False when the wait runs out before the list is loaded; a failed load is a state of its own
    // and never satisfies this.
    static bool loaded(UnitsTab* tab) {
        return test::spinUntil([&] { return tab->machine().state().kind == DocumentKind::loaded; });
    }
    // The dialog of this kind on screen now (an earlier one may still wait for its deletion).
    template <typename D>
    D* shown(const char* name = nullptr) {
        // When several dialogs match, the last one found wins. With a name, the dialog must also
        // hold a child object of that name, which tells apart dialogs of one class. Null when none
        // shows up in time, so callers assert on it.
        D* found = nullptr;
        test::spinUntil([&] {
            for (D* d : window.findChildren<D*>()) {
                if (d->isVisible() && (!name || d->template findChild<QObject*>(name))) found = d;
            }
            return found != nullptr;
        });
        return found;
    }
    // Null when no notice is up. The pointer is fetched again at each use rather than kept, since
    // the current notice changes as the event loop runs.
    const ui::Notice* notice() { return ui::NoticeQueue::of(panel).current(); }
    bool noticeSays(const QString& text) {
        return test::spinUntil([&] { return notice() && notice()->text == text; });
    }
    QStringList codes(UnitsTab* tab) {
        QStringList out;
        for (const Unit& u : *tab->model().records()) out << u.code;
        return out;
    }
    // Raises the table's own signal, as a click on the row's action would, without needing pixel
    // positions. A code that is not in the list raises nothing, and the test then fails at its
    // wait for the dialog.
    void ask(UnitsTab* tab, const char* action, const QString& code) {
        for (int row = 0; row < tab->model().rowCount(); ++row) {
            if (tab->model().record(row).code == code) Q_EMIT tab->table()->actionTriggered(row, action);
        }
    }
};

TEST_F(UnitsTabTest, ListsTheUnitsWithTheirCountersAndNarrowsThemByNameOrCode) {
    // Made directly rather than by switching the panel to it, which shows that the tab starts its
    // own load.
    auto* tab = new UnitsTab(*panel, units, panel);
    ASSERT_TRUE(test::spinUntil([&] { return tab->machine().state().kind == DocumentKind::loaded; }));
    EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content);
    // Total, active, inactive: kg and box12 say is_active true, while g does not carry the key and
    // counts as inactive.
    EXPECT_EQ(tab->counts(), (UnitCounts{3, 2, 1}));
    // Reads the text through the table's model, by shown row: column 0 is the name, 2 the base
    // unit, 3 the conversion and 4 the status.
    const auto cell = [&](int row, int column) {
        return tab->table()->model()->index(row, column).data().toString();
    };
    EXPECT_EQ(cell(1, 0), "Gramme") << "the French name in an English interface";
    EXPECT_EQ(cell(1, 2), "Kilogram");
    EXPECT_EQ(cell(1, 3), "/ 1000");
    EXPECT_EQ(cell(1, 4), "Inactive");
    EXPECT_EQ(cell(2, 0), "box");
    EXPECT_EQ(cell(0, 3), "") << "no conversion shows the dash";

    // "box1" is no part of the name "box" but does begin the code "box12", so this match can only
    // come from the code. The counters follow the search: one unit, active.
    tab->setSearchText("box1");
    EXPECT_EQ(tab->counts(), (UnitCounts{1, 1, 0})) << "found by its code";
    EXPECT_EQ(tab->counterText(0), "1");
    tab->setSearchText("zzz");
    EXPECT_EQ(tab->counts(), (UnitCounts{0, 0, 0}));
    EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content)
        << "a search that finds nothing keeps the table";

    server.shop().collection("units") = Json::array();
    // The search is cleared before the reload, so the empty area can only come from the server
    // having no units, not from a filter that hides them.
    tab->setSearchText("");
    tab->reload();
    ASSERT_TRUE(test::spinUntil([&] { return tab->machine().state().kind == DocumentKind::loaded; }));
    EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::empty);
}

TEST_F(UnitsTabTest, AnUnreachableServerWithoutACopyShowsTheOfflineArea) {
    // The listeners go before the tab exists, so no list was ever read and there is no copy to
    // fall back on: the load ends as failed, not as loaded from a copy.
    for (QTcpServer* listener : server.servers()) delete listener;
    auto* tab = new UnitsTab(*panel, units, panel);
    ASSERT_TRUE(test::spinUntil([&] { return tab->machine().state().kind == DocumentKind::failed; }));
    EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::problem);
    EXPECT_EQ(tab->area()->problemKind(), LoadProblemKind::offline);
}

// The notice and the second read of the list arrive separately, so each has its own wait. Once
// "kilo" is listed, "kg" must be gone: the row was changed, not added beside the old one.
TEST_F(UnitsTabTest, AnEditSavedShowsTheGreenNoticeAndTheListReadAgain) {
    UnitsTab* tab = showUnits();
    ask(tab, "edit", "kg");
    auto* editor = shown<UnitEditDialog>();
    ASSERT_NE(editor, nullptr);
    editor->findChild<ui::TextField*>("code")->setText("kilo");
    editor->saveButton()->click();

    ASSERT_TRUE(noticeSays(kv::tr("unit_updated")));
    EXPECT_EQ(notice()->ground, ui::roles::noticeColor(ui::roles::NoticeTone::success));
    ASSERT_EQ(server.requestsTo("PUT", "/api/v1/catalog/units/1").size(), 1u);
    EXPECT_EQ(server.requestsTo("PUT", "/api/v1/catalog/units/1").at(0).json()["code"], "kilo");
    EXPECT_TRUE(test::spinUntil([&] { return codes(tab).contains("kilo"); })) << "the list is read again";
    EXPECT_FALSE(codes(tab).contains("kg"));
}

TEST_F(UnitsTabTest, ADeleteAsksFirstCancelKeepsTheRowAndConfirmRemovesIt) {
    UnitsTab* tab = showUnits();
    ask(tab, "delete", "box12");
    // Looked up by the message label inside it, since ui::Dialog alone could match another dialog.
    auto* question = shown<ui::Dialog>("confirmMessage");
    ASSERT_NE(question, nullptr);
    // The quotes are part of the check: the question must give the name "box", and the code
    // "box12" would not match.
    EXPECT_TRUE(question->findChild<QLabel*>("confirmMessage")->text().contains("\"box\""));
    question->findChild<QAbstractButton*>("cancelButton")->click();
    // Waits until the first question is hidden, so that the next lookup cannot return it in place
    // of the second one.
    test::spinUntil([&] { return !question->isVisible(); });
    EXPECT_TRUE(server.requestsTo("DELETE", "/api/v1/catalog/units/3").empty()) << "nothing sent";
    EXPECT_TRUE(codes(tab).contains("box12"));

    ask(tab, "delete", "box12");
    question = shown<ui::Dialog>("confirmMessage");
    ASSERT_NE(question, nullptr);
    question->findChild<QAbstractButton*>("confirmButton")->click();
    ASSERT_TRUE(noticeSays(kv::tr("unit_deleted")));
    EXPECT_EQ(server.requestsTo("DELETE", "/api/v1/catalog/units/3").size(), 1u);
    EXPECT_TRUE(test::spinUntil([&] { return !codes(tab).contains("box12"); }));
    EXPECT_EQ(codes(tab), (QStringList{"kg", "g"}));
}

// The list is loaded before the connection goes, so there is a row to edit and a copy for the
// queued change to show in. The server's record has no PUT, which proves that the change on screen
// comes from this side alone.
TEST_F(UnitsTabTest, ASaveMadeOfflineShowsTheOrangeQueuedNoticeNeverTheGreenOne) {
    UnitsTab* tab = showUnits();
    goOffline();
    ask(tab, "edit", "kg");
    auto* editor = shown<UnitEditDialog>();
    ASSERT_NE(editor, nullptr);
    editor->findChild<ui::TextField*>("code")->setText("kilo");
    editor->saveButton()->click();

    ASSERT_TRUE(noticeSays(kv::tr("saved_offline")))
        << (notice() ? notice()->text.toStdString() : "no notice");
    EXPECT_EQ(notice()->ground, ui::roles::noticeColor(ui::roles::NoticeTone::queued));
    EXPECT_TRUE(test::spinUntil([&] { return codes(tab).contains("kilo"); })) << "the offline copy shows it";
    EXPECT_TRUE(tab->machine().state().fromCopy);
    EXPECT_TRUE(server.requestsTo("PUT", "/api/v1/catalog/units/1").empty());
}

// A new unit the back office kept but answered with a 500 is not known to be made: the editor says
// the back office may have kept it and stays open as it was, and the list is read again at once,
// showing what the back office made. When that read fails too (a 500), the list stays as it was,
// marked as one whose figures may be out of date. Save again sends the editor's one request id, which
// the back office answers with its first result: one unit, and the editor closes; the list read
// then shows it, unmarked.
TEST_F(UnitsTabTest, ANewUnitTheBackOfficeKeptButAnswered500IsMadeOnceWhenSavedAgain) {
    UnitsTab* tab = showUnits();
    const struct {
        const char* name;
        const char* code;
        bool readFails;  // the read that follows the 500 is answered 500 too
    } cases[] = {{"the list read again", "l", false}, {"its read answered 500", "cl", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Measured again in each round, because the unit made in the first round stays: the first
        // goes from 3 units to 4, the second from 4 to 5.
        const QStringList before = codes(tab);
        const std::size_t held = server.shop().collection("units").size();
        // The counts of requests below are for this round only, such as the two POSTs expected at
        // its end.
        server.clearRequests();
        FakeReply failing = FakeReply::error(500, "Server Error");
        // The fake server carries out the request and then answers 500, so the unit exists
        // although the client is told of an error. The script serves one POST; the second save
        // gets the server's ordinary answer.
        failing.applyFirst = true;
        server.scriptOnce("POST", "/api/v1/catalog/units", failing);
        openUnitEditor(*panel, units, std::nullopt);
        // A QPointer turns null when the dialog is deleted, so the wait for its closing can test
        // it without touching freed memory.
        QPointer<UnitEditDialog> editor = shown<UnitEditDialog>();
        ASSERT_NE(editor, nullptr);
        // The read that follows the save (the editor read its choices of base unit before).
        const std::size_t reads = server.requestsTo("GET", "/api/v1/catalog/units").size();
        // Scripted only once the editor is open, so that the editor's own read of the units does
        // not use up the single 500 meant for the read after the save.
        if (c.readFails)
            server.scriptOnce("GET", "/api/v1/catalog/units", FakeReply::error(500, "Server Error"));
        editor->findChild<ui::TextField*>("nameEn")->setText("Litre");
        editor->findChild<ui::TextField*>("code")->setText(c.code);
        editor->saveButton()->click();

        ASSERT_TRUE(noticeSays(kv::tr("unit_create_unconfirmed").arg(500)))
            << (notice() ? notice()->text.toStdString() : "no notice");
        EXPECT_EQ(notice()->ground, ui::roles::noticeColor(ui::roles::NoticeTone::error));
        ASSERT_EQ(shown<UnitEditDialog>(), editor) << "the editor stays for another save";
        EXPECT_FALSE(editor->isBusy());
        EXPECT_EQ(editor->findChild<ui::TextField*>("code")->text(), c.code) << "as it was";
        EXPECT_EQ(server.shop().collection("units").size(), held + 1) << "the back office kept it";
        if (c.readFails) {
            EXPECT_TRUE(test::spinUntil([&] {
                return tab->area()->contentMark() == ui::ContentMark::mayBeOutOfDate;
            })) << "the read failed: the list says it may be out of date";
            EXPECT_EQ(tab->area()->markText(), kv::tr("list_may_be_out_of_date"));
            EXPECT_EQ(codes(tab), before) << "the list as it was";
            EXPECT_EQ(server.requestsTo("GET", "/api/v1/catalog/units").size(), reads + 1)
                << "read again once";
        } else {
            // The new unit must come last and the others keep their places: in the first round kg,
            // g, box12 and then l.
            EXPECT_TRUE(test::spinUntil([&] { return codes(tab) == before + QStringList{c.code}; }))
                << "the list is read again at once: " << codes(tab).join(' ').toStdString();
            EXPECT_EQ(tab->area()->contentMark(), ui::ContentMark::none);
            EXPECT_EQ(tab->counterText(0), QString::number(held + 1)) << "the figures are the back office's";
        }
        EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content);
        ASSERT_EQ(shown<UnitEditDialog>(), editor) << "still open";

        // Cleared so that the next wait sees only a notice raised by the second save.
        ui::NoticeQueue::of(panel).clear();
        editor->saveButton()->click();
        ASSERT_TRUE(noticeSays(kv::tr("unit_created")));
        EXPECT_EQ(server.shop().collection("units").size(), held + 1) << "made once";
        EXPECT_TRUE(test::spinUntil([&] { return !editor || editor->isFinished(); }))
            << "a save kept closes the editor";
        const auto tries = server.requestsTo("POST", "/api/v1/catalog/units");
        ASSERT_EQ(tries.size(), 2u);
        // Checked first, because two missing headers would also compare equal.
        EXPECT_FALSE(tries[0].header("Idempotency-Key").isEmpty());
        EXPECT_EQ(tries[1].header("Idempotency-Key"), tries[0].header("Idempotency-Key"));
        EXPECT_TRUE(test::spinUntil([&] {
            return codes(tab).count(c.code) == 1 && tab->area()->contentMark() == ui::ContentMark::none;
        })) << "the list is read again, unmarked";
        ui::NoticeQueue::of(panel).clear();
    }
}

// A new unit the back office kept though it answered 500, its code then changed and saved again:
// what the first save sent goes again under its request id, so the back office holds one unit as
// first sent, the list agrees, and the notice names it and says the change was not saved. With the
// back office out of reach (down, or its reply lost), the first values wait in the queue under the
// same id and are made once; the row made offline takes no change until then.
TEST_F(UnitsTabTest, ANewUnitChangedAfterA500IsMadeAsFirstSentAndSaysTheChangeWasNotSaved) {
    // Saved through a client that gives a lost reply up.
    units = unitsOver(std::make_shared<HttpClient>(
        HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kReplyLostTimeoutMs}));
    // Opened after `units` was replaced above, so that the tab lists through the client with the
    // short reply timeout.
    UnitsTab* tab = showUnits();
    const QString path = "/api/v1/catalog/units";
    const std::vector<test::SaveAgainWay> ways = test::saveAgainWays(server, port, path);
    for (std::size_t i = 0; i < ways.size(); ++i) {
        const test::SaveAgainWay& way = ways[i];
        SCOPED_TRACE(way.name);
        // Each way gets its own code, lt0, lt1 and so on, because the units of earlier rounds stay
        // on the server and would upset the counts by code.
        const QString code = QStringLiteral("lt%1").arg(i);
        server.clearRequests();
        test::failAfterMaking(server, path);
        openUnitEditor(*panel, units, std::nullopt);
        QPointer<UnitEditDialog> editor = shown<UnitEditDialog>();
        ASSERT_NE(editor, nullptr);
        editor->findChild<ui::TextField*>("nameEn")->setText("Litre");
        editor->findChild<ui::TextField*>("code")->setText(code);
        editor->saveButton()->click();
        ASSERT_TRUE(noticeSays(kv::tr("unit_create_unconfirmed").arg(500)));
        EXPECT_TRUE(test::spinUntil([&] { return codes(tab).contains(code); })) << "read again at once";

        ui::NoticeQueue::of(panel).clear();
        // lt0 becomes LT0. The two differ only in case, so the checks below rely on comparisons
        // that are case-sensitive, as QStringList's are by default.
        const QString changed = code.toUpper();
        editor->findChild<ui::TextField*>("code")->setText(changed);
        // The connection is cut between the two saves: the first reached the server and was kept,
        // and only the second meets the outage.
        way.cut();
        editor->saveButton()->click();
        // The notice must name the unit with its first code, Litre (lt0), although the field now
        // reads LT0.
        const QString named = QStringLiteral("Litre (%1)").arg(code);
        ASSERT_TRUE(noticeSays(!way.online() ? kv::tr("create_queued_as_first_sent").arg(named)
                                             : kv::tr("unit_made_as_first_sent").arg(named)))
            << (notice() ? notice()->text.toStdString() : "no notice");
        EXPECT_TRUE(test::spinUntil([&] { return !editor || editor->isFinished(); })) << "the editor closes";
        if (!way.online()) {
            ASSERT_EQ(queue->length(), 1u);
            const QueuedOp create = queue->queue()[0];
            EXPECT_EQ(create.payload["code"], code.toStdString()) << "the first values wait";
            // The queued create carries the id of this round's first POST, which lets the server
            // recognise it as the request it has already carried out.
            EXPECT_EQ(create.requestId, server.requestsTo("POST", path).at(0).header("Idempotency-Key"));

            // The row made offline takes no change: the back office may hold it as first sent.
            std::optional<Unit> waiting;
            // A negative id marks a row that has no server id yet. The unit is copied out, so it
            // stays valid when the list is read again.
            ASSERT_TRUE(test::spinUntil([&] {
                for (const Unit& u : *tab->model().records())
                    if (u.id < 0) waiting = u;
                return waiting.has_value();
            }));
            ui::NoticeQueue::of(panel).clear();
            openUnitEditor(*panel, units, *waiting);
            QPointer<UnitEditDialog> again = shown<UnitEditDialog>();
            ASSERT_NE(again, nullptr);
            again->findChild<ui::TextField*>("code")->setText(changed);
            again->saveButton()->click();
            ASSERT_TRUE(noticeSays(CollectionCore::notOnServerYetMessage()))
                << (notice() ? notice()->text.toStdString() : "no notice");
            // The refused save leaves this editor open; it is closed by hand so that the next
            // round's lookup cannot find it.
            again->reject();
            EXPECT_EQ(queue->queue().at(0).payload, create.payload) << "what it first sent";

            // The server must be reachable again before the queue runs. The result of 1 is the one
            // waiting create, sent.
            way.back();
            EXPECT_EQ(test::await(queue->processQueue()), 1);
            EXPECT_TRUE(queue->parked().empty()) << "sent again as it was first sent, never refused";
        }
        test::expectOneRequestIdOneBody(server, path);
        EXPECT_EQ(test::heldWith(server, "units", "code", code), 1) << "made once, as first sent";
        EXPECT_EQ(test::heldWith(server, "units", "code", changed), 0);
        // Reads the list from the server once more, so that the last check compares it with what
        // the server holds and not with an offline copy.
        tab->reload();
        EXPECT_TRUE(test::spinUntil([&] {
            return codes(tab).count(code) == 1 && !codes(tab).contains(changed) &&
                   tab->counterText(0) == QString::number(server.shop().collection("units").size());
        })) << codes(tab).join(' ').toStdString();
        ui::NoticeQueue::of(panel).clear();
    }
}

TEST_F(UnitsTabTest, TheStatusWordsFollowTheInterfacesLanguage) {
    // The hook is set before the tab is made, so its words are Arabic from the start. It outlives
    // the test, hence the reset at the end; the checks between are EXPECTs, which do not return
    // early and skip it.
    localeHook() = [] { return std::optional<QString>("ar"); };
    UnitsTab* tab = showUnits();
    const auto status = [&](int row) { return tab->table()->model()->index(row, 4).data().toString(); };
    // Row 0 is kg, which is active; row 1 is g, inactive for want of is_active.
    EXPECT_EQ(status(0), QString::fromUtf8("نشط"));
    EXPECT_EQ(status(1), QString::fromUtf8("غير نشط"));
    localeHook() = nullptr;
}

}  // namespace
