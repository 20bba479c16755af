// The users tab, the staff editor, the shifts tab and the shift report on screen, against the fake
// back office and a small terminal database.

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>

#include <gtest/gtest.h>

#include "../documents/presentation/fake_hardware_service.h"
#include "../selling/data/shift_test_support.h"
#include "core/collections/document_outcome.h"
#include "core/di/service_locator.h"
#include "core/errors/exceptions.h"
#include "core/i18n/app_translations.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/record_table_view.h"
#include "core/ui/role_card.h"
#include "core/ui/text_field.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/catalog/data/remote/catalog_queue_routes.h"
#include "features/catalog/data/remote/user_remote_data_source.h"
#include "features/documents/presentation/print_preview_dialog.h"
#include "features/staff/presentation/shift_report_dialog.h"
#include "features/staff/presentation/shifts_tab.h"
#include "features/staff/presentation/user_edit_dialog.h"
#include "features/staff/presentation/users_tab.h"
#include "memory_secure_store.h"
#include "platform/secure_store.h"
#include "platform/sodium_file_store.h"
#include "save_again_ways.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Port 0 lets the system pick a free port. Once the probe is closed nothing listens there, so a
// client given this address cannot connect, which is how the tests play a terminal cut off from
// the back office.
QString unreachable() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

class UsersScreenTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the home, declared first, goes last, after the
    // window, the collections and the queue that keep files in it.
    test::TempHome home;
    FakeBackOffice server;
    std::shared_ptr<OfflineQueueService> queue;
    // Two collections over the same users: one reaches the fake back office, the other cannot.
    // They share one queue, so a write saved through either ends up in the same place.
    std::shared_ptr<StaffCollection> online, offline;
    QWidget window;
    ManagementPanel* panel = nullptr;
    // Kept for the tests that take the server down and bring it back.
    quint16 port = 0;

    void SetUp() override {
        // Rows 0 to 3 hold ids 1 to 4, and the tests rely on both numberings. Adam, in row 1, has
        // no PIN, which gives the table one row with an empty PIN cell.
        server.shop().collection("users") = Json::array({
            {{"id", 1},
             {"name", "Ouafae"},
             {"email", "owner@shop.ma"},
             {"role", "branch_owner"},
             {"pin_code", "1111"}},
            {{"id", 2}, {"name", "Adam"}, {"email", "admin@shop.ma"}, {"role", "branch_admin"}},
            {{"id", 3},
             {"name", "Mona"},
             {"email", "m@shop.ma"},
             {"role", "branch_manager"},
             {"pin_code", "3333"}},
            {{"id", 4}, {"name", "Karim"}, {"email", "k@shop.ma"}, {"role", "cashier"}, {"pin_code", "4444"}},
        });
        port = server.start();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_NE(port, 0);
        const auto live = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});
        const auto cut = std::make_shared<HttpClient>(HttpClientOptions{unreachable(), 1000, 1000});
        // The queue sends through the live client even for writes saved by the offline collection.
        // A test can therefore save while cut off and then deliver the write by processing the
        // queue.
        queue = std::make_shared<OfflineQueueService>(live, std::make_shared<test::FakeClock>());
        // The real encrypted store in the data folder: what it holds must not read as plain text.
        queue->setSecretStore(std::make_shared<SodiumFileStore>(home.path() + "/data/secure_store.kvs",
                                                                home.path() + "/config/secure_store.key"));
        // Loaded only after the secret store is set, so the store is in place by the time the
        // queue reads what it kept.
        queue->load();
        online = staffOver(live);
        offline = staffOver(cut);
        window.resize(1280, 760);
        window.show();
    }

    // Both collections are built alike and differ only in the client they are given, so a
    // difference in how they behave comes from the connection.
    std::shared_ptr<StaffCollection> staffOver(std::shared_ptr<HttpClient> client) {
        return std::make_shared<StaffCollection>(
            UserRemoteDataSource::collection(), StaffMember::read,
            CollectionCore::Collaborators{std::move(client), queue, {}, {}});
    }

    // The default id 99 belongs to no seeded account, so the own-account rules stay out of the way
    // unless a test passes a real id. The tab registry is empty: tests that use this make their
    // tab themselves with tab().
    void openPanel(const QString& role, std::int64_t id = 99) {
        User user;
        user.id = id;
        user.role = role;
        // The user is captured by value because the callback is called after this function has
        // returned.
        panel = ManagementPanel::show(&window, std::make_shared<PanelTabRegistry>(),
                                      {[user] { return std::optional(user); }, {}});
    }

    // The panel with its users tab over `staff`, shown once its list is in.
    UsersTab* panelTab(const QString& role, std::shared_ptr<StaffCollection> staff) {
        User user;
        user.id = 99;
        user.role = role;
        auto registry = std::make_shared<PanelTabRegistry>();
        // The panel builds the tab itself through make, which captures the collection by value so
        // that it stays alive as long as the registry's entry does.
        registry->addTab({.key = "users",
                          .loading = TabLoading::byItself,
                          .make = [staff](ManagementPanel& p, QWidget* parent) -> PanelTab* {
                              return new UsersTab(p, staff, parent);
                          },
                          .actions = {},
                          .machineLoad = {}});
        panel = ManagementPanel::show(&window, registry, {[user] { return std::optional(user); }, {}});
        panel->switchTab("users");
        // The tab is the panel's own making, so it has to be looked up after the switch.
        auto* t = panel->findChild<UsersTab*>();
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function must
        // return one. The wait below therefore guards against a null tab itself.
        EXPECT_NE(t, nullptr);
        EXPECT_TRUE(test::spinUntil([&] { return t && t->machine().state().kind == DocumentKind::loaded; }));
        return t;
    }
    // Empty when no notice is showing, so tests can wait on it. An older notice would end such a
    // wait at once, which is why they clear the queue between steps.
    QString noticeText() {
        const ui::Notice* n = ui::NoticeQueue::of(&window).current();
        return n ? n->text : QString();
    }
    // In row order and with duplicates kept, so a test can count how often a name is listed.
    QStringList names(UsersTab* t) {
        QStringList out;
        for (int row = 0; row < t->model().rowCount(); ++row) out << t->model().record(row).name;
        return out;
    }

    // Needs openPanel() first, since it dereferences the panel. The tab is a child of the panel
    // and goes with it, and several tabs may stand side by side, one per collection.
    UsersTab* tab(std::shared_ptr<StaffCollection> staff) {
        auto* t = new UsersTab(*panel, std::move(staff), panel);
        EXPECT_TRUE(test::spinUntil([&] { return t->machine().state().kind == DocumentKind::loaded; }));
        return t;
    }

    // Each action in column 4 becomes "key:tooltip", in the order shown. An id that is not in the
    // table gives an empty list, the same as a row without actions.
    QStringList actionsOf(UsersTab* t, std::int64_t id) {
        const auto& model = t->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.record(row).id != id) continue;
            QStringList keys;
            for (const QVariant& a : model.index(row, 4).data(cellRole::actions).toList())
                keys << a.toMap().value("key").toString() + ":" + a.toMap().value("tooltip").toString();
            return keys;
        }
        return {};
    }

    // The editor open now (those closed before are gone first).
    UserEditDialog* editor() {
        // Dialogs closed earlier may still be waiting for deferred deletion. Without delivering
        // it, findChild could return a finished editor instead of the open one, or instead of
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return panel->window()->findChild<UserEditDialog*>();
    }
    // The pending deletion is delivered here, so the pointer must not be used after this call.
    static void close(UserEditDialog* d) {
        d->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // All four fields are overwritten, blanks included. For an edit, a blank password or PIN means
    // the stored one is kept.
    void fill(UserEditDialog* d, const QString& name, const QString& email, const QString& password,
              const QString& pin) {
        d->findChild<ui::TextField*>("name")->setText(name);
        d->findChild<ui::TextField*>("email")->setText(email);
        d->findChild<ui::TextField*>("password")->setText(password);
        d->findChild<ui::TextField*>("pin")->setText(pin);
    }

    // With no notice the colour is invalid, so isValid() serves as the wait for one to appear.
    QColor noticeGround() {
        const ui::Notice* n = ui::NoticeQueue::of(&window).current();
        return n ? n->ground : QColor();
    }

    // Every file under the temporary home that holds `text` as it stands.
    // A secret counts as found only when it stands alone: a four-digit PIN also turns up inside
    // millisecond times and generated ids (dashed groups included), which are not the PIN.
    QStringList filesHolding(const QString& text) {
        // The two lookarounds consume nothing, so a value between quotes, or at the very start or
        // end of a file, still matches, while 4821 inside 1748210 does not. Escaping keeps
        // punctuation in the text from being read as pattern.
        const QRegularExpression alone(
            QStringLiteral("(?<![-0-9A-Za-z])%1(?![-0-9A-Za-z])").arg(QRegularExpression::escape(text)));
        QStringList found;
        // Hidden files are listed only when asked for, and a secret left in one would otherwise go
        // unnoticed.
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // Decoding replaces bytes that are not valid UTF-8 instead of failing, so binary files
            // are searched as well.
            if (file.open(QIODevice::ReadOnly) && alone.match(QString::fromUtf8(file.readAll())).hasMatch())
                found << file.fileName();
        }
        return found;
    }
};

