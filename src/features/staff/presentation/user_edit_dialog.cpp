/*
 * Shows the form for creating or editing a staff member and hands the outcome to a callback.
 * start_ holds the values the dialog opened with, and role_ the role chosen since. form() lays the
 * fields' current text and role_ over a copy of start_; the validators and the save handler both
 * go through it, so what is checked is what is answered. A role card's click goes through
 * choose(), which updates role_, the cards and the form rows together.
 */
#include "features/staff/presentation/user_edit_dialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/form.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/role_card.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "features/backoffice/presentation/role_definitions.h"

namespace kv {

// `member` and `actor` are passed on without being moved, since the title, the form and the role
// cards below all read them. role_ copies start_.role, so start_ has to be initialised first.
UserEditDialog::UserEditDialog(QWidget* host, std::optional<StaffMember> member, StaffActor actor,
                               Answer onAnswer)
    : ui::EditorDialog(host, {.title = member ? kv::tr("edit_user") : kv::tr("new_user_label"),
                              .width = 480,
                              .saveText = member ? kv::tr("save_changes_label") : kv::tr("create_user_label"),
                              .cancelText = kv::tr("cancel"),
                              .outsideClickCloses = false}),
      answer_(std::move(onAnswer)),
      start_(UserForm::of(member, actor)),
      role_(start_.role) {
    setObjectName(QStringLiteral("userEditDialog"));
    auto* subtitle = ui::textLabel(start_.editing ? kv::tr("update_user_info") : kv::tr("add_team_member"),
                                   13, QFont::Normal, ui::color(ui::roles::onSurfaceMuted), this);
    bodyLayout()->addWidget(subtitle);

    // The note is built for a restricted form alone; otherwise banner_ is not set here.
    if (start_.restricted) {
        const auto tone = ui::roles::tones::warning;
        auto* banner = new ui::Surface(ui::color(tone.container), ui::color(tone.border), 10, this);
        banner->setObjectName(QStringLiteral("managerNote"));
        auto* line = new QHBoxLayout(banner);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(8);
        line->addWidget(ui::iconLabel("info", 18, ui::color(tone.onContainer), banner), 0, Qt::AlignTop);
        auto* text = ui::textLabel(kv::tr("branch_manager_role_note"), 12, QFont::Medium,
                                   ui::color(tone.onContainer), banner);
        text->setWordWrap(true);
        line->addWidget(text, 1);
        bodyLayout()->addWidget(banner);
        banner_ = banner;
    }

    rows_ = new ui::Form(this);
    bodyLayout()->addWidget(rows_);
    const auto field = [this](const QString& text, const char* name) {
        auto* f = new ui::TextField(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setText(text);
        return f;
    };
    name_ = field(start_.name, "name");
    email_ = field(start_.email, "email");
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // Opens empty for an existing member too; the row's label then says that it may be left blank.
    password_ = field({}, "password");
    password_->setEchoMode(QLineEdit::Password);
    auto* eye = password_->addAction(ui::icon::qicon("visibility", ui::color(ui::roles::onSurfaceMuted)),
                                     QLineEdit::TrailingPosition);
    eye->setObjectName(QStringLiteral("showPassword"));
    connect(eye, &QAction::triggered, this, [this, eye] {
        // `hidden` is the state before the click, so the icon is chosen for the state after it: a
        // hidden password becomes readable and the icon turns to "visibility_off".
        const bool hidden = password_->echoMode() == QLineEdit::Password;
        password_->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        eye->setIcon(
            ui::icon::qicon(hidden ? "visibility_off" : "visibility", ui::color(ui::roles::onSurfaceMuted)));
    });
    // The PIN is never shown: it opens empty and stays hidden while typed.
    pin_ = field({}, "pin");
    pin_->setEchoMode(QLineEdit::Password);
    pin_->setInputMethodHints(Qt::ImhDigitsOnly);
    // The filter limits what can be typed; whether the entry is accepted is decided by
    // pinProblem() in the row below.
    pin_->setFilter(ui::filters::digits(UserForm::kPinLength));

    // Each validator builds a fresh form(), so it judges the current text of the fields and the
    // rules themselves stay in UserForm.
    rows_->row(QStringLiteral("name"), kv::tr("full_name_label") + QStringLiteral(" *"), name_)
        .validate([this] { return form().nameProblem(); });
    rows_->row(QStringLiteral("email"), kv::tr("email") + QStringLiteral(" *"), email_).validate([this] {
        return form().emailProblem();
    });
    rows_
        ->row(QStringLiteral("password"),
              start_.editing ? kv::tr("password_leave_blank") : kv::tr("password") + QStringLiteral(" *"),
              password_)
        .validate([this] { return form().passwordProblem(); });
    rows_
        ->row(QStringLiteral("pin"),
              start_.editing ? kv::tr("pin_leave_blank") : kv::tr("pin_code_optional_label"), pin_)
        .hint(kv::tr("pin_code_pos_helper"))
        .validate([this] { return form().pinProblem(); });

    // The role cards: those the acting role may give, or the stored role alone, without a choice.
    auto* roles = new QWidget(this);
    auto* roleColumn = new QVBoxLayout(roles);
    roleColumn->setContentsMargins(0, 0, 0, 0);
    roleColumn->setSpacing(8);
    std::vector<ui::RoleCard::Role> shown;
    // With a locked role the list holds one card, whatever the acting role could assign.
    if (start_.roleLocked) {
        if (const auto def = staffRoleDefinition(start_.role)) {
            shown.push_back(*def);
        } else {
            // A stored role without a definition still gets a card, made from its key, so the
            // dialog can show it.
            shown.push_back({start_.role, start_.role, {}, "badge", ui::color(ui::roles::onSurfaceMuted)});
        }
    } else {
        shown = assignableRoles(actor.role);
    }
    for (const auto& def : shown) {
        auto* card = new ui::RoleCard(def, roles);
        // Set before the click handler is connected. Later changes in choose() do not loop back
        // either, because setChecked() does not emit clicked.
        card->setChecked(def.key == role_);
        card->setEnabled(!start_.roleLocked);
        // The key is captured by copy: `def` refers into `shown`, which ends with the constructor
        // while the card lives on.
        connect(card, &QAbstractButton::clicked, this, [this, key = def.key] { choose(key); });
        roleColumn->addWidget(card);
        cards_.push_back(card);
    }
    // Explains why the cards are disabled, with a separate text for the user's own account.
    if (start_.roleLocked) {
        //% "This is your own account: its role stays as it is"
        auto* note =
            ui::textLabel(start_.ownAccount ? kv::tr("own_role_kept_note") : kv::tr("role_kept_note"), 12,
                          QFont::Normal, ui::color(ui::roles::onSurfaceMuted), roles);
        note->setObjectName(QStringLiteral("roleKeptNote"));
        note->setWordWrap(true);
        roleColumn->addWidget(note);
    }
    rows_->row(QStringLiteral("role"), kv::tr("role"), roles).validate([this] {
        return form().roleProblem();
    });
    setForm(rows_);

    // One invalid row stops the save and the callback is not called. This handler does not close
    // the dialog itself.
    connect(this, &ui::EditorDialog::saveRequested, this, [this] {
        if (!rows_->validateAll()) return;
        this->answer_(form().result());
    });
    // Finishing answers with nullopt, whether or not a save was answered before, so the receiver
    // must cope with more than one call.
    connect(this, &ui::Dialog::finished, this, [this] { this->answer_(std::nullopt); });
}

UserEditDialog::~UserEditDialog() = default;

UserEditDialog* UserEditDialog::open(QWidget* host, std::optional<StaffMember> member, StaffActor actor,
                                     Answer answer) {
    auto* dialog = new UserEditDialog(host, std::move(member), std::move(actor), std::move(answer));
    // Qualified because the static open() of this class hides the base class's open().
    dialog->ui::Dialog::open();
    return dialog;
}

// Lets UserForm::chooseRole() decide on a scratch copy and takes back nothing but the role. The
// copy carries the opening texts instead of the typed ones, so it must not be used for anything
// else.
void UserEditDialog::choose(const QString& key) {
    UserForm f = start_;
    f.role = role_;
    f.chooseRole(key);
    role_ = f.role;
    // Every card is set again, because a checkable button has already flipped itself when clicked.
    // If the role stays at A after a click on B, this checks A and clears B.
    for (ui::RoleCard* card : cards_) card->setChecked(card->role().key == role_);
    // Comes after role_ is set, since the row validators read it through form().
    rows_->refresh();
}

// What the user cannot edit here, such as `editing` and `roleLocked`, carries over from start_.
// The texts are taken as typed, without trimming, and text() returns the real password and PIN
// whatever the echo mode.
UserForm UserEditDialog::form() const {
    UserForm f = start_;
    f.name = name_->text();
    f.email = email_->text();
    f.password = password_->text();
    f.pin = pin_->text();
    f.role = role_;
    return f;
}

}  // namespace kv
