/*
 * Collects a category's picture, names, parent and active state in a form and hands them to the
 * opener as one result. The presence of a category decides between editing and creating, which
 * changes the texts and the starting values. save validates the form and passes result() to
 * answer_, while finishing the dialog passes an empty answer. The picture is kept in two parts,
 * stored_ for the one the category already has and picked_ for a newly chosen file, and each
 * change to either goes through refreshPicture.
 */
#include "features/catalog/backoffice/ui/category_edit_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/cached_product_image.h"
#include "core/ui/drop_down.h"
#include "core/ui/form.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "core/ui/toggle.h"
#include "features/catalog/backoffice/catalog_edits.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"

namespace kv {

// The picture widgets and the form are built first; refreshPicture and the signal connections come
// last because they rely on them.
CategoryEditDialog::CategoryEditDialog(QWidget* host, std::optional<Category> category,
                                       const std::vector<Category>& categories, Answer answer)
    : ui::EditorDialog(host, {.title = category ? kv::tr("edit_category") : kv::tr("label_new_category"),
                              .width = 560,
                              .saveText = category ? kv::tr("save_changes") : kv::tr("create_category"),
                              .cancelText = kv::tr("cancel"),
                              .outsideClickCloses = false}),
      answer_(std::move(answer)) {
    setObjectName(QStringLiteral("categoryEditDialog"));
    const QString lang = catalogLanguage();
    // An empty image string counts as no picture, so the remove button stays hidden for it.
    if (category && category->image && !category->image->isEmpty()) stored_ = category->image;

    // Holds the place in the layout until refreshPicture, at the end of the constructor, swaps in
    // a widget with the real picture.
    preview_ = new ui::CachedProductImage({.height = 140}, this);
    preview_->setFixedHeight(140);
    bodyLayout()->addWidget(preview_);
    auto* buttons = new QHBoxLayout;
    choose_ = new ui::Button(ui::Button::Variant::Tonal, kv::tr("choose_image"), "upload", this);
    remove_ = new ui::Button(ui::Button::Variant::Text, kv::tr("remove"), "delete", this);
    buttons->addWidget(choose_, 1);
    buttons->addWidget(remove_);
    bodyLayout()->addLayout(buttons);
    connect(choose_, &QAbstractButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, kv::tr("choose_image"), {},
            kv::tr("image_files_filter").arg(QStringLiteral("*.png *.jpg *.jpeg *.webp *.gif")));
        if (!path.isEmpty()) pickPicture(path);
    });
    connect(remove_, &QAbstractButton::clicked, this, [this] { removePicture(); });

    form_ = new ui::Form(this);
    const auto field = [this](const char* name, const QString& text) {
        auto* f = new ui::TextField(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setText(text);
        return f;
    };
    // The names are a JSON object keyed by language code. A missing code, or a value that is not a
    // string, gives an empty field instead of an exception from get.
    const auto nameIn = [&](const char* code) {
        if (!category) return QString();
        const auto it = category->name.find(code);
        return it != category->name.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                             : QString();
    };
    en_ = field("nameEn", nameIn("en"));
    fr_ = field("nameFr", nameIn("fr"));
    ar_ = field("nameAr", nameIn("ar"));
    ar_->setLayoutDirection(Qt::RightToLeft);
    parent_ = new ui::DropDown(this);
    parent_->setObjectName(QStringLiteral("parent"));
    //% "— None (Top Level) —"
    const QString topLevel = kv::tr("parent_none_top_level");
    // The empty value stands for "no parent"; result() turns it back into an empty optional.
    parent_->addOption({}, topLevel);
    // For a new category no id is passed, as there is nothing yet to leave out of the choices.
    for (const Category& c : parentChoices(categories, category ? std::optional(category->id) : std::nullopt))
        parent_->addOption(QString::number(c.id), c.localizedName(lang));
    // A stored parent that is no longer offered (it lies below) is kept only when the user keeps it.
    parent_->setValue(category && category->parentId ? QString::number(*category->parentId) : QString());
    active_ = new ui::ToggleRow("check_circle", kv::tr("toggle_active"), kv::tr("subtitle_category_active"),
                                true, ui::color(ui::roles::tones::success.ink), this);
    active_->setObjectName(QStringLiteral("active"));

    // The rule covers all three names but sits on the English row, so its message appears there.
    // Spaces alone do not count: a French name by itself passes, while three fields of blanks
    // fail.
    form_->row(QStringLiteral("nameEn"), kv::tr("label_name_english"), en_).validate([this] {
        return en_->text().trimmed().isEmpty() && fr_->text().trimmed().isEmpty() &&
                       ar_->text().trimmed().isEmpty()
                   ? kv::tr("at_least_one_name_required")
                   : QString();
    });
    form_->row(QStringLiteral("nameFr"), kv::tr("label_name_french"), fr_);
    form_->row(QStringLiteral("nameAr"), kv::tr("label_name_arabic"), ar_);
    //% "Parent"
    form_->row(QStringLiteral("parent"), kv::tr("parent_category_label"), parent_);
    form_->row(QStringLiteral("active"), {}, active_);
    bodyLayout()->addWidget(form_);
    refreshPicture();

    connect(this, &ui::EditorDialog::saveRequested, this, [this] { save(); });
    // Sent whenever the dialog finishes, which includes a finish after a save, so the empty answer
    // can follow a real one.
    connect(this, &ui::Dialog::finished, this, [this] { this->answer_(std::nullopt); });
}

