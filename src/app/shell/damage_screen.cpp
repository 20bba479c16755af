/*
 * Lays out one card for each finding, in the order given, inside a scrolling page, with a button
 * below them to look again. The small functions at the top choose the words and make the labels;
 * the constructor decides which remedy a card offers. The actions do the real work: this screen
 * only asks the user, calls them and shows a failure.
 */
#include "app/shell/damage_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/card.h"
#include "core/ui/dialog.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "core/ui/theme.h"

namespace kv {
namespace {

using State = db::DatabaseFileCheck::State;
using Problem = SecureStoreError::Problem;

// What is wrong with a part, in the user's language.
QString findingText(const LocalDamage& d) {
    // Comes before the question of which part it is: a finding that is not damage gets the same
    // words for the store and the database, and the constructor then offers no remedy for it.
    if (!d.isDamage()) return kv::tr("damage_unreadable");
    if (d.part == LocalDamage::Part::store) {
        switch (d.storeProblem) {
            case Problem::keyMissing:
                return kv::tr("damage_store_key_missing");
            case Problem::keyDamaged:
                return kv::tr("damage_store_key_damaged");
            default:
                return kv::tr("damage_store_damaged");
        }
    }
    switch (d.databaseState) {
        case State::empty:
            return kv::tr("damage_database_empty");
        case State::notADatabase:
            return kv::tr("damage_database_not_db");
        // Any state other than the two above reads as corrupt, so a state added later would get
        // this text too.
        default:
            return kv::tr("damage_database_corrupt");
    }
}

// Makes a wrapped label whose text can be selected with the mouse, so that a file name or a
// command can be copied from the screen. The colour is set through the style sheet, which
// literal() extends.
QLabel* label(const QString& text, const ui::tokens::TextStyle& style, QColor colour, QWidget* parent) {
    auto* l = new ui::PlainLabel(text, parent);
    l->setWordWrap(true);
    l->setFont(ui::tokens::font(parent->font(), style));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A file name or command, shown as it is (broken only at its spaces), left to right whatever the
// language.
QLabel* literal(const QString& text, QWidget* parent) {
    auto* l = label(text, ui::tokens::type::label, QColor::fromRgba(ui::tokens::neutral::n800), parent);
    // A path without spaces stays on one line; the provision command has spaces and may wrap
    // between its words.
    l->setWordWrap(text.contains(QLatin1Char(' ')));
    QFont mono = l->font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    l->setFont(mono);
    l->setLayoutDirection(Qt::LeftToRight);
    l->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    // Added to the sheet label() made, since a new sheet alone would drop the text colour. The
    // mask removes the alpha byte and the padding keeps leading zeros: 0xFF0A0B0C would become
    // #0a0b0c.
    l->setStyleSheet(l->styleSheet() +
                     QStringLiteral("background: #%1; border-radius: 6px; padding: 6px 8px;")
                         .arg(ui::tokens::neutral::n100 & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    return l;
}

}  // namespace

QString DamageScreen::provisionCommand(const QString& serverAddress) {
    // Without an address the word URL stays in the command, for the person typing it to replace.
    return QStringLiteral("kortiva-pos provision --server %1 --replace-damaged-store < terminal.json")
        .arg(serverAddress.isEmpty() ? QStringLiteral("URL") : serverAddress);
}

DamageScreen::DamageScreen(std::vector<LocalDamage> damage, Actions actions, QWidget* parent)
    : QWidget(parent), damage_(std::move(damage)), actions_(std::move(actions)) {
    // The constructor's arguments have been moved from by now, so everything below reads damage_
    // and actions_.
    setObjectName(QStringLiteral("damageScreen"));
    const QColor ink = QColor::fromRgba(ui::tokens::neutral::n900);
    const QColor muted = QColor::fromRgba(ui::tokens::neutral::n600);
    const QColor danger = QColor::fromRgba(ui::tokens::tone::danger);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* page = new QWidget(scroll);
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(ui::tokens::space::xxl, ui::tokens::space::xxl, ui::tokens::space::xxl,
                               ui::tokens::space::xxl);
    column->setSpacing(ui::tokens::space::lg);
    // One part of stretch above and two below set the content a little above the middle: of 300
    // spare pixels, about 100 go above it and 200 below.
    column->addStretch(1);

    auto* body = new QWidget(page);
    body->setMaximumWidth(800);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(ui::tokens::space::lg);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(ui::tokens::space::md);
    auto* sign = new ui::PlainLabel(body);
    sign->setPixmap(ui::icon::pixmap("report_problem", 40, danger, devicePixelRatioF()));
    heading->addWidget(sign, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->addWidget(label(kv::tr("damage_title"), ui::tokens::type::headline, ink, body));
    titles->addWidget(label(kv::tr("damage_nothing_replaced"), ui::tokens::type::body, muted, body));
    heading->addLayout(titles, 1);
    lines->addLayout(heading);

    for (const LocalDamage& d : damage_) {
        auto* card =
            new ui::Card({.ground = Qt::white, .border = QColor::fromRgba(ui::tokens::neutral::n200)}, body);
        auto* inside = new QVBoxLayout(card);
        inside->setContentsMargins(ui::tokens::space::xl, ui::tokens::space::lg, ui::tokens::space::xl,
                                   ui::tokens::space::lg);
        inside->setSpacing(ui::tokens::space::sm);
        const bool store = d.part == LocalDamage::Part::store;
        inside->addWidget(label(store ? kv::tr("damage_store") : kv::tr("damage_database"),
                                ui::tokens::type::titleSmall, ink, card));
        inside->addWidget(label(findingText(d), ui::tokens::type::bodyStrong, danger, card));
        if (!d.file.isEmpty()) {
            inside->addWidget(label(kv::tr("damage_file"), ui::tokens::type::label, muted, card));
            inside->addWidget(literal(d.file, card));
        }
        if (!d.finding.isEmpty()) {
            inside->addWidget(label(kv::tr("damage_details") + QStringLiteral(": ") + d.finding,
                                    ui::tokens::type::caption, muted, card));
        }
        // Only real damage gets a remedy. A part that merely could not be read shows its text and
        // file, and leaves the user with the button to look again.
        if (d.isDamage() && store) {
            inside->addSpacing(ui::tokens::space::xs);
            inside->addWidget(label(kv::tr("damage_store_todo"), ui::tokens::type::body, ink, card));
            inside->addWidget(literal(provisionCommand(actions_.serverAddress), card));
        } else if (d.isDamage() && !setAside_) {
            inside->addSpacing(ui::tokens::space::xs);
            inside->addWidget(label(kv::tr("damage_database_todo"), ui::tokens::type::body, ink, card));
            // There is one set-aside button at most, on the first damaged database card, because
            // setAside_ and failure_ each hold a single widget and askToSetAside() writes its
            // message to failure_.
            setAside_ =
                new ui::Button(ui::Button::Variant::Filled, kv::tr("damage_set_aside"), "inventory_2", card);
            setAside_->setColors({.ground = danger, .ink = Qt::white});
            connect(setAside_, &QAbstractButton::clicked, this, [this] { askToSetAside(); });
            inside->addWidget(setAside_, 0, Qt::AlignLeading);
            // Made empty and hidden beside the button, so that a failed attempt only has to fill
            // it in and show it.
            failure_ = label(QString(), ui::tokens::type::bodyStrong, danger, card);
            failure_->hide();
            inside->addWidget(failure_);
        }
        lines->addWidget(card);
    }

    checkAgain_ =
        new ui::Button(ui::Button::Variant::Outlined, kv::tr("damage_check_again"), "refresh", body);
    connect(checkAgain_, &QAbstractButton::clicked, this, [this] {
        if (actions_.checkAgain) actions_.checkAgain();
    });
    lines->addWidget(checkAgain_, 0, Qt::AlignLeading);

    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    // The body gets eight of ten parts of the width, up to its maximum of 800: a page 900 wide
    // gives it about 720, and on a very wide one the rest goes to the sides.
    centred->addWidget(body, 8);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addStretch(2);
}

// Nothing happens to the file unless the user says yes. A failed attempt leaves the screen and its
// button in place for another try; a successful one looks at the files again, which lets start-up
// go on.
void DamageScreen::askToSetAside() {
    ui::confirm(this, kv::tr("damage_set_aside"), kv::tr("damage_set_aside_question"),
                kv::tr("damage_set_aside"), kv::tr("cancel"), true, [this](bool yes) {
                    if (!yes || !actions_.setAsideDatabase) return;
                    if (!actions_.setAsideDatabase()) {
                        failure_->setText(kv::tr("damage_set_aside_failed"));
                        failure_->show();
                        return;
                    }
                    // Kept as the last step: the owner may replace this screen during the call, so
                    // no member is used after it.
                    if (actions_.checkAgain) actions_.checkAgain();
                });
}

QString DamageScreen::text() const {
    QStringList parts;
    // isHidden() asks about the label itself and not its parents, so the text can be read before
    // the screen is shown. The unused failure message is left out, and so is the warning sign,
    // which has a picture but no text.
    for (const QLabel* l : findChildren<QLabel*>()) {
        if (!l->isHidden() && !l->text().isEmpty()) parts << l->text();
    }
    return parts.join(QLatin1Char('\n'));
}

}  // namespace kv
