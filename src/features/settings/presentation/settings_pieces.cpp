/*
 * Shared building blocks for the settings tabs and the dialogs they open: cards, list rows,
 * buttons, a logo preview, a header band, banners and notices. Long-lived texts go through Texts:
 * helpers such as listSection() register a setter there, and follow() runs the setters again when
 * the tab's language changes. Rows, header bands and banners instead take their texts once, when
 * they are built, so a new language reaches them only by building them anew.
 */
#include "features/settings/presentation/settings_pieces.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/icon.h"
#include "core/ui/notice_queue.h"
#include "core/ui/painting.h"

namespace kv::settings_ui {

using ui::color;
namespace roles = ui::roles;

namespace {

// Tells a tab's Texts about language changes from outside, so the tab needn't override
// changeEvent(). It is a child of the tab it watches and is deleted with it.
class LanguageWatch : public QObject {
public:
    LanguageWatch(QWidget* tab, std::function<void()> changed) : QObject(tab), changed_(std::move(changed)) {
        tab->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::LanguageChange) changed_();
        // Never consumes the event, so the tab still handles the language change itself.
        return false;
    }

private:
    std::function<void()> changed_;
};

class Dot : public QWidget {
public:
    Dot(const QColor& c, QWidget* parent) : QWidget(parent), color_(c) { setFixedSize(9, 9); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        // QRectF gives the ellipse the full 9 by 9 area, and antialiasing keeps so small a circle
        // round.
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor color_;
};

}  // namespace

// The watcher keeps a pointer to this Texts, so the object must not move or go away while the tab
// can still receive events. `then` may be empty; it runs after the setters, so it sees the new
// texts.
void Texts::follow(QWidget* tab, std::function<void()> then) {
    new LanguageWatch(tab, [this, then = std::move(then)] {
        apply();
        if (then) then();
    });
}

// Returns the layout of the scrolled content, not the tab's own. Sections must be added to the
// returned column; the tab's layout holds just the scroll area.
QVBoxLayout* tabColumn(QWidget* tab) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui::scrollColumn(content, tab));
    return column;
}

// The title starts empty. The caller sets it, usually through a setter in Texts so that it can
// change with the language.
ui::SectionCard* sectionCard(std::string_view icon, const QColor& iconColor, QWidget* parent) {
    return new ui::SectionCard(icon, {}, iconColor, {.titleSize = 15, .divider = true, .iconSize = 20},
                               parent);
}

ui::Button* headerTextButton(std::string_view icon, const QColor& ink, QWidget* parent) {
    auto* button = new ui::Button(ui::Button::Variant::Text, {}, icon, parent);
    button->setColors({.ground = Qt::transparent, .ink = ink, .border = Qt::transparent});
    button->setControlHeight(34);
    button->setTextStyle({14, QFont::DemiBold});
    return button;
}

// textKey is kept as a bare pointer and read again at each language change, so it must be a string
// that lasts, such as a literal. The button is captured the same way and must live as long as the
// setters can run.
ui::Button* headerTextButton(std::string_view icon, const QColor& ink, QWidget* parent, Texts& texts,
                             const char* textKey, const QString& objectName, std::function<void()> tapped) {
    ui::Button* button = headerTextButton(icon, ink, parent);
    button->setObjectName(objectName);
    texts.add([button, textKey] { button->setText(kv::tr(textKey)); });
    // With the button as context, the connection and the callback it holds end with the button.
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(tapped));
    return button;
}

// The card's parent is the widget that owns the column, so the column must already be set on a
// widget, as the one from tabColumn() is. titleKey has to last as long as `texts`, since it is
// looked up again at each language change.
ui::SectionCard* listSection(QVBoxLayout* column, Texts& texts, std::string_view icon,
                             const QColor& iconColor, const char* titleKey, ui::RowList* list) {
    ui::SectionCard* card = sectionCard(icon, iconColor, column->parentWidget());
    texts.add([card, titleKey] { card->setTitle(kv::tr(titleKey)); });
    card->body()->addWidget(list);
    column->addWidget(card);
    return card;
}

// Made without a parent; it gets one when the caller puts it into a layout that belongs to a
// widget.
ui::TextField* editorField(const QString& text, const QString& hint, Qt::InputMethodHints hints, int height) {
    auto* f = new ui::TextField;
    f->setText(text);
    f->setPlaceholderText(hint);
    f->setMinimumHeight(height);
    f->setInputMethodHints(hints);
    return f;
}

// ---- ProfileRow, RowFrame ----

ProfileRow::ProfileRow(const QString& objectName, const QString& name, bool configured, QWidget* parent)
    : ui::ItemRow(new Dot(color(configured ? roles::successStrong : roles::tones::danger.ink), nullptr), name,
                  parent) {
    setObjectName(objectName);
}