TEST_F(UsersScreenTest, AManagerSeesOwnersLockedAndMayGiveOnlyCashierAndWaiter) {
    openPanel("branch_manager");
    UsersTab* t = tab(online);
    EXPECT_EQ(t->counts(), (StaffCounts{4, 1, 1, 1}));
    EXPECT_EQ(actionsOf(t, 1), QStringList{"locked:managers_cannot_edit_owners"});
    // A manager may edit and delete an admin, though not give the admin role: who may be managed
    // and which roles may be given are separate rules.
    EXPECT_EQ(actionsOf(t, 2), (QStringList{"edit:edit", "delete:delete"}));
    EXPECT_EQ(t->model().index(0, 3).data().toString(), "••••") << "the PIN itself is never in the table";
    // The cell's value role tells whether a PIN is set, apart from the dots it displays. Adam in
    // row 1 has none.
    EXPECT_TRUE(t->model().index(0, 3).data(cellRole::value).toBool());
    EXPECT_FALSE(t->model().index(1, 3).data(cellRole::value).toBool());

    // The methods are called directly, past the locked row, to show that they refuse by themselves
    // and do not count on the buttons being absent.
    t->edit(t->model().record(0));  // the owner: nothing opens
    EXPECT_EQ(editor(), nullptr);
    t->confirmDelete(t->model().record(0));
    EXPECT_EQ(panel->window()->findChild<ui::Dialog*>(), nullptr);

    openUserEditor(*panel, online, std::nullopt);
    UserEditDialog* d = editor();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->restrictionBanner(), nullptr);
    QStringList cards;
    // A star marks the checked card, so one comparison covers the order of the cards and the role
    // chosen at the start.
    for (ui::RoleCard* c : d->roleCards()) cards << c->role().key + (c->isChecked() ? "*" : "");
    EXPECT_EQ(cards, (QStringList{"cashier*", "waiter"}));
    EXPECT_EQ(d->pinField()->echoMode(), QLineEdit::Password);
    close(d);

    // An admin opened by a manager keeps the admin role, shown alone and not to be chosen.
    t->edit(t->model().record(1));
    d = editor();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->roleCards().size(), 1u);
    EXPECT_EQ(d->roleCards()[0]->role().key, "branch_admin");
    EXPECT_FALSE(d->roleCards()[0]->isEnabled());
    // The save carries the role as stored, although this manager could not have given it.
    EXPECT_EQ(d->form().result().role, "branch_admin");
    EXPECT_EQ(d->findChild<ui::TextField*>("pin")->text(), "") << "the PIN opens empty";
    d->reject();
}

