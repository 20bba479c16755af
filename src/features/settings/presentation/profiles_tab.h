#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/i18n/app_translations.h"
#include "core/state/broadcast.h"
#include "core/ui/row_list.h"
#include "features/settings/presentation/settings_pieces.h"

namespace kv {

// What a tab of stored profiles shows around their rows.
struct ProfilesTabLook {
    QWidget* banner;        // the information box over the sections (settings_ui::infoBanner)
    const char* bannerKey;  // its text
    std::string_view icon;  // the profiles section's icon, in `colour`, like its Add button
    QColor colour;
    const char* titleKey;    // the section's title
    const char* addKey;      // the Add button's text
    QString addName;         // the Add button's object name
    const char* deleteKey;   // the title of the question before a delete
    const char* failureKey;  // the section's text when the profiles cannot be read; "%1": the error
    std::string_view emptyIcon;
    const char* emptyKey;  // the section's text without profiles
};

// A tab of stored profiles (printers, scales) on its machine: the column of its sections under an
// information banner, the first of them the profiles (the spinner, why they cannot be read, a row
// each or the placeholder) with an Add button offered only while they can be changed, the editor
// it opens and the question before a delete. The tab adds its own sections to `column_`, makes its
// editor and its rows, draws its state in `render` and calls `follow` once made.
template <class Cubit, class Editor>
class ProfilesTab : public QWidget {
public:
    using State = std::decay_t<decltype(std::declval<Cubit&>().state())>;
    using Profile = typename decltype(State::profiles)::value_type;

    // Opens the editor for a new profile (none) or a stored one; it saves what the editor gives.
    void showEditor(std::optional<Profile> profile) {
        editor_ = newEditor(std::move(profile), [this](const Profile& built) { cubit_.save(built); });
        editor_->open();
    }
    // Asks before deleting the profile with this id.
    void askDelete(const QString& id) {
        settings_ui::confirmRemoveOf(this, look_.deleteKey, cubit_.state().profiles, id,
                                     [this, id] { cubit_.remove(id); });
    }

    Editor* openEditor() const { return editor_; }
    QAbstractButton* addButton() const { return add_; }
    // The rows as shown, one widget per profile with its texts in the property "rowText".
    QList<QWidget*> profileRows() const { return profiles_->rows(); }
    // The message of the profiles section when it shows no list.
    QString profilesMessage() const { return profiles_->message(); }

protected:
    ProfilesTab(Cubit& cubit, QWidget* parent, ProfilesTabLook look)
        : QWidget(parent), cubit_(cubit), column_(settings_ui::tabColumn(this)), look_(std::move(look)) {
        column_->addWidget(look_.banner);
        auto* bannerText = look_.banner->findChild<QLabel*>(QStringLiteral("bannerText"));
        texts_.add([bannerText, key = look_.bannerKey] { bannerText->setText(kv::tr(key)); });
        profiles_ = new ui::RowList;
        ui::SectionCard* card =
            settings_ui::listSection(column_, texts_, look_.icon, look_.colour, look_.titleKey, profiles_);
        add_ = settings_ui::headerTextButton("add", look_.colour, card, texts_, look_.addKey, look_.addName,
                                             [this] { showEditor(std::nullopt); });
        card->setTrailing(add_);
    }

    virtual Editor* newEditor(std::optional<Profile> profile, typename Editor::Done done) = 0;
    virtual void render(const State& state) = 0;

    // Draws the state now, on each of its changes and again on a change of language.
    void follow() {
        column_->addStretch(1);
        texts_.follow(this, [this] { render(cubit_.state()); });
        subscription_ = cubit_.listen([this](const State& s) { render(s); });
        render(cubit_.state());
    }
    // Shows the stored profiles, a row for each made by `rowOf` (given the profile and whether it
    // can be changed).
    template <class RowOf>
    void showProfiles(const State& s, RowOf rowOf) {
        add_->setEnabled(s.canEdit());
        settings_ui::showProfiles(
            profiles_, s.status, kv::tr(look_.failureKey).arg(s.loadError), s.profiles,
            [&](const Profile& p) { return rowOf(p, s.canEdit()); }, look_.emptyIcon, kv::tr(look_.emptyKey));
    }

    Cubit& cubit_;
    settings_ui::Texts texts_;
    QVBoxLayout* column_;

private:
    ProfilesTabLook look_;
    Subscription subscription_;
    ui::RowList* profiles_ = nullptr;
    QAbstractButton* add_ = nullptr;
    QPointer<Editor> editor_;
};

}  // namespace kv
