#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/ui/editor_dialog.h"
#include "core/ui/editor_round_trip.h"
#include "features/backoffice/domain/editor_results.h"
#include "features/staff/presentation/user_form.h"

namespace kv {

namespace ui {
class RoleCard;
class TextField;
class StartLabel;
}  // namespace ui

// The staff editor: name, e-mail, password (hidden unless the eye is pressed; left empty on an
// edit it keeps the stored one), PIN (write-only: it opens empty, hidden, four digits) and the role
// cards the acting role may give. A stored role the acting role may not give, and the role of the
// account the acting user is signed in with, stays, shown on its own card without a choice. It
// only collects and validates: it answers each valid Save with its result and stays open (its
// opener saves it, then closes it), or answers nothing when it is closed any other way.
class UserEditDialog : public ui::EditorDialog {
    Q_OBJECT
public:
    using Answer = std::function<void(std::optional<UserEditResult>)>;

    UserEditDialog(QWidget* host, std::optional<StaffMember> member, StaffActor actor, Answer answer);
    ~UserEditDialog() override;

    static UserEditDialog* open(QWidget* host, std::optional<StaffMember> member, StaffActor actor,
                                Answer answer);

    UserForm form() const;
    ui::Form* formRows() const { return rows_; }
    const std::vector<ui::RoleCard*>& roleCards() const { return cards_; }
    QWidget* restrictionBanner() const { return banner_; }
    ui::TextField* passwordField() const { return password_; }
    ui::TextField* pinField() const { return pin_; }

private:
    void choose(const QString& key);

    ui::EditorAnswers<UserEditResult> answer_;
    UserForm start_;
    QString role_;
    ui::Form* rows_;
    ui::TextField *name_, *email_, *password_, *pin_;
    std::vector<ui::RoleCard*> cards_;
    QWidget* banner_ = nullptr;
};

}  // namespace kv