TEST_F(UsersScreenTest, AnOwnerWhoEditsTheirOwnEmailStaysOwner) {
    openPanel("branch_owner");
    UsersTab* t = tab(online);
    // Signed in as an owner but with id 99, so this row is not one's own account and delete is
    // offered. The own-account rule goes by id, not by role.
    EXPECT_EQ(actionsOf(t, 1), (QStringList{"edit:edit", "delete:delete"}));
    t->edit(t->model().record(0));
    UserEditDialog* d = editor();
    ASSERT_NE(d, nullptr);
    d->findChild<ui::TextField*>("email")->setText("ouafae@shop.ma");
    d->saveButton()->click();
    // The click only starts the save. The stored email shows when the request has arrived, and the
    // recorded requests are read after that.
    ASSERT_TRUE(
        test::spinUntil([&] { return server.shop().collection("users")[0]["email"] == "ouafae@shop.ma"; }));
    EXPECT_EQ(server.shop().collection("users")[0]["role"], "branch_owner");
    const auto put = server.requestsTo("PUT", "/api/v1/users/1");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].header("X-Actor-Role"), "branch_owner");
    EXPECT_FALSE(Json::parse(put[0].body.toStdString()).contains("pin_code"))
        << "a blank PIN keeps the stored one";
    // The back office has its new value before the reply reaches the screen, so the notice needs a
    // wait of its own.
    ASSERT_TRUE(test::spinUntil([&] { return noticeGround().isValid(); }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(ui::roles::NoticeTone::success));
}

