#pragma once

#include <QWidget>

#include <memory>
#include <vector>

#include "core/state/broadcast.h"
#include "features/records/category.h"

class QButtonGroup;
class QHBoxLayout;
class QScrollArea;

namespace kv {

class AppSettings;
class CatalogBloc;
namespace ui {
class Chip;
}

// The row of category chips above the product grid, 64 high with a rule along its bottom: "All"
// (with a grid icon) and then every category in the catalogue's order, named in the interface
// language, scrolling sideways when they do not fit. The chosen category's chip is selected (none
// chosen: "All"); a click on a chip filters the catalogue by its category, "All" by none.
class CategoryTabs : public QWidget {
    Q_OBJECT
public:
    // The catalogue machine is the one provided above `parent`; `settings` defaults to the service
    // locator's (for the language).
    explicit CategoryTabs(QWidget* parent, std::shared_ptr<AppSettings> settings = nullptr);
    ~CategoryTabs() override;

    // The chips in their order, "All" first.
    std::vector<ui::Chip*> chips() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildChips();
    void showSelection();

    std::shared_ptr<CatalogBloc> catalog_;
    std::shared_ptr<AppSettings> settings_;
    Subscription subscription_;
    std::vector<Category> shown_;
    QString language_;

    QScrollArea* scroll_ = nullptr;
    QWidget* strip_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QButtonGroup* group_ = nullptr;
};

}  // namespace kv