CategoryEditDialog::~CategoryEditDialog() = default;

CategoryEditDialog* CategoryEditDialog::open(QWidget* host, std::optional<Category> category,
                                             const std::vector<Category>& categories, Answer answer) {
    auto* dialog = new CategoryEditDialog(host, std::move(category), categories, std::move(answer));
    // Qualified because the static open of this class hides the inherited one.
    dialog->ui::Dialog::open();
    return dialog;
}

// Only the path is remembered here. stored_ is left alone, so dropping the pick brings the earlier
// picture back.
void CategoryEditDialog::pickPicture(const QString& path) {
    picked_ = path;
    refreshPicture();
}

// Each call takes away one layer. With a stored picture and a picked file, the first call shows
// the stored picture again and the second shows none.
void CategoryEditDialog::removePicture() {
    // A picked file is forgotten first; then the stored picture is hidden here (it stays stored).
    if (picked_) {
        picked_.reset();
    } else {
        stored_.reset();
    }
    refreshPicture();
}

// Builds a new image widget for each change, since the picture is given at construction. The old
// one must still be in the layout when replaceWidget looks for it, and preview_ must then point to
// the new one, or the next call would find nothing to replace.
void CategoryEditDialog::refreshPicture() {
    auto* replacement =
        new ui::CachedProductImage({.imageUrl = stored_, .localFile = picked_, .height = 140}, this);
    replacement->setFixedHeight(140);
    bodyLayout()->replaceWidget(preview_, replacement);
    // replaceWidget takes the old widget out of the layout without deleting it; deleteLater leaves
    // that to the event loop.
    preview_->deleteLater();
    preview_ = replacement;
    const bool shown = picked_ || stored_;
    choose_->setText(shown ? kv::tr("change_image") : kv::tr("choose_image"));
    remove_->setVisible(shown);
}

// The parent travels as text in the drop-down: "12" becomes the id 12 and an empty value becomes
// no parent. The picture is included only when a new file was picked.
CategoryEditResult CategoryEditDialog::result() const {
    const QString parent = parent_->value();
    return CategoryEditResult{languageTextsOf(en_->text(), fr_->text(), ar_->text()),
                              parent.isEmpty() ? std::nullopt : std::optional(parent.toLongLong()),
                              active_->isChecked(), picked_};
}

// True means that the form was valid and the answer was handed over, not that it has been stored.
// The dialog stays open either way, as nothing here closes it.
bool CategoryEditDialog::save() {
    if (!form_->validateAll()) return false;
    answer_(result());
    return true;
}

}  // namespace kv