// The account one is signed in with is edited, never deleted nor lowered: the table offers no
// delete on its row, the editor keeps its role, and the list machine refuses the delete with its
// reason, sending and queueing nothing.
TEST_F(UsersScreenTest, NobodyDeletesOrLowersTheAccountTheyAreSignedInWith) {
    // The row is the account's place in the seeded list, one less than its id.
    struct Case {
        const char* role;
        std::int64_t id;
        int row;
    };
    for (const Case& c :
         {Case{"branch_owner", 1, 0}, Case{"branch_admin", 2, 1}, Case{"branch_manager", 3, 2}}) {
        SCOPED_TRACE(c.role);
        openPanel(c.role, c.id);
        UsersTab* t = tab(online);
        EXPECT_EQ(actionsOf(t, c.id), QStringList{"edit:edit"});
        EXPECT_EQ(actionsOf(t, 4), (QStringList{"edit:edit", "delete:delete"})) << "others' accounts";

        // Row and id name the same account here, so this asks to delete the one signed in.
        t->confirmDelete(t->model().record(c.row));
        EXPECT_EQ(panel->window()->findChild<ui::Dialog*>(), nullptr) << "no question is asked";
        // Declared before the subscription, so it is destroyed after it: the listener writes to it
        // by reference.
        std::optional<ListOutcome> refused;
        Subscription heard = t->machine().listen([&](const StaffMachine::State& s) {
            // The listener hears the list's other states too, so only the outcome of a removal is
            // kept.
            if (isOutcomeOf(s, DocumentAction::remove)) refused = listOutcomeOf(s);
        });
        // The delete goes straight to the list machine, past the table and the question, to show
        // that the machine refuses it by itself.
        t->machine().add(DeleteStaffMember{c.id});
        ASSERT_TRUE(test::spinUntil([&] { return refused.has_value(); }));
        EXPECT_EQ(refused->kind, ListOutcome::Kind::failed);
        EXPECT_EQ(refused->message, kv::tr("own_account_not_deleted"));
        EXPECT_NE(refused->message, "own_account_not_deleted") << "a text, not its key";
        ASSERT_TRUE(test::spinUntil([&] { return noticeGround().isValid(); }));
        EXPECT_EQ(noticeGround(), ui::roles::noticeColor(ui::roles::NoticeTone::error));
        EXPECT_EQ(ui::NoticeQueue::of(&window).current()->text,
                  "Failed to delete: " + kv::tr("own_account_not_deleted"));
        // Otherwise the wait after the save below would be met by this error notice.
        ui::NoticeQueue::of(&window).clear();

        // The editor on one's own account: the stored role alone, not to be chosen.
        t->edit(t->model().record(c.row));
        UserEditDialog* d = editor();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->roleCards().size(), 1u);
        EXPECT_EQ(d->roleCards()[0]->role().key, c.role);
        EXPECT_FALSE(d->roleCards()[0]->isEnabled());
        // Only the role is locked: a new name on one's own account is saved as usual.
        d->findChild<ui::TextField*>("name")->setText("Renamed");
        d->saveButton()->click();
        ASSERT_TRUE(test::spinUntil([&] { return noticeGround().isValid(); }));
        EXPECT_EQ(noticeGround(), ui::roles::noticeColor(ui::roles::NoticeTone::success));
        ui::NoticeQueue::of(&window).clear();

        const Json& stored = server.shop().collection("users")[c.row];
        EXPECT_EQ(stored["name"], "Renamed");
        EXPECT_EQ(stored["role"], c.role);
        EXPECT_EQ(server.shop().collection("users").size(), 4u);
        // Neither a DELETE on the wire nor an entry in the queue, so the refused removal was not
        // put off for later either.
        EXPECT_TRUE(server.requestsTo("DELETE", QStringLiteral("/api/v1/users/%1").arg(c.id)).empty());
        EXPECT_EQ(queue->queue().size(), 0u);
        panel->close();
        // The panel and its tab must really be gone before the next turn opens another panel on
        // the same window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The refusal is the save's own, whatever screen calls it: online or offline, nothing is sent or
// queued. A change to another account, or to one's own name with the role kept, goes through.
TEST_F(UsersScreenTest, ASaveThatWouldLowerOnesOwnRoleIsRefusedBeforeAnythingIsSentOrQueued) {
    const StaffMember admin{
        .id = 2, .name = "Adam", .email = "admin@shop.ma", .role = QString("branch_admin")};
    const StaffActor self{.id = 2, .role = QString("branch_admin")};
    // Password and PIN are left unset, so the role is the only thing this save would change.
    const UserEditResult lowered{.name = "Adam", .email = "admin@shop.ma", .role = "cashier"};
    // Both collections are tried because they would fail differently: online the change would
    // reach the back office, offline it would land in the queue. The refusal has to come before
    // either.
    for (const auto& staff : {online, offline}) {
        try {
            // Waiting on the task passes its exception on, so the line after it is reached only
            // when the save was not refused.
            test::await(saveStaffMember(staff, admin, lowered, self));
            ADD_FAILURE() << "one's own role was lowered";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), kv::tr("own_role_not_lowered"));
        }
    }
    EXPECT_TRUE(server.requestsTo("PUT", "/api/v1/users/2").empty());
    EXPECT_EQ(queue->queue().size(), 0u);
    EXPECT_EQ(server.shop().collection("users")[1]["role"], "branch_admin");

    // Starts from the refused values and puts the role back, so keeping branch_admin is what lets
    // it through.
    UserEditResult renamed = lowered;
    renamed.name = "Adam B.";
    renamed.role = "branch_admin";
    EXPECT_EQ(test::await(saveStaffMember(online, admin, renamed, self)), WriteResult::done);
    const StaffActor other{.id = 1, .role = QString("branch_owner")};
    // The same record and the same lowered values as the refused save. Only the actor differs, id
    // 1 instead of 2, and now the change is made.
    EXPECT_EQ(test::await(saveStaffMember(online, admin, lowered, other)), WriteResult::done);
    EXPECT_EQ(server.shop().collection("users")[1]["role"], "cashier");
}

TEST_F(UsersScreenTest, StaffWritesOnlineAndOfflineLeaveNoPinOrPasswordInAnyPlainFile) {
    openPanel("branch_admin");
    UsersTab* t = tab(online);
    // The callback reads the tab's list again after the save, which is what brings the fifth row
    // into the table below.
    openUserEditor(*panel, online, std::nullopt, [t] { t->reload(); });
    fill(editor(), "Sam", "sam@shop.ma", "online-secret", "4821");
    editor()->saveButton()->click();
    // Four seeded accounts and the new one.
    ASSERT_TRUE(test::spinUntil([&] { return server.shop().collection("users").size() == 5; }));
    ASSERT_TRUE(test::spinUntil([&] { return t->model().rowCount() == 5; }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(ui::roles::NoticeTone::success));
    ui::NoticeQueue::of(&window).clear();

    // Offline: the create is queued (orange) and listed from the copy; an update and a delete too.
    UsersTab* cut = tab(offline);
    // The online tab above has already read the list. Without that read there would be no kept
    // copy for this collection to show.
    EXPECT_TRUE(cut->machine().state().fromCopy);
    openUserEditor(*panel, offline, std::nullopt);
    fill(editor(), "Omar", "omar@shop.ma", "offline-secret", "7319");
    editor()->saveButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return noticeGround().isValid(); }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(ui::roles::NoticeTone::queued));
    ui::NoticeQueue::of(&window).clear();
    // Row 3 is still Karim: the copy keeps the back office's order, and Sam was added after him.
    openUserEditor(*panel, offline, cut->model().record(3));
    fill(editor(), "Karim B.", "k@shop.ma", "", "5482");
    editor()->saveButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return noticeGround().isValid(); }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(ui::roles::NoticeTone::queued));
    cut->reload();
    ASSERT_TRUE(test::spinUntil(
        [&] { return cut->machine().state().kind == DocumentKind::loaded && cut->model().rowCount() == 6; }));
    // One entry for the create and one for the edit. Sam's account went straight to the back
    // office and left nothing waiting.
    EXPECT_EQ(queue->queue().size(), 2u);

    // The list copy and the queue are plain files of the data folder: they hold the names, never
    // a PIN or a password.
    EXPECT_GE(filesHolding("Omar").size(), 2) << "the list copy and the queue file";
    // The last value was never typed here. It is Karim's stored PIN, which the back office sends
    // with the list, so reading the list must not leave it in the kept copy.
    for (const QString secret : {"4821", "online-secret", "7319", "offline-secret", "5482", "4444"})
        EXPECT_EQ(filesHolding(secret), QStringList{}) << secret.toStdString();
}

