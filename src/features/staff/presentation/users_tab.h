#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "core/collections/record_table_model.h"
#include "core/state/broadcast.h"
#include "features/backoffice/presentation/panel_tabs.h"
#include "features/staff/data/staff_collection.h"

namespace kv {

class ManagementPanel;
namespace ui {
class LoadArea;
class RecordTableView;
class StatRow;
}  // namespace ui

// The management panel's users tab: the staff list, its toolbar (refresh, new user) and the staff
// editor, through a collection made by `staff` (the terminal's own when empty).
void addUsersTab(PanelTabRegistry& registry, std::function<std::shared_ptr<StaffCollection>()> staff = {});

// The signed-in user's role as the panel has it (none when nobody is signed in or has no role).
std::optional<QString> actingRoleOf(const ManagementPanel& panel);
// The signed-in user's id and role as the panel has them.
StaffActor staffActorOf(const ManagementPanel& panel);

// Opens the staff editor from the panel (a new account, or `member`) for the signed-in user's role,
// sends its result with that role and shows how that went: green when the server has it, orange
// when it was kept offline, red when it failed. Runs `finished` at the end whatever happened, while
// the panel is still there.
void openUserEditor(ManagementPanel& panel, std::shared_ptr<StaffCollection> staff,
                    std::optional<StaffMember> member, std::function<void()> finished = {});

// The users table's columns for the acting user: name (with the initial in the role's colour),
// e-mail, role, PIN (masked), and edit and delete (only edit on their own account), or a lock on the
// rows their role may not manage. Name and e-mail are searched, and the role word as stored.
std::vector<Column<StaffMember>> usersColumns(StaffActor actor);

// The users tab: four counters over the kept rows, the table, filtered by the panel's search.
class UsersTab : public PanelTab {
    Q_OBJECT
public:
    UsersTab(ManagementPanel& panel, std::shared_ptr<StaffCollection> staff, QWidget* parent);
    ~UsersTab() override;

    void setSearchText(const QString& text) override;
    void reload() override;

    StaffMachine& machine() const { return *machine_; }
    ui::LoadArea* area() const { return area_; }
    ui::RecordTableView* table() const { return table_; }
    const RecordTableModel<StaffMember>& model() const { return *model_; }
    StaffCounts counts() const;
    QString counterText(int index) const;
    ui::StatRow* counters() const { return counters_; }

    void edit(const StaffMember& member);
    void confirmDelete(const StaffMember& member);

private:
    void render();

    QPointer<ManagementPanel> panel_;
    std::shared_ptr<StaffCollection> staff_;
    std::shared_ptr<StaffMachine> machine_;
    StaffMachine::State listed_;  // the list's last load, as the load area shows it
    Subscription states_;
    RecordTableModel<StaffMember>* model_;
    RecordFilterProxy* proxy_;
    ui::RecordTableView* table_;
    ui::LoadArea* area_;
    ui::StatRow* counters_;
};

}  // namespace kv