// Uses the same ink as the dot of a row that isn't configured, so badge and dot read as one state.
void ProfileRow::addNotConfigured() {
    //% "Not configured"
    addBadge(kv::tr("not_configured_badge"), color(roles::tones::danger.ink), color(roles::dangerPale));
}

// Returns the button so that the caller can connect it or disable it. The object name lets the
// button be found within its row.
ui::Button* ProfileRow::addAction(const char* objectName, std::string_view icon, const QString& tooltip,
                                  const QColor& colour) {
    ui::Button* b = ui::actionIcon(icon, tooltip, colour, this, /*tinted=*/true);
    b->setObjectName(QString::fromLatin1(objectName));
    addTrailing(b);
    return b;
}

// Without the right to edit, both buttons stay visible but disabled, so rows keep the same layout
// for every user.
void ProfileRow::addEditDelete(bool canEdit, const std::function<void()>& edit,
                               const std::function<void()>& remove) {
    auto* e = addAction("edit", "edit", kv::tr("edit"), color(roles::highlight));
    e->setEnabled(canEdit);
    // The connection stores its own copy of the function, so callers may pass a temporary lambda.
    connect(e, &QAbstractButton::clicked, this, edit);
    auto* r = addAction("delete", "delete_outline", kv::tr("delete"), color(roles::tones::danger.ink));
    r->setEnabled(canEdit);
    connect(r, &QAbstractButton::clicked, this, remove);
}

// Asks first and calls `remove` on a yes alone; any other answer changes nothing. A label of Deli
// gives the question: Remove "Deli"? The label is inserted in a single pass, so a percent sign in
// it does no harm to the text.
void confirmRemove(QWidget* parent, const char* titleKey, const QString& label,
                   std::function<void()> remove) {
    //% "Remove \"%1\"?"
    const QString question = kv::tr("confirm_remove_named").arg(label);
    ui::confirm(parent, kv::tr(titleKey), question, kv::tr("delete"), kv::tr("cancel"), true,
                [remove = std::move(remove)](bool yes) {
                    if (yes) remove();
                });
}

RowFrame::RowFrame(const QString& objectName, QWidget* parent, qreal radius)
    : ui::Surface(color(roles::surfaceMuted), color(roles::outline), radius, parent) {
    setObjectName(objectName);
}

// ---- LogoBox ----

bool fileExists(const QString& path) {
    // A directory doesn't count as a file here, and neither does an empty path.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

LogoBox::LogoBox(int size, std::string_view placeholderIcon, QWidget* parent)
    : QWidget(parent), placeholderIcon_(placeholderIcon) {
    setFixedSize(size, size);
}

// The file is read once, here, and painted from memory afterwards. If its content changes under
// the same path, setPath() has to be called again to show it.
void LogoBox::setPath(const QString& path, bool highlight) {
    highlight_ = highlight;
    // Cleared first, so a missing file brings back the placeholder instead of leaving the previous
    // logo.
    image_ = QImage();
    if (fileExists(path)) {
        QImageReader reader(path);
        // Applies the orientation stored in the file, so photos taken sideways appear upright.
        reader.setAutoTransform(true);
        // A file that can't be decoded gives a null image, which paintEvent() treats like no logo
        // at all.
        image_ = reader.read();
    }
    update();
}

void LogoBox::setPlaceholderText(const QString& text) {
    placeholderText_ = text;
    update();
}

void LogoBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pen is centred on the outline, so the 2 px highlight border reaches 1 px outwards.
    // Without this inset the widget's edge would cut it off.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(highlight_ ? ui::color(ui::roles::highlight) : ui::color(ui::roles::outline),
                  highlight_ ? 2 : 1));
    p.setBrush(ui::color(ui::roles::surfaceMuted));
    p.drawRoundedRect(box, 12, 12);
    if (!image_.isNull()) {
        const QRectF inner = box.adjusted(6, 6, -6, -6);
        // Fits the image into the inner square without distorting it, enlarging small ones as
        // well. In a box of 96 the inner square is 82, so a 200 by 100 logo is drawn 82 by 41 and
        // centred.
        QSizeF size = image_.size();
        size.scale(inner.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(inner.center().x() - size.width() / 2, inner.center().y() - size.height() / 2,
                           size.width(), size.height()),
                    image_);
        return;
    }
    // Centres icon and text as one block. With a size of 100 and a text, the icon is 34 high and
    // starts at (100 - 34 - 16) / 2 = 25, and the text runs from 59 to 75. Without a text the icon
    // alone is centred, at 33.
    const qreal iconSize = width() * 0.34;
    const qreal textHeight = placeholderText_.isEmpty() ? 0 : 16;
    const qreal top = (height() - iconSize - textHeight) / 2;
    ui::icon::paint(p, placeholderIcon_, QRectF((width() - iconSize) / 2, top, iconSize, iconSize),
                    ui::color(ui::roles::onSurfaceFaint));
    if (!placeholderText_.isEmpty()) {
        p.setPen(ui::color(ui::roles::onSurfaceFaint));
        p.setFont(ui::sizedFont(font(), 11));
        p.drawText(QRectF(0, top + iconSize, width(), textHeight), Qt::AlignCenter, placeholderText_);
    }
}