// A new account the back office kept but answered with a 500 is not known to be made: the editor
// says the back office may have kept it and stays open as it was, and the list is read again at
// once, showing what the back office made. Save again sends the editor's one request id, which the
// back office answers with its first result: one account, and the editor closes.
TEST_F(UsersScreenTest, ANewUserTheBackOfficeKeptButAnswered500IsMadeOnceWhenSavedAgain) {
    UsersTab* t = panelTab("branch_admin", online);
    FakeReply failing = FakeReply::error(500, "Server Error");
    // The fake makes the account first and only then answers with the error. The script covers a
    // single request, so the second save gets a normal answer.
    failing.applyFirst = true;
    server.scriptOnce("POST", "/api/v1/users", failing);
    openUserEditor(*panel, online, std::nullopt);
    // A QPointer turns null when the dialog is deleted, so it can still be asked after the save
    // that closes it.
    QPointer<UserEditDialog> d = editor();
    ASSERT_NE(d, nullptr);
    fill(d, "Sam", "sam@shop.ma", "first-secret", "4821");
    d->saveButton()->click();

    ASSERT_TRUE(test::spinUntil([&] { return !noticeText().isEmpty(); }));
    EXPECT_EQ(noticeText(), kv::tr("user_create_unconfirmed").arg(500));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(ui::roles::NoticeTone::error));
    // editor() delivers pending deletions first, so getting the same pointer back shows that this
    // dialog was not closed and replaced.
    ASSERT_EQ(editor(), d) << "the editor stays for another save";
    EXPECT_FALSE(d->isBusy());
    EXPECT_EQ(d->findChild<ui::TextField*>("email")->text(), "sam@shop.ma") << "as it was";
    EXPECT_EQ(server.shop().collection("users").size(), 5u) << "the back office kept it";
    EXPECT_TRUE(test::spinUntil([&] { return names(t).contains("Sam"); }))
        << "the list is read again at once";
    EXPECT_EQ(t->area()->mode(), ui::LoadArea::Mode::content);
    // The first counter is the total: four seeded accounts and the one kept despite the error.
    EXPECT_EQ(t->counterText(0), "5") << "the figures are the back office's";
    ASSERT_EQ(editor(), d) << "still open";

    ui::NoticeQueue::of(&window).clear();
    d->saveButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return noticeText() == kv::tr("user_created"); }))
        << noticeText().toStdString();
    EXPECT_EQ(server.shop().collection("users").size(), 5u) << "made once";
    // Either the dialog is already deleted or it is finished and waiting for that. Testing the
    // null first keeps the second half from being called on nothing.
    EXPECT_TRUE(test::spinUntil([&] { return !d || d->isFinished(); })) << "a save kept closes the editor";
    const auto tries = server.requestsTo("POST", "/api/v1/users");
    ASSERT_EQ(tries.size(), 2u);
    // Checked on its own because two missing headers would also compare equal below.
    EXPECT_FALSE(tries[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(tries[1].header("Idempotency-Key"), tries[0].header("Idempotency-Key"));
    EXPECT_TRUE(test::spinUntil([&] { return t->model().rowCount() == 5; }));
}

// A new account the back office kept though it answered 500, its name then changed and saved
// again: what the first save sent (its password and PIN too) goes again under its request id, so
// the back office holds one account as first sent, the list agrees, and the notice names it and
// says the change was not saved. Out of reach (down, or its reply lost), the first values wait in
// the queue under the same id and are made once.
TEST_F(UsersScreenTest, ANewUserChangedAfterA500IsMadeAsFirstSentAndSaysTheChangeWasNotSaved) {
    // Needed here because this test processes the queue and its entries need routes to go out by.
    addCatalogQueueRoutes(*queue);
    // Saved through a client that gives a lost reply up.
    const auto saving = staffOver(std::make_shared<HttpClient>(
        HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kReplyLostTimeoutMs}));
    UsersTab* t = panelTab("branch_admin", saving);
    const QString path = "/api/v1/users";
    // Each way is a different condition for the second save. A way gives cut() to bring it about,
    // back() to undo it, and online() to tell which outcome to expect.
    const std::vector<test::SaveAgainWay> ways = test::saveAgainWays(server, port, path);
    for (std::size_t i = 0; i < ways.size(); ++i) {
        const test::SaveAgainWay& way = ways[i];
        SCOPED_TRACE(way.name);
        const QString first = QStringLiteral("Sam%1").arg(i);
        const QString email = QStringLiteral("sam%1@shop.ma").arg(i);
        // The check on request ids at the end must see this turn's requests only.
        server.clearRequests();
        test::failAfterMaking(server, path);
        openUserEditor(*panel, saving, std::nullopt);
        QPointer<UserEditDialog> d = editor();
        ASSERT_NE(d, nullptr);
        fill(d, first, email, "first-secret", "4821");
        d->saveButton()->click();
        ASSERT_TRUE(
            test::spinUntil([&] { return noticeText() == kv::tr("user_create_unconfirmed").arg(500); }));
        EXPECT_TRUE(test::spinUntil([&] { return names(t).contains(first); })) << "read again at once";

        ui::NoticeQueue::of(&window).clear();
        // Changed only after the first save was sent, so the editor now differs from what the back
        // office may hold.
        d->findChild<ui::TextField*>("name")->setText("Changed");
        // The connection is cut between the two saves: the first must reach the back office, the
        // second meets the trouble.
        way.cut();
        d->saveButton()->click();
        // The notice names the account as first sent, not by the new name in the field.
        const QString named = QStringLiteral("%1 (%2)").arg(first, email);
        ASSERT_TRUE(test::spinUntil([&] {
            // Within reach, the account is confirmed as made. Out of reach, the first values are
            // queued, and the notice says so.
            return noticeText() == (way.online() ? kv::tr("user_made_as_first_sent").arg(named)
                                                 : kv::tr("create_queued_as_first_sent").arg(named));
        })) << noticeText().toStdString();
        EXPECT_TRUE(test::spinUntil([&] { return !d || d->isFinished(); })) << "the editor closes";
        if (!way.online()) {
            // One entry only: the changed name must not wait beside the first one as a second
            // account.
            ASSERT_EQ(queue->length(), 1u);
            EXPECT_EQ(queue->queue()[0].payload["name"], first.toStdString()) << "the first values wait";
            way.back();
            // One entry is delivered once the connection is back. It repeats what the first save
            // already made, under the same request id, so no second account comes of it.
            EXPECT_EQ(test::await(queue->processQueue()), 1);
            EXPECT_TRUE(queue->parked().empty()) << "sent again as it was first sent, never refused";
        }
        // Every try of this turn must carry the same id with the same body, which is why the
        // changed name may not be slipped into a repeated request.
        test::expectOneRequestIdOneBody(server, path);
        EXPECT_EQ(test::heldWith(server, "users", "name", first), 1) << "made once, as first sent";
        EXPECT_EQ(test::heldWith(server, "users", "name", "Changed"), 0);
        t->reload();
        EXPECT_TRUE(test::spinUntil([&] {
            // Three things must agree: the first name listed once, the changed name absent, and
            // the total equal to what the server holds.
            return names(t).count(first) == 1 && !names(t).contains("Changed") &&
                   t->counterText(0) == QString::number(server.shop().collection("users").size());
        })) << names(t).join(' ').toStdString();
        ui::NoticeQueue::of(&window).clear();
    }
}

