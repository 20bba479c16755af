#pragma once

#include <QPointer>

#include <memory>
#include <optional>

#include "core/collections/record_table_model.h"
#include "core/state/broadcast.h"
#include "features/backoffice/presentation/panel_tabs.h"
#include "features/units/presentation/units_list.h"

namespace kv {

class ManagementPanel;
namespace ui {
class LoadArea;
class RecordTableView;
class StatCard;
}  // namespace ui

// The management panel's units tab: the list, its toolbar (refresh, new unit) and the unit editor.
void addUnitsTab(PanelTabRegistry& registry);

// Opens the unit editor from the panel (a new unit, or `unit`), over the units the collection lists
// for the base-unit choice (none when they cannot be listed), sends its result and shows how that
// went: green when the server has it, orange when it was kept offline, red when it failed. Runs
// `finished` at the end whatever happened, while the panel is still there.
void openUnitEditor(ManagementPanel& panel, std::shared_ptr<UnitCollection> units, std::optional<Unit> unit,
                    std::function<void()> finished = {});

// The units table's columns in `language` (name, code, base unit, conversion, status, edit and
// delete); the name and the code are searched.
std::vector<Column<Unit>> unitsColumns(const QString& language);

// The units tab: three counters over the kept rows, the table (name, code, base unit, conversion,
// status, edit and delete), filtered by the panel's search.
class UnitsTab : public PanelTab {
    Q_OBJECT
public:
    UnitsTab(ManagementPanel& panel, std::shared_ptr<UnitCollection> units, QWidget* parent);
    ~UnitsTab() override;

    void setSearchText(const QString& text) override;
    void reload() override;

    UnitsMachine& machine() const { return *machine_; }
    ui::LoadArea* area() const { return area_; }
    ui::RecordTableView* table() const { return table_; }
    const RecordTableModel<Unit>& model() const { return *model_; }
    UnitCounts counts() const;
    QString counterText(int index) const;

    void edit(const Unit& unit);
    void confirmDelete(const Unit& unit);

private:
    void render();

    QPointer<ManagementPanel> panel_;
    std::shared_ptr<UnitCollection> units_;
    std::shared_ptr<UnitsMachine> machine_;
    UnitsMachine::State listed_;  // the list's last load, as the load area shows it
    Subscription states_;
    RecordTableModel<Unit>* model_;
    RecordFilterProxy* proxy_;
    ui::RecordTableView* table_;
    ui::LoadArea* area_;
    std::vector<ui::StatCard*> cards_;
    QWidget* counters_;
};

}  // namespace kv
