// Who may give which staff role, what the staff editor opens with and accepts, and how the users
// tab reads and counts the staff list.

#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "core/i18n/app_translations.h"
#include "features/backoffice/domain/staff_roles.h"
#include "features/staff/domain/staff_member.h"
#include "features/staff/presentation/user_form.h"

using namespace kv;

namespace {

using Roles = std::vector<QString>;

// The account has id 7 throughout, so an actor built with id 7 is acting on their own account and
// one with id 8 on somebody else's. Only the stored role varies.
StaffMember member(std::optional<QString> role) {
    return StaffMember{
        .id = 7, .name = "Salma", .email = "s@shop.ma", .role = std::move(role), .hasPin = true};
}

TEST(StaffRoles, AnActingRoleOffersOnlyWhatItMayGiveAndNeverTheOwner) {
    // The offer is compared as a whole vector, so the order of the roles counts as well as which
    // ones are in it.
    const Roles all{"cashier", "waiter", "branch_manager", "branch_admin"};
    // The last two rows differ: QString() is a role that is present but null, std::nullopt is no
    // role at all. Neither may give anything.
    const std::vector<std::pair<std::optional<QString>, Roles>> cases{
        {QString("branch_owner"), all},
        {QString("branch_admin"), all},
        {QString("branch_manager"), {"cashier", "waiter"}},
        {QString("cashier"), {}},
        {QString("waiter"), {}},
        {QString("Branch_Admin"), {}},  // compared exactly
        {QString(), {}},
        {std::nullopt, {}},
    };
    for (const auto& [acting, offered] : cases) {
        SCOPED_TRACE(acting.value_or("<none>").toStdString());
        EXPECT_EQ(assignableRoleKeys(acting), offered);
        // This holds for an owner too: nobody gives the owner's role, not even somebody who has
        // it. A stored owner keeps it only because the editor locks what it cannot offer.
        EXPECT_FALSE(mayAssignRole(acting, "branch_owner"));
    }
}

TEST(StaffRoles, TheEditorKeepsARoleTheActingUserMayNotGiveInsteadOfDemotingIt) {
    struct Case {
        const char* name;
        std::optional<QString> acting;
        std::optional<StaffMember> record;
        QString role;
        bool locked, restricted;
    };
    // Locking compares the stored role with what the acting role may give. A manager may give
    // cashier and waiter, so a stored branch_admin is locked while a stored waiter stays open to
    // choice. The restricted flag follows the acting role instead: true in each manager row
    // whatever the record, false in the others.
    const std::vector<Case> cases{
        {"a new account by a manager starts as cashier", QString("branch_manager"), std::nullopt, "cashier",
         false, true},
        {"a new account by an admin starts as cashier", QString("branch_admin"), std::nullopt, "cashier",
         false, false},
        {"an owner editing an owner keeps the owner's role", QString("branch_owner"),
         member(QString("branch_owner")), "branch_owner", true, false},
        {"a manager editing an admin keeps the admin's role", QString("branch_manager"),
         member(QString("branch_admin")), "branch_admin", true, true},
        {"a manager editing a waiter may choose", QString("branch_manager"), member(QString("waiter")),
         "waiter", false, true},
        {"a record without a role opens as cashier", QString("branch_admin"), member(std::nullopt), "cashier",
         false, false},
        {"a cashier may give nothing: a new account has no role", QString("cashier"), std::nullopt, "", false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The acting side is a bare role here, with no account id, so the lock can come only from
        // the roles. The own-account cases further down pass a whole StaffActor.
        UserForm f = UserForm::of(c.record, c.acting);
        EXPECT_EQ(f.role, c.role);
        EXPECT_EQ(f.roleLocked, c.locked);
        EXPECT_EQ(f.restricted, c.restricted);
        const QString before = f.role;
        f.chooseRole("cashier");
        // The condition reads as (locked or nothing offered), then the choice between the two
        // values. A manager on a waiter ends with cashier; a manager on an admin keeps
        // branch_admin; a cashier, who is offered nothing, keeps the empty role.
        EXPECT_EQ(f.role, c.locked || f.offeredRoles.empty() ? before : QString("cashier"));
        f.chooseRole("branch_owner");  // never offered: only a stored owner stays owner
        EXPECT_EQ(f.role == "branch_owner", c.role == "branch_owner");
    }
}

TEST(StaffRoles, AnOwnerWhoEditsTheirOwnEmailStaysOwner) {
    UserForm f = UserForm::of(member(QString("branch_owner")), QString("branch_owner"));
    f.email = "new@shop.ma";
    // The password field is blank here, which is valid only because a stored account is being
    // edited. A new account would fail on it.
    ASSERT_TRUE(f.isValid());
    EXPECT_EQ(f.result().role, "branch_owner");
    // An absent optional, not an empty text, is what stands for a value left alone. Whoever builds
    // the request can then leave the key out instead of sending a blank that would overwrite the
    // stored one.
    EXPECT_EQ(f.result().pinCode, std::nullopt);   // the PIN opens empty and stays as stored
    EXPECT_EQ(f.result().password, std::nullopt);  // so does the password
}

TEST(StaffRoles, OnesOwnAccountIsNeverRemovedNorLowered) {
    struct Case {
        const char* name;
        StaffActor actor;
        std::optional<QString> stored;
        QString role;  // the role given
        bool removable, roleAllowed;
    };
    const auto as = [](std::optional<std::int64_t> id, const char* role) {
        return StaffActor{.id = id, .role = QString(role)};
    };
    // Each stored account has id 7, so the actor's id decides whether the own-account rules apply.
    // With no id there is nothing to match, and even an owner's record may be changed. When the
    // stored role is missing, the actor's role is the one compared: branch_admin to cashier is a
    // lowering and is refused.
    const std::vector<Case> cases{
        {"the owner on their own account", as(7, "branch_owner"), QString("branch_owner"), "branch_admin",
         false, false},
        {"the owner keeping their role", as(7, "branch_owner"), QString("branch_owner"), "branch_owner",
         false, true},
        {"an admin lowering themselves", as(7, "branch_admin"), QString("branch_admin"), "cashier", false,
         false},
        {"an admin keeping their role", as(7, "branch_admin"), QString("branch_admin"), "branch_admin", false,
         true},
        {"a manager making themselves a waiter", as(7, "branch_manager"), QString("branch_manager"), "waiter",
         false, false},
        {"a stored record without a role: the signed-in role counts", as(7, "branch_admin"), std::nullopt,
         "cashier", false, false},
        {"an admin on another admin", as(8, "branch_admin"), QString("branch_admin"), "cashier", true, true},
        {"nobody signed in", as(std::nullopt, "branch_admin"), QString("branch_owner"), "cashier", true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StaffMember stored = member(c.stored);
        // Both functions answer with the reason for refusing, and an empty text means the action
        // is allowed.
        EXPECT_EQ(removalProblem(c.actor, stored.id).isEmpty(), c.removable);
        EXPECT_EQ(roleChangeProblem(c.actor, stored, c.role).isEmpty(), c.roleAllowed);
    }
    // The loop looks only at whether a reason is given, so the exact text of each refusal is
    // checked here, once per function.
    EXPECT_EQ(removalProblem(as(7, "branch_owner"), 7), kv::tr("own_account_not_deleted"));
    EXPECT_EQ(roleChangeProblem(as(7, "branch_admin"), member(QString("branch_admin")), "waiter"),
              kv::tr("own_role_not_lowered"));

    // The editor on one's own account keeps its role, and shows why.
    for (const char* role : {"branch_owner", "branch_admin", "branch_manager"}) {
        SCOPED_TRACE(role);
        UserForm f = UserForm::of(member(QString(role)), as(7, role));
        EXPECT_TRUE(f.ownAccount);
        // For the admin this lock cannot come from the role rule, since an admin may give
        // branch_admin. It comes from the matching id.
        EXPECT_TRUE(f.roleLocked);
        f.chooseRole("cashier");
        EXPECT_EQ(f.result().role, role);
    }
    // The same roles as the admin's turn in the loop, with id 8 in place of 7: the lock is gone.
    EXPECT_FALSE(UserForm::of(member(QString("branch_admin")), as(8, "branch_admin")).roleLocked);
}

TEST(StaffEditorForm, ValidatesEveryFieldWithItsMessage) {
    struct Case {
        const char* name;
        bool editing;
        QString field, value;
        QString message;
    };
    // Lengths are tried on both sides of the limit: a password of three characters fails and one
    // of six passes, while a PIN of three or six digits fails and one of four passes. A PIN is
    // text, so the leading zero in 0427 counts as a digit.
    const std::vector<Case> cases{
        {"empty name", false, "name", "  ", "Name is required"},
        {"empty email", false, "email", "", "Email is required"},
        {"email without @", false, "email", "sam.shop.ma", "Invalid email address"},
        {"any text holding @", false, "email", "a@b", ""},
        {"no password on create", false, "password", "", "Password is required"},
        {"short password", false, "password", "abc", "Minimum 6 characters"},
        {"six characters", false, "password", "abcdef", ""},
        {"no password on edit keeps it", true, "password", "", ""},
        {"short password on edit", true, "password", "abc", "Minimum 6 characters"},
        {"no PIN", false, "pin", "", ""},
        {"a four-digit PIN", false, "pin", "0427", ""},
        {"three digits", false, "pin", "042", "The PIN must be 4 digits"},
        {"six digits", false, "pin", "042700", "The PIN must be 4 digits"},
        {"letters", false, "pin", "04a7", "The PIN must be 4 digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserForm f = UserForm::of(c.editing ? std::optional(member(QString("cashier"))) : std::nullopt,
                                  QString("branch_admin"));
        // All fields are made good first, so that the single one overwritten below decides
        // isValid(). An edit starts with a blank password because blank means keep; a new account
        // needs a real one.
        f.name = "Sam";
        f.email = "sam@shop.ma";
        f.password = c.editing ? QString() : QString("secret1");
        // Any field name other than the three listed falls through to the password, here and in
        // the matching choice of problem below. A new field needs a branch in both.
        QString* target = c.field == "name"    ? &f.name
                          : c.field == "email" ? &f.email
                          : c.field == "pin"   ? &f.pin
                                               : &f.password;
        *target = c.value;
        const QString problem = c.field == "name"    ? f.nameProblem()
                                : c.field == "email" ? f.emailProblem()
                                : c.field == "pin"   ? f.pinProblem()
                                                     : f.passwordProblem();
        EXPECT_EQ(problem, c.message);
        EXPECT_EQ(f.isValid(), c.message.isEmpty());
    }
}

TEST(StaffEditorForm, TheResultTrimsNameAndEmailAndKeepsThePasswordAsTyped) {
    UserForm f = UserForm::of(std::nullopt, QString("branch_manager"));
    f.name = "  Sam  ";
    f.email = " sam@shop.ma ";
    // The spaces are part of the password. Trimming them would store a different one from what the
    // person typed.
    f.password = " secret ";
    f.pin = "1234";
    // A new account starts as cashier, and waiter is among the roles a manager may give, so this
    // choice takes effect.
    f.chooseRole("waiter");
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside would split the macro's arguments.
    EXPECT_EQ(f.result(), (UserEditResult{.name = "Sam",
                                          .email = "sam@shop.ma",
                                          .password = QString(" secret "),
                                          .pinCode = QString("1234"),
                                          .role = "waiter"}));
}

TEST(UsersList, ReadsRecordsCountsRolesAndLocksOwnersForManagers) {
    const auto read = [](const char* text) {
        return StaffMember::read(Json::parse(text), ErrorKind::UnexpectedReply);
    };
    // The records tell of a PIN in four ways: a has_pin flag, an empty pin_code, a filled
    // pin_code, and neither key. The last one has only an id and a name, and must still read.
    const std::vector<StaffMember> members{
        read(R"({"id":1,"name":"Owner","email":"o@shop.ma","role":"branch_owner","has_pin":true})"),
        read(R"({"id":2,"name":"Admin","email":"a@shop.ma","role":"branch_admin","pin_code":""})"),
        read(R"({"id":3,"name":"Manager","email":"m@shop.ma","role":"branch_manager","pin_code":"1234"})"),
        read(R"({"id":4,"name":"Cash","email":"c@shop.ma","role":"cashier"})"),
        read(R"({"id":5,"name":"Nobody"})"),
    };
    EXPECT_TRUE(members[0].hasPin);
    EXPECT_FALSE(members[1].hasPin);  // an empty PIN is none
    EXPECT_TRUE(members[2].hasPin);
    EXPECT_EQ(members[4].email, "");
    EXPECT_EQ(staffCounts(members), (StaffCounts{5, 1, 1, 1}));  // the record without a role counts once

    const std::optional<QString> manager = QString("branch_manager");
    EXPECT_FALSE(canManageUser(manager, members[0]));
    // The loop starts after the owner. It takes in the record without a role, which a manager may
    // manage.
    for (std::size_t i = 1; i < members.size(); ++i) EXPECT_TRUE(canManageUser(manager, members[i]));
    for (const auto& acting :
         {std::optional<QString>("branch_owner"), std::optional<QString>("branch_admin")})
        EXPECT_TRUE(canManageUser(acting, members[0]));

    EXPECT_EQ(roleLabel("branch_manager"), "Branch Manager");
    EXPECT_EQ(roleLabel("waiter"), "Waiter");
    // Underscores separate words and empty pieces are dropped, so leading, doubled and trailing
    // ones leave no stray spaces.
    EXPECT_EQ(roleLabel("_odd__word_"), "Odd Word");
}

TEST(UsersList, ARecordThatDoesNotReadIsRefusedNamingTheKeyWithTheKindGiven) {
    // Each record is good up to the key named in its message. In the last one the empty pin_code
    // settles nothing, so has_pin is looked at and its text value refused.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name":"Sam"})", "Unreadable user: \"id\" is missing"},
        {R"({"id":"4"})", "Unreadable user: \"id\" must be an integer"},
        {R"({"id":4,"name":5})", "Unreadable user: \"name\" must be text or null"},
        {R"({"id":4,"email":[]})", "Unreadable user: \"email\" must be text or null"},
        {R"({"id":4,"role":3})", "Unreadable user: \"role\" must be text or null"},
        {R"({"id":4,"pin_code":1234})", "Unreadable user: \"pin_code\" must be text or null"},
        {R"({"id":4,"pin_code":"","has_pin":"yes"})", "Unreadable user: \"has_pin\" must be a boolean"},
    };
    for (const auto& [json, message] : cases) {
        try {
            // The kind is Cache here, unlike the other reads in this test and the one above, so
            // the check below proves that the exception carries the caller's kind and not a fixed
            // one.
            StaffMember::read(Json::parse(json), ErrorKind::Cache);
            ADD_FAILURE() << json;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message().toStdString(), message) << json;
            EXPECT_EQ(e.kind(), ErrorKind::Cache) << json;
        }
    }
    // A PIN kept answers before the server's flag is looked at; null texts read as empty.
    const StaffMember kept = StaffMember::read(
        Json::parse(R"({"id":4,"name":null,"pin_code":"1234","has_pin":"yes"})"), ErrorKind::UnexpectedReply);
    EXPECT_TRUE(kept.hasPin);
    EXPECT_EQ(kept.name, "");
    // A missing role stays an absent optional, where a null name becomes empty text.
    EXPECT_FALSE(kept.role);
}

}  // namespace