// A user created or edited while the back office is down is marked on its row as waiting until the
// back office has it; one it refuses is marked refused with its words and the way to resend or
// discard it.
TEST_F(UsersScreenTest, AUserWhoseWriteWaitsOrWasRefusedIsMarkedOnTheirRow) {
    addCatalogQueueRoutes(*queue);
    openPanel("branch_admin");
    // Reading the list online leaves the copy that the offline tab below shows. The tab itself is
    // not needed afterwards.
    tab(online);  // the list kept on this terminal
    UsersTab* t = tab(offline);
    // Rows are looked up by name because saving renames one and adds another. A name that is not
    // listed gives -1, so Karim's row is checked before his record is used.
    const auto rowOf = [](UsersTab* in, const QString& name) {
        for (int row = 0; row < in->model().rowCount(); ++row)
            if (in->model().record(row).name == name) return row;
        return -1;
    };
    // Badge and tooltip both sit on the first column, next to the name.
    const auto badgeOf = [&](UsersTab* in, const QString& name) {
        return in->model().index(rowOf(in, name), 0).data(cellRole::badge).toString();
    };
    const auto tipOf = [&](UsersTab* in, const QString& name) {
        return in->model().index(rowOf(in, name), 0).data(Qt::ToolTipRole).toString();
    };

    ASSERT_GE(rowOf(t, "Karim"), 0);
    openUserEditor(*panel, offline, t->model().record(rowOf(t, "Karim")));
    fill(editor(), "Karim B.", "k@shop.ma", "", "5482");
    editor()->saveButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return noticeGround().isValid(); }));
    // Cleared so that the next wait sees the notice of the create and not this one.
    ui::NoticeQueue::of(&window).clear();
    openUserEditor(*panel, offline, std::nullopt);
    fill(editor(), "Omar", "omar@shop.ma", "offline-secret", "7319");
    editor()->saveButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return noticeGround().isValid(); }));
    t->reload();
    // Four seeded accounts and the waiting Omar. Karim's waiting edit shows as his new name on the
    // row he already had.
    ASSERT_TRUE(test::spinUntil(
        [&] { return t->machine().state().kind == DocumentKind::loaded && t->model().rowCount() == 5; }));

    for (const QString name : {"Karim B.", "Omar"}) {
        EXPECT_EQ(badgeOf(t, name), "WAITING") << name.toStdString();
        EXPECT_EQ(tipOf(t, name), "Saved offline — waiting to be sent to the back office")
            << name.toStdString();
    }
    EXPECT_EQ(badgeOf(t, "Mona"), "") << "nothing waits for Mona";
    EXPECT_EQ(tipOf(t, "Mona"), "");

    // The back office answers again: it takes the create and refuses the edit.
    server.scriptOnce("PUT", "/api/v1/users/4",
                      FakeReply::json(Json{{"message", "The given data was invalid."},
                                           {"errors", {{"email", {"The email is already taken."}}}}},
                                      422));
    test::await(queue->processQueue());
    // A new tab over the live collection, so its rows start from what the back office holds now.
    UsersTab* back = tab(online);
    ASSERT_EQ(back->model().rowCount(), 5);
    EXPECT_EQ(badgeOf(back, "Omar"), "") << "the back office has Omar now";
    // The name is Karim again and not Karim B.: the rename was refused, so the row shows the
    // stored record with the mark beside it.
    EXPECT_EQ(badgeOf(back, "Karim"), "REFUSED");
    EXPECT_EQ(tipOf(back, "Karim"), "Refused by the back office: The email is already taken.");
    // The action for the refused write comes first on the row. value(0) gives an empty text when
    // there are no actions, so a missing one fails the comparison and does not crash.
    EXPECT_EQ(actionsOf(back, 4).value(0), "refused_write:queued_refused_action");
    EXPECT_FALSE(actionsOf(back, 3).join(',').contains("refused_write"));
}

