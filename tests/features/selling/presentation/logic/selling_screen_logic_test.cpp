/*
 * Checks the decisions behind the selling screen as plain functions, without building any widget.
 * decideGate picks the view from shift status, sign-in and privilege; the register_form helpers
 * compare counted cash, read typed amounts and format text; railButtons lists the side buttons for
 * a role, a shift state and the pages available. The same facts, who is signed in and whether a
 * shift is open, drive both the gate and the rail, but each function gets them as arguments and
 * the tests share no state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "features/selling/presentation/logic/register_figures.h"
#include "features/selling/presentation/logic/shift_gate_decision.h"
#include "features/selling/presentation/logic/side_rail_buttons.h"
#include "test_env.h"

using namespace kv;

namespace {

// ---- The shift gate ----

TEST(ShiftGate, StatusAndRoleChooseTheView) {
    using S = ShiftStatus;
    using V = GateView;
    struct Case {
        S status;
        bool signedIn, privileged;
        GateDecision expected;
    };
    // The checks have an order: a status still loading gives the spinner before the user matters,
    // and a missing user gives the sign-in request even when a shift is active. After that, no
    // shift and an error lead a cashier to the same form, while a privileged user gets the locked
    // register, whose flag is set for the error.
    const Case cases[] = {
        {S::initial, false, false, {V::spinner}},
        {S::loading, true, true, {V::spinner}},  // the user is not looked at
        {S::active, false, false, {V::signInRequest}},
        {S::noShift, false, false, {V::signInRequest}},
        {S::closed, true, true, {V::closedSummary, false, false}},
        {S::closed, true, false, {V::closedSummary, false, true}},  // a cashier is signed out after it
        {S::noShift, true, false, {V::openRegisterForm}},
        {S::error, true, false, {V::openRegisterForm}},
        {S::noShift, true, true, {V::lockedRegister, false}},
        {S::error, true, true, {V::lockedRegister, true}},
        {S::active, true, false, {V::selling}},
        {S::active, true, true, {V::selling}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.status).toStdString() + (c.signedIn ? " signed in" : " nobody") +
                     (c.privileged ? " privileged" : ""));
        EXPECT_EQ(decideGate(c.status, c.signedIn, c.privileged), c.expected);
    }
    // A privileged user without a shift still sees the selling row behind the lock; a cashier gets
    // the opening form in its place.
    EXPECT_TRUE(decideGate(S::noShift, true, true).showsSellingRow());
    EXPECT_FALSE(decideGate(S::noShift, true, false).showsSellingRow());
}

TEST(ShiftGate, OnlyTheThreeRoleWordsArePrivileged) {
    EXPECT_TRUE(isPrivilegedRole(QStringLiteral("branch_owner")));
    EXPECT_TRUE(isPrivilegedRole(QStringLiteral("branch_admin")));
    EXPECT_TRUE(isPrivilegedRole(QStringLiteral("branch_manager")));
    // The match is exact: a capital letter or a trailing space is enough to lose the privilege,
    // and so is having no role.
    EXPECT_FALSE(isPrivilegedRole(QStringLiteral("Branch_Manager")));
    EXPECT_FALSE(isPrivilegedRole(QStringLiteral("cashier")));
    EXPECT_FALSE(isPrivilegedRole(QStringLiteral("branch_manager ")));
    EXPECT_FALSE(isPrivilegedRole(std::nullopt));
}

// ---- The register forms ----

TEST(RegisterForms, CountedAgainstExpected) {
    using register_form::compareCount;
    struct Case {
        double counted, expected;
        const char* text;
    };
    // A gap below a cent, such as 0.004 either way, counts as balanced, while 0.01 is already
    // over. The text gives the size of the gap without a sign, since "Over" or "Short" tells its
    // direction.
    const Case cases[] = {
        {100.00, 100.004, "Balanced \u2713"}, {100.004, 100.00, "Balanced \u2713"},
        {100.01, 100.00, "Over by 0.01 DH"},  {112.5, 100.00, "Over by 12.50 DH"},
        {95.00, 100.00, "Short by 5.00 DH"},  {97, 100, "Short by 3.00 DH"},
        {0, 100.00, "Short by 100.00 DH"},  // an empty count reads 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareCount(c.counted, c.expected).text(QStringLiteral("DH")), QString::fromUtf8(c.text))
            << c.counted << " vs " << c.expected;
    }
}

TEST(RegisterForms, PresetChipsAndAmounts) {
    // The first chip shows the wording passed in as the third argument in place of an amount; the
    // others are whole numbers without decimals, unlike amountText, which writes two.
    QStringList labels;
    for (double preset : register_form::kOpeningPresets)
        labels << register_form::presetLabel(preset, QStringLiteral("DH"), QStringLiteral("No float"));
    EXPECT_EQ(labels, (QStringList{"No float", "100 DH", "200 DH", "500 DH", "1000 DH", "2000 DH"}));
    EXPECT_EQ(register_form::amountText(500), "500.00");
    EXPECT_EQ(register_form::amountText(0), "0.00");
}

TEST(RegisterForms, TypedAmountsAreReadLeniently) {
    // amountOrZero turns unreadable text into 0, while parseAmount keeps "nothing typed" apart
    // from a typed 0. Callers that must tell the two apart need the second.
    EXPECT_EQ(register_form::amountOrZero(""), 0);
    EXPECT_EQ(register_form::amountOrZero("."), 0);
    EXPECT_EQ(register_form::amountOrZero("12."), 12);
    EXPECT_EQ(register_form::amountOrZero(".5"), 0.5);
    EXPECT_EQ(register_form::parseAmount(""), std::nullopt);
    // A cash movement needs more than 0.
    EXPECT_EQ(register_form::validCashAmount("0"), std::nullopt);
    EXPECT_EQ(register_form::validCashAmount("0.00"), std::nullopt);
    EXPECT_EQ(register_form::validCashAmount(""), std::nullopt);
    EXPECT_EQ(register_form::validCashAmount("0.01"), 0.01);
    // Text made up of blanks counts as no text, so a caller gets nullopt and not an empty string.
    EXPECT_EQ(register_form::trimmedOrNone("   "), std::nullopt);
    EXPECT_EQ(register_form::trimmedOrNone("  safe  "), "safe");
}

TEST(RegisterForms, DurationInHoursAndMinutes) {
    EXPECT_EQ(register_form::durationText(125), "2h 5m");
    EXPECT_EQ(register_form::durationText(59), "0h 59m");
    EXPECT_EQ(register_form::durationText(0), "0h 0m");
    // Hours are cut towards zero and minutes wrapped into 0 to 59, so -5 gives 0 hours and -5 + 60
    // = 55 minutes.
    EXPECT_EQ(register_form::durationText(-5), "0h 55m") << "the minutes are never negative";
}

// ---- The side rail ----

std::vector<RailAction> actions(const std::vector<RailButton>& buttons) {
    // Keeps just the actions, so the table below checks which buttons appear and in what order,
    // and leaves tone and position to the next test.
    std::vector<RailAction> out;
    for (const auto& b : buttons) out.push_back(b.action);
    return out;
}

TEST(SideRail, ButtonsByRoleAndShift) {
    using A = RailAction;
    // With no pages available, order history, reports, management and settings drop out, while the
    // buttons that do not open such a page stay.
    const RailPages all{true, true, true, true};
    const RailPages today{};  // the pages of later parts are not there yet
    struct Case {
        const char* name;
        bool signedIn, privileged, active;
        RailPages pages;
        std::vector<A> expected;
    };
    // The fourth case passes privileged as true with nobody signed in: management, the register
    // button and the lock are still missing, so sign-in counts before the role. An open shift
    // offers closing the register, no shift offers opening it, and the two never appear together
    // here.
    const Case cases[] = {
        {"cashier, open shift",
         true,
         false,
         true,
         all,
         {A::orderHistory, A::reports, A::sync, A::cashMovement, A::closeRegister, A::settings, A::lockScreen,
          A::switchUser}},
        {"manager, open shift",
         true,
         true,
         true,
         all,
         {A::orderHistory, A::reports, A::sync, A::cashMovement, A::closeRegister, A::management, A::settings,
          A::lockScreen, A::switchUser}},
        {"manager, no shift",
         true,
         true,
         false,
         all,
         {A::orderHistory, A::reports, A::sync, A::cashMovement, A::openRegister, A::management, A::settings,
          A::lockScreen, A::switchUser}},
        {"nobody",
         false,
         true,
         false,
         all,
         {A::orderHistory, A::reports, A::sync, A::cashMovement, A::settings, A::switchUser}},
        {"cashier today",
         true,
         false,
         true,
         today,
         {A::sync, A::cashMovement, A::closeRegister, A::lockScreen, A::switchUser}},
        {"manager today, no shift",
         true,
         true,
         false,
         today,
         {A::sync, A::cashMovement, A::openRegister, A::lockScreen, A::switchUser}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(actions(railButtons(c.signedIn, c.privileged, c.active, c.pages)), c.expected);
    }
}

TEST(SideRail, ButtonsThatNeedARegisterAreDimmedWithoutOne) {
    const RailPages all{true, true, true, true};
    // Without a shift the buttons stay in the list and are marked, not removed. Reports and sync
    // are among those that work without an open register.
    for (const auto& b : railButtons(true, true, false, all)) {
        const bool needs = b.action == RailAction::orderHistory || b.action == RailAction::cashMovement;
        EXPECT_EQ(b.needsRegisterNotice(), needs) << b.labelKey;
    }
    for (const auto& b : railButtons(true, true, true, all))
        EXPECT_FALSE(b.needsRegisterNotice()) << b.labelKey;
    const auto buttons = railButtons(true, true, false, all);
    const auto open = std::find_if(buttons.begin(), buttons.end(),
                                   [](const RailButton& b) { return b.action == RailAction::openRegister; });
    // Stops the test when the button is missing, because the lines after it dereference the
    // iterator.
    ASSERT_NE(open, buttons.end());
    EXPECT_EQ(open->tone, RailTone::openGreen);
    // The position counts from 0: order history, reports, sync and cash movement take 0 to 3, so
    // the register button is 4.
    EXPECT_EQ(open->position, 4);
    EXPECT_EQ(buttons.back().tone, RailTone::switchRed);
}

}  // namespace
