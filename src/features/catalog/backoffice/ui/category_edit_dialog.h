#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/ui/editor_dialog.h"
#include "core/ui/editor_round_trip.h"
#include "features/backoffice/domain/editor_results.h"
#include "features/records/category.h"

namespace kv {

namespace ui {
class Button;
class CachedProductImage;
class DropDown;
class Form;
class TextField;
class ToggleRow;
}  // namespace ui

// The category editor: picture, names in three languages, parent, active. The parent list never
// offers the category itself nor one below it, so an edit cannot make a loop. It only collects and
// checks (save): the opener sends its answer, and closes it once the answer is kept.
class CategoryEditDialog : public ui::EditorDialog {
    Q_OBJECT
public:
    using Answer = std::function<void(std::optional<CategoryEditResult>)>;

    CategoryEditDialog(QWidget* host, std::optional<Category> category,
                       const std::vector<Category>& categories, Answer answer);
    ~CategoryEditDialog() override;

    static CategoryEditDialog* open(QWidget* host, std::optional<Category> category,
                                    const std::vector<Category>& categories, Answer answer);

    CategoryEditResult result() const;
    bool save();
    ui::DropDown* parentChoice() const { return parent_; }
    void pickPicture(const QString& path);
    void removePicture();

private:
    void refreshPicture();

    ui::EditorAnswers<CategoryEditResult> answer_;
    std::optional<QString> picked_;
    std::optional<QString> stored_;
    ui::Form* form_;
    ui::TextField* en_;
    ui::TextField* fr_;
    ui::TextField* ar_;
    ui::DropDown* parent_;
    ui::ToggleRow* active_;
    ui::CachedProductImage* preview_;
    ui::Button* choose_;
    ui::Button* remove_;
};

}  // namespace kv