// --- Shifts ---------------------------------------------------------------------------------------

class ShiftScreensTest : public test::ShiftStoreTest {
protected:
    QWidget window;

    void SetUp() override {
        connectTo(unreachableAddress());
        window.resize(1366, 768);
        window.show();
    }

    // By default no users are known, so no names can be looked up. The list lives in the lambda
    // and the coroutine reaches it there, so the context must stay alive until the task has run.
    // Prices end in DH, which the expected texts below depend on.
    ShiftsContext context(QList<User> users = {}) {
        return ShiftsContext{
            .database = db,
            .users = [users]() -> QCoro::Task<QList<User>> { co_return users; },
            .formatPrice = MoneyFormat::fixed("DH"),
        };
    }

    // The shift's row is read when the dialog opens, so a shift must be closed before this call
    // for its report to show it closed. It returns once loading has ended, whether that went well
    // or not.
    ShiftReportDialog* openReport(std::int64_t id) {
        auto* d = ShiftReportDialog::open(&window, shiftRow(id), context());
        EXPECT_TRUE(test::spinUntil([&] { return !d->isLoading(); }));
        return d;
    }
};

TEST_F(ShiftScreensTest, AZeroDifferenceShowsPlusZeroInGreyAndAnOpenShiftADash) {
    // 100 in the register at opening and a cash sale of 60 make 160 expected. Closing with 160
    // counted leaves a difference of 0, shown with a plus sign and in the neutral colour.
    const std::int64_t id = *open(100).id;
    sell("s1", 60, "cash", Json{{"paid", 60}});
    // The clock is a fake one and stands still unless moved, so the closing time has to be set
    // apart from the opening by hand.
    clock->advance(std::chrono::minutes(5));
    close(id, 160);
    ShiftReportDialog* d = openReport(id);
    EXPECT_EQ(d->cardText(3), "+0.00 DH");
    EXPECT_EQ(d->differenceInk(), ui::color(ui::roles::tones::neutral.ink));
    EXPECT_EQ(d->cardText(1), "160.00 DH");
    EXPECT_TRUE(d->printButton()->isEnabled());
    d->reject();

    const std::int64_t running = *open(20).id;
    d = openReport(running);
    // While a shift runs nothing has been counted yet, so there is no difference to show. A zero
    // would read as a register that agrees.
    EXPECT_EQ(d->cardText(3), "—");
    EXPECT_EQ(d->cardText(0), "20.00 DH") << "in register: the expected cash while open";
    d->reject();
}