// Has no padding and a radius of 16, so that a HeaderBand can fill the top of the card and match
// its corners.
ui::Dialog::Options whiteCardOptions(int width, bool outsideClickCloses) {
    ui::Dialog::Options o;
    o.width = width;
    o.outsideClickCloses = outsideClickCloses;
    o.padding = {};
    o.radius = 16;
    o.cardColor = color(roles::surface);
    return o;
}

// ---- HeaderBand ----

HeaderBand::HeaderBand(const QColor& ground, std::string_view icon, const QString& title, ui::Dialog* dialog)
    : QWidget(dialog), ground_(ground) {
    setMinimumHeight(56);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(20, 12, 12, 12);
    row_->setSpacing(10);
    row_->addWidget(ui::iconLabel(icon, 20, Qt::white, this));
    titles_ = new QVBoxLayout;
    titles_->setSpacing(2);
    title_ = ui::textLabel(title, 16, QFont::Bold, Qt::white, this);
    title_->setObjectName(QStringLiteral("headerTitle"));
    titles_->addWidget(title_);
    // The stretch gives the titles all spare width, which pushes trailing widgets and the close
    // button to the right edge.
    row_->addLayout(titles_, 1);
    auto* x = new ui::Button(ui::Button::Variant::Icon, {}, "close", this);
    x->setObjectName(QStringLiteral("headerClose"));
    x->setColors({.ground = Qt::transparent, .ink = ui::whiteAt(0.7), .border = Qt::transparent});
    x->setControlHeight(32);
    x->setAccessibleName(kv::tr("close"));
    connect(x, &QAbstractButton::clicked, dialog, &ui::Dialog::reject);
    row_->addWidget(x);
}

// Inserts before the last item, the close button, so that it stays at the far right. With icon,
// titles and close button the count is 3 and the widget goes in at 2; later ones line up after it.
void HeaderBand::addTrailing(QWidget* widget) {
    widget->setParent(this);
    row_->insertWidget(row_->count() - 1, widget);
}

void HeaderBand::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(ground_);
    // The shape reaches 20 px below the widget, where the clip cuts it off. As that is more than
    // the radius of 16, only the top corners show as rounded and the bottom edge is straight.
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 20), 16, 16);
}

// ---- Banner, notices ----

QWidget* infoBanner(std::string_view icon, const QString& text, const QColor& ink, const QColor& ground,
                    const QColor& border, QWidget* parent) {
    auto* box = new ui::Surface(ground, border, 12, parent);
    box->setObjectName(QStringLiteral("infoBanner"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    // Aligned to the top so that the icon stays beside the first line when the text wraps.
    row->addWidget(ui::iconLabel(icon, 20, ink, box), 0, Qt::AlignTop);
    auto* l = ui::textLabel(text, 13, QFont::Normal, ink, box);
    l->setObjectName(QStringLiteral("bannerText"));
    l->setWordWrap(true);
    row->addWidget(l, 1);
    return box;
}

// Translates a settings notice into the look of the shared notice queue. Fields that a tone
// doesn't set keep the defaults of ui::Notice: a plain notice keeps the default ground, and plain
// and success keep the default corner radius. A new tone needs its own case here, or it would
// appear without an icon of its own.
void postNotice(QWidget* widget, const SettingsNotice& notice, QObject* owner) {
    ui::Notice n;
    n.text = notice.text;
    n.duration = notice.duration;
    n.owner = owner;
    switch (notice.tone) {
        case SettingsNotice::Tone::plain:
            n.icon = "info";
            break;
        case SettingsNotice::Tone::success:
            n.ground = color(roles::successStrong);
            n.icon = "check_circle";
            break;
        case SettingsNotice::Tone::warning:
            n.ground = color(roles::tones::offline.onContainer);
            n.icon = "warning";
            n.cornerRadius = 8;
            break;
        case SettingsNotice::Tone::error:
            n.ground = roles::noticeColor(roles::NoticeTone::error);
            n.icon = "error";
            n.cornerRadius = 8;
            break;
    }
    ui::NoticeQueue::post(widget, std::move(n));
}

}  // namespace kv::settings_ui
