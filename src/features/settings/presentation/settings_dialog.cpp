/*
 * Builds the settings window around one SettingsSession, whose parts the tabs work on. The
 * constructor creates the session, lays out the sidebar, makes the tabs from the session's parts
 * and subscribes to its notices, and only then starts the session. Translated texts are filled in
 * by retranslate(), once at construction and again at each language change. Sidebar clicks and
 * selectTab() both end up in selected_. When the dialog finishes or is destroyed, the notice
 * subscription is cancelled before the session is closed.
 */
#include "features/settings/presentation/settings_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/i18n/app_translations.h"
#include "core/ui/kv_logo.h"
#include "core/ui/painting.h"
#include "core/ui/side_nav_page.h"
#include "features/settings/presentation/about_tab.h"
#include "features/settings/presentation/general_tab.h"
#include "features/settings/presentation/hardware_tab.h"
#include "features/settings/presentation/printers_tab.h"
#include "features/settings/presentation/receipt_tab.h"
#include "features/settings/presentation/scale_tab.h"
#include "features/settings/presentation/settings_pieces.h"
#include "features/settings/presentation/terminal_tab.h"

namespace kv {
namespace {

using namespace settings_ui;

// Used both as the dialog's minimum margin and in fitHeight(), so the two stay in step.
constexpr int kMargin = 20;
constexpr int kSidebarWidth = 210;
// Shared by the dialog card and the page inside it, so that their corners coincide.
constexpr qreal kRadius = 16;

ui::Dialog::Options dialogOptions() {
    ui::Dialog::Options o;
    o.width = SettingsDialog::kWidth;
    // No padding, so the sidebar's dark ground reaches the card's edge.
    o.padding = {};
    o.radius = kRadius;
    o.cardColor = color(roles::surfaceSunken);
    o.minimumMargin = kMargin;
    return o;
}

// A thin faint line across the sidebar.
class SidebarDivider : public QWidget {
public:
    explicit SidebarDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    // About a tenth opaque. The ".0" matters: 25 / 255 in integers would be 0 and draw nothing.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ui::whiteAt(25.0 / 255)); }
};

// The index goes into kTabs unchecked, so callers must keep it within 0 to 6.
QString tabKey(std::size_t index) {
    return QString::fromLatin1(SettingsDialog::kTabs[index].key);
}

}  // namespace

SettingsDialog::SettingsDialog(QWidget* host, SettingsServices services)
    : ui::Dialog(host, dialogOptions()), session_(std::make_unique<SettingsSession>(std::move(services))) {
    setObjectName(QStringLiteral("SettingsDialog"));
    bodyLayout()->setSpacing(0);
    root_ = new ui::SideNavPage({.sidebarWidth = kSidebarWidth, .cornerRadius = kRadius}, this);
    root_->setObjectName(QStringLiteral("settingsRoot"));
    QVBoxLayout* side = root_->sidebarTop();
    QWidget* sidebar = root_->sidebarTop()->parentWidget();
    side->addWidget(new KvLogo(44, Qt::white, sidebar), 0, Qt::AlignHCenter);
    side->addSpacing(6);
    auto* word = ui::textLabel(QStringLiteral("KORTIVA"), 13, QFont::Black, Qt::white, sidebar);
    QFont wordFont = word->font();
    wordFont.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    word->setFont(wordFont);
    word->setAlignment(Qt::AlignCenter);
    side->addWidget(word);
    // Created empty, like the close button below; retranslate() supplies both texts.
    subtitle_ = ui::textLabel({}, 11, QFont::Normal, ui::whiteAt(0.55), sidebar);
    subtitle_->setAlignment(Qt::AlignCenter);
    side->addWidget(subtitle_);
    side->addSpacing(12);
    side->addWidget(new SidebarDivider(sidebar));
    side->addSpacing(10);
    QVBoxLayout* bottom = root_->sidebarBottom();
    bottom->addWidget(new SidebarDivider(sidebar));
    bottom->addSpacing(8);
    auto* closeButton = new ui::Button(ui::Button::Variant::Text, {}, "close", sidebar);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setColors({.ground = Qt::transparent, .ink = ui::whiteAt(0.75), .border = Qt::transparent});
    closeButton->setTextStyle({14, QFont::Medium});
    connect(closeButton, &QAbstractButton::clicked, this, &ui::Dialog::reject);
    close_ = closeButton;
    bottom->addWidget(closeButton);

    SettingsSession& s = *session_;
    general_ = new GeneralTab(s.general(), root_);
    receipt_ = new ReceiptTab(s.receipt(), root_);
    printers_ = new PrintersTab(s.printers(), root_);
    hardware_ = new HardwareTab(root_);
    scale_ = new ScaleTab(s.scales(), root_);
    terminal_ = new TerminalTab(s.terminal(), s.receipt(), root_);
    about_ = new AboutTab(root_);
    // Must follow the order of kTabs, because the loop below pairs the two by index: scale_ is at
    // 4 here, and so is "scale" there. A page left out would leave a null pointer at the end of
    // the array.
    const std::array<QWidget*, kTabs.size()> pages{general_, receipt_,  printers_, hardware_,
                                                   scale_,   terminal_, about_};
    for (std::size_t i = 0; i < kTabs.size(); ++i)
        root_->addPage(tabKey(i), kTabs[i].icon, kv::tr(kTabs[i].key), pages[i]);
    // Keeps selected_ right when the user picks a tab in the sidebar, which doesn't go through
    // selectTab().
    connect(root_, &ui::SideNavPage::currentChanged, this,
            [this](const QString& key) { selected_ = static_cast<int>(tabKeys().indexOf(key)); });
    bodyLayout()->addWidget(root_);

    // Subscribed before start(), so that notices sent while the session starts are shown too.
    notices_ = s.notices().listen([this](const SettingsNotice& notice) { postNotice(this, notice); });
    // Cancelling first means that nothing the session reports while closing is posted on a
    // finished dialog.
    connect(this, &ui::Dialog::finished, this, [this] {
        notices_.cancel();
        session_->close();
    });

    session_->start();
    retranslate();
    selectTab(0);
}

// Covers a dialog destroyed without finishing. After a normal finish both calls run a second time,
// so they have to tolerate being repeated.
SettingsDialog::~SettingsDialog() {
    notices_.cancel();
    session_->close();
}

SettingsDialog* SettingsDialog::show(QWidget* host) {
    auto* dialog = new SettingsDialog(host, SettingsServices::fromServiceLocator());
    dialog->open();
    return dialog;
}

// An index out of range is ignored and the current tab stays. selected_ is set here directly, so
// it is right even if the page was already current and no change is signalled.
void SettingsDialog::selectTab(int index) {
    if (index < 0 || index >= static_cast<int>(kTabs.size())) return;
    selected_ = index;
    root_->setCurrent(tabKey(static_cast<std::size_t>(index)));
}

QStringList SettingsDialog::tabKeys() const {
    return root_->keys();
}

QAbstractButton* SettingsDialog::navItem(int index) const {
    return root_->navItem(tabKey(static_cast<std::size_t>(index)));
}

QString SettingsDialog::headerTitle() const {
    return root_->headerTitle();
}

void SettingsDialog::retranslate() {
    subtitle_->setText(kv::tr("pos_settings_title"));
    for (std::size_t i = 0; i < kTabs.size(); ++i) root_->setTitle(tabKey(i), kv::tr(kTabs[i].key));
    close_->setText(kv::tr("close"));
}

// Keeps the page between 360 and kHeight. A dialog 700 high leaves 700 - 40 = 660, which is used
// as it is; one 1000 high is capped at 720, and one 380 high gets 360 rather than 340.
void SettingsDialog::fitHeight() {
    if (!parentWidget()) return;
    const int available = height() - 2 * kMargin;
    root_->setFixedHeight(std::max(360, std::min(kHeight, available)));
}

void SettingsDialog::resizeEvent(QResizeEvent* event) {
    // Done before the base class handles the event, so that it already finds the page's new
    // height.
    fitHeight();
    ui::Dialog::resizeEvent(event);
}

void SettingsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    ui::Dialog::changeEvent(event);
}

}  // namespace kv
