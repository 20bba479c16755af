#pragma once

#include <QBoxLayout>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/action_buttons.h"
#include "core/ui/button.h"
#include "core/ui/choice_chip.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "core/ui/editor_dialog.h"
#include "core/ui/form.h"
#include "core/ui/item_row.h"
#include "core/ui/labels.h"
#include "core/ui/load_area.h"
#include "core/ui/row_list.h"
#include "core/ui/scroll_column.h"
#include "core/ui/section_card.h"
#include "core/ui/status_badge.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "core/ui/toggle.h"
#include "features/settings/presentation/bloc/receipt_settings_cubit.h"
#include "features/settings/presentation/bloc/settings_notice.h"

class QHBoxLayout;
class QVBoxLayout;

// The settings dialog's own pieces: what its tabs share and the kit has no part for.
namespace kv::settings_ui {

// The pictures a logo may be picked from, as a file dialog's filter.
inline const QString kImagePatterns = QStringLiteral("*.png *.jpg *.jpeg *.bmp *.gif *.webp");

// The tabs name the theme's colours through these (`color(roles::surface)`).
using ui::color;
namespace roles = ui::roles;

// The texts of a tab, set now and again whenever the interface language changes.
class Texts {
public:
    void add(std::function<void()> apply) {
        apply();
        appliers_.push_back(std::move(apply));
    }
    void apply() const {
        for (const auto& f : appliers_) f();
    }
    // On each language change of `tab`: sets the texts again, then runs `then` (the tab draws its
    // state again).
    void follow(QWidget* tab, std::function<void()> then);

private:
    std::vector<std::function<void()>> appliers_;
};

// The scrolling column of a tab's sections, filling `tab`: margins of 24 (20 at the top), sections
// 16 apart. The caller adds the sections, and a stretch under them.
QVBoxLayout* tabColumn(QWidget* tab);

// A section of a tab: the kit's section card with the settings' heading (15, icon 20, a divider);
// its title is set by the tab's texts.
ui::SectionCard* sectionCard(std::string_view icon, const QColor& iconColor, QWidget* parent);

// A text button for a section card's header: the icon and label in `ink` on no ground.
ui::Button* headerTextButton(std::string_view icon, const QColor& ink, QWidget* parent);
// The same with the text of `textKey` (in the tab's texts), named `objectName`; a tap runs `tapped`.
ui::Button* headerTextButton(std::string_view icon, const QColor& ink, QWidget* parent, Texts& texts,
                             const char* textKey, const QString& objectName, std::function<void()> tapped);

// A section of a tab holding `list` under the text of `titleKey` (in the tab's texts), added to the
// tab's `column`.
ui::SectionCard* listSection(QVBoxLayout* column, Texts& texts, std::string_view icon,
                             const QColor& iconColor, const char* titleKey, ui::RowList* list);

// A text field of the editors, holding `text`, with the hint and the input method hints.
ui::TextField* editorField(const QString& text, const QString& hint, Qt::InputMethodHints hints = {},
                           int height = 40);

// A text field (named `key`) on a row of an editor's form: it edits `member` of the editor's `state`
// as typed and shows while `shown` says so (always when none).
template <class State>
QLineEdit* formText(ui::Form* form, State& state, QString State::*member, const QString& key,
                    const QString& label, const QString& hint, Qt::InputMethodHints hints = {},
                    std::function<bool()> shown = {}) {
    ui::TextField* field = editorField(state.*member, hint, hints);
    field->setObjectName(key);
    QObject::connect(field, &QLineEdit::textEdited, form,
                     [&state, member](const QString& text) { state.*member = text; });
    ui::Form::Row& row = form->row(key, label, field);
    if (shown) row.visibleWhen(std::move(shown));
    return field;
}

// Choice chips (the caller adds them) on a row (named `key`) of an editor's form: they choose
// `member` of the editor's `state` among `values`, in the chips' order (none: the chips' indexes are
// the values). A tap chooses its chip; then the form looks at its rows again and `then` runs.
template <class State, class Value>
void formChoice(ui::Form* form, State& state, Value State::*member, const QString& key, const QString& label,
                ui::ChoiceChips* chips, std::vector<Value> values = {}, std::function<void()> then = {}) {
    for (int i = static_cast<int>(values.size()); i < chips->count(); ++i)
        values.push_back(static_cast<Value>(i));
    const auto show = [chips, values, &state, member] {
        chips->setChosen(
            static_cast<int>(std::find(values.begin(), values.end(), state.*member) - values.begin()));
    };
    show();
    QObject::connect(chips, &ui::ChoiceChips::chosen, form,
                     [form, &state, member, values, show, then](int i) {
                         state.*member = values[static_cast<std::size_t>(i)];
                         show();
                         form->refresh();
                         if (then) then();
                     });
    form->row(key, label, chips);
}

// Puts an editor's form in its body and, on Save, builds the record from the editor's `state` (a new
// one, or a change of `original`), gives it to `done` and closes the editor.
template <class State, class Record>
void saveThrough(ui::EditorDialog* editor, ui::Form* fields, const State& state,
                 std::optional<Record> original, std::function<void(const Record&)> done) {
    editor->bodyLayout()->addWidget(fields);
    editor->setForm(fields);
    editor->saveButton()->setObjectName(QStringLiteral("saveEditor"));
    editor->saveButton()->setIconName(original ? "save" : "add");
    QObject::connect(editor, &ui::EditorDialog::saveRequested, editor,
                     [editor, &state, original = std::move(original), done = std::move(done)] {
                         const Record built = state.build(original, QDateTime::currentMSecsSinceEpoch());
                         if (done) done(built);
                         editor->accept();
                     });
}

// A bare widget holding a box layout without margins (a line of chips, a column of rows); the
// caller fills `layout`.
template <class Box>
QWidget* boxOf(Box*& layout, int spacing = 8) {
    auto* box = new QWidget;
    layout = new Box(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return box;
}

// A row of a stored profile (printer, scale): a status dot (green when the profile is configured,
// red when not), the bold name over its badges, then the row's buttons.
class ProfileRow : public ui::ItemRow {
    Q_OBJECT
public:
    ProfileRow(const QString& objectName, const QString& name, bool configured, QWidget* parent = nullptr);

    // The red "Not configured" badge.
    void addNotConfigured();
    // A tinted square button at the row's end, named `objectName`.
    ui::Button* addAction(const char* objectName, std::string_view icon, const QString& tooltip,
                          const QColor& colour);
    // The Edit and Delete buttons ("edit", "delete"), enabled only with `canEdit`.
    void addEditDelete(bool canEdit, const std::function<void()>& edit, const std::function<void()>& remove);
};

// Asks "Remove "<label>"?" under the title of `titleKey`; a yes runs `remove`.
void confirmRemove(QWidget* parent, const char* titleKey, const QString& label, std::function<void()> remove);
// The same for the profile with this id among `profiles` (none: nothing is asked).
template <class Profile>
void confirmRemoveOf(QWidget* parent, const char* titleKey, const std::vector<Profile>& profiles,
                     const QString& id, std::function<void()> remove) {
    for (const Profile& p : profiles) {
        if (p.id == id) return confirmRemove(parent, titleKey, p.label, std::move(remove));
    }
}

// Shows a tab's stored profiles in `list`: the spinner while they are read, `failure` when they could
// not be, else a row for each (made by `rowOf`) or the placeholder.
template <class Profile, class RowOf>
void showProfiles(ui::RowList* list, LoadStatus status, const QString& failure,
                  const std::vector<Profile>& profiles, RowOf rowOf, std::string_view emptyIcon,
                  const QString& emptyText) {
    if (status == LoadStatus::loading) return list->showLoading();
    if (status == LoadStatus::failed) return list->showEmpty("error_outline", failure);
    list->setRowsOf(profiles, rowOf, emptyIcon, emptyText);
}

// A pale rounded row ground (found devices, the PLU rows).
class RowFrame : public ui::Surface {
public:
    explicit RowFrame(const QString& objectName, QWidget* parent = nullptr, qreal radius = 12);
};

// A square that shows an image file scaled to fit, or a placeholder icon (and text) when the file is
// missing or cannot be read; its border is accent blue when highlighted.
class LogoBox : public QWidget {
    Q_OBJECT
public:
    LogoBox(int size, std::string_view placeholderIcon, QWidget* parent);
    // Reads the file again (it may have appeared or gone since).
    void setPath(const QString& path, bool highlight);
    void setPlaceholderText(const QString& text);
    bool showsImage() const { return !image_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string placeholderIcon_;
    QString placeholderText_;
    QImage image_;
    bool highlight_ = false;
};

// Whether `path` names an existing file.
bool fileExists(const QString& path);

// The options of the settings' smaller dialogs: a white card of `width` with corners of 16 and no
// padding (their header band and sections are edge to edge); editors keep their card on a click
// beside it.
ui::Dialog::Options whiteCardOptions(int width, bool outsideClickCloses = true);

// The dark band across the top of such a card, its top corners rounded like the card's: the icon,
// the title (white) and a close button at the end that rejects `dialog`.
class HeaderBand : public QWidget {
public:
    HeaderBand(const QColor& ground, std::string_view icon, const QString& title, ui::Dialog* dialog);
    QLabel* titleLabel() const { return title_; }
    // The column of the title (a subtitle goes under it).
    QVBoxLayout* titles() const { return titles_; }
    // Puts a widget between the title and the close button.
    void addTrailing(QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor ground_;
    QLabel* title_;
    QVBoxLayout* titles_;
    QHBoxLayout* row_;
};

// A coloured information box: an icon and a wrapped text, in a tone's strong ink on its pale ground.
QWidget* infoBanner(std::string_view icon, const QString& text, const QColor& ink, const QColor& ground,
                    const QColor& border, QWidget* parent);

// Shows a notice of the dialog in the window of `widget`.
void postNotice(QWidget* widget, const SettingsNotice& notice, QObject* owner = nullptr);

}  // namespace kv::settings_ui
