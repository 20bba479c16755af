#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "features/backoffice/domain/editor_results.h"
#include "features/staff/domain/staff_member.h"

namespace kv {

// The staff editor's fields without widgets: how they open for an account and an acting role, what
// they may hold, and the result they give.
//
// The role never drops on its own: an account whose role the acting user may not give keeps its
// stored role, shown read-only (an owner who edits their own e-mail stays owner), and so does the
// account the acting user is signed in with, whatever its role. The PIN is write-only: it always
// opens empty, and left empty it keeps the stored one.
struct UserForm {
    static constexpr int kPinLength = 4;  // the sign-in keypad's length
    static constexpr int kMinPasswordLength = 6;

    bool editing = false;
    QString name;
    QString email;
    QString password;
    QString pin;
    QString role;
    // The roles the acting user may give, in the editor's order.
    std::vector<QString> offeredRoles;
    // The acting user is a branch manager: the note about cashiers and waiters shows.
    bool restricted = false;
    // The stored role is not one the acting user may give, or the account is their own: it stays,
    // shown read-only.
    bool roleLocked = false;
    // The account is the one the acting user is signed in with.
    bool ownAccount = false;

    static UserForm of(const std::optional<StaffMember>& member, const StaffActor& actor);
    static UserForm of(const std::optional<StaffMember>& member, const std::optional<QString>& actingRole) {
        return of(member, StaffActor{.id = std::nullopt, .role = actingRole});
    }

    // Chooses an offered role; a locked role or a role not offered changes nothing.
    void chooseRole(const QString& key);

    QString nameProblem() const;      // "Name is required"
    QString emailProblem() const;     // "Email is required", "Invalid email address"
    QString passwordProblem() const;  // "Password is required" (creating), "Minimum 6 characters"
    QString pinProblem() const;       // "PIN must be 4 digits" unless empty
    QString roleProblem() const;      // no role the acting user may give
    bool isValid() const;

    // Name and e-mail trimmed, the password as typed (none when empty), the PIN (none when empty).
    UserEditResult result() const;
};

}  // namespace kv