TEST_F(ShiftScreensTest, TheDetailsReadTheOrdersLinesWhenFirstShownAndPrintThem) {
    const std::int64_t id = *open(100).id;
    // Written out in full because the report's details need an order line: two teas at 30 make the
    // total of 60. The order is dated 60 seconds after the opening, inside a shift that is closed
    // after five minutes.
    orders.createOrder(Order{.uuid = "with-lines",
                             .total = 60,
                             .createdAt = clock->now().addSecs(60),
                             .items = {OrderItem{.productName = "Mint tea", .quantity = 2, .price = 30}},
                             .paymentMethod = "cash",
                             .paymentDetails = Json{{"paid", 60}}},
                       0);
    clock->advance(std::chrono::minutes(5));
    close(id, 160);
    ShiftReportDialog* d = openReport(id);
    // Loading has ended by now, so the lines are still unread because they were not asked for, not
    // because they are late.
    EXPECT_FALSE(d->detailsReady()) << "the summary reads no lines";
    d->showDetails(true);
    ASSERT_TRUE(test::spinUntil([&] { return d->detailsReady(); }));
    EXPECT_EQ(d->area()->mode(), ui::LoadArea::Mode::content);
    auto* table = d->findChild<ui::RecordTableView*>("ordersTable");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_TRUE(table->model()->index(0, 0).data(cellRole::secondary).toString().startsWith("Mint tea x2"));
    d->reject();

    // Print with the details asked before the lines are read: the preview opens once they are.
    sl().registerSingleton<SecureStore>(std::make_shared<test::MemorySecureStore>());
    sl().registerSingleton<HardwareService>(std::make_shared<test::FakeHardwareService>());
    d = openReport(id);
    d->showDetails(true);
    // Called at once, with no wait after asking for the details, so printing has to hold back
    // until the lines are there.
    d->print();
    const auto preview = [] {
        // The search goes through every widget of the application, so it does not depend on which
        // parent the preview was given.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* p = qobject_cast<PrintPreviewDialog*>(w)) return p;
        // The cast gives both returns the same pointer type, which a lambda without a declared
        // return type needs.
        return static_cast<PrintPreviewDialog*>(nullptr);
    };
    ASSERT_TRUE(test::spinUntil([&] { return preview() != nullptr; }));
    EXPECT_TRUE(d->detailsReady());
    // The preview goes before the locator is reset, so it does not outlive the services registered
    // for it. The reset keeps them from reaching the next test.
    delete preview();
    sl().reset();
}

TEST_F(ShiftScreensTest, AReportThatCannotBeReadShowsTheErrorAndCannotBePrinted) {
    const std::int64_t id = *open(100).id;
    // Renaming the table makes the report's queries on it fail, while the shift's own row can
    // still be read and the dialog can open.
    db->connection().executeScript("ALTER TABLE \"cash_transactions\" RENAME TO \"gone\";");
    ShiftReportDialog* d = openReport(id);
    EXPECT_TRUE(d->failed());
    EXPECT_EQ(d->area()->mode(), ui::LoadArea::Mode::problem);
    EXPECT_FALSE(d->printButton()->isEnabled());
    // Called directly, past the disabled button, to show that print() itself does nothing for a
    // report that failed.
    d->print();
    EXPECT_EQ(window.findChild<PrintPreviewDialog*>(), nullptr);
}

TEST_F(ShiftScreensTest, TheShiftsTabListsTheDifferenceItsReportShowsAndNamesTheCashiers) {
    // Opened with no cashier name, so the name found at the end must have come from the list of
    // users.
    const std::int64_t shortShift = *open(100, std::nullopt).id;
    sell("s1", 60, "cash", Json{{"paid", 60}});
    clock->advance(std::chrono::minutes(5));
    // 100 and a sale of 60 make 160 expected; 155 counted is 5 short. The second shift opens with
    // 10 and closes with 10, so it is even.
    close(shortShift, 155);
    const std::int64_t even = *open(10).id;
    clock->advance(std::chrono::minutes(5));
    close(even, 10);
    // Left open, so that the list holds a shift without a difference.
    open(30);

    User nadia;
    nadia.id = 4;
    nadia.name = "Nadia B.";
    ManagementPanel* panel = nullptr;
    User admin;
    admin.role = "branch_admin";
    panel = ManagementPanel::show(&window, std::make_shared<PanelTabRegistry>(),
                                  {[admin] { return std::optional(admin); }, {}});
    auto* tab = new ShiftsTab(*panel, context({nadia}), panel);
    ASSERT_TRUE(test::spinUntil([&] { return !tab->isLoading(); }));
    // Three shifts in all: one still running and two closed.
    EXPECT_EQ(tab->counterText(0), "3");
    EXPECT_EQ(tab->counterText(1), "1");
    EXPECT_EQ(tab->counterText(2), "2");
    const auto cell = [&](int row, int column) {
        return tab->table()->model()->index(row, column).data().toString();
    };
    // Newest first: the open one, the even one, the short one.
    EXPECT_EQ(cell(0, 6), "");
    // The table shows zero without a sign, while the report puts a plus before it. The open
    // shift's cell above is empty where the report has a dash.
    EXPECT_EQ(cell(1, 6), "0.00 DH");
    EXPECT_EQ(cell(2, 6), "-5.00 DH");
    // Opening cash of 100 plus the sale of 60, the same sum the difference of -5 is taken from.
    EXPECT_EQ(cell(2, 4), "160.00 DH");
    EXPECT_EQ(cell(2, 0), "Nadia B.") << "the name written back from the users who may sign in";
    // Read again from the database, so the name was stored on the shift and not just shown in the
    // table.
    EXPECT_EQ(shiftRow(shortShift).cashierName, std::optional<std::string>("Nadia B."));

    ShiftReportDialog* d = openReport(shortShift);
    // The report must come to the same figure as the list. A shortage is drawn in the danger
    // colour, where a zero difference is neutral.
    EXPECT_EQ(d->cardText(3), "-5.00 DH");
    EXPECT_EQ(d->differenceInk(), ui::color(ui::roles::tones::danger.ink));
}

}  // namespace
