/*
 * Shows the cached users as cards, opens a PIN dialog for the one clicked and starts user syncs.
 * Syncs go through the AuthBloc, whose states reach onState() and whose sync results reach a
 * second listener that may post a notice. The cards never come from those events directly: each
 * state makes reloadUsers() read the repository again, and the read's result fills the model,
 * picks the page and updates the branch name. Reads may overlap, so they carry tickets that keep
 * an older list from replacing a newer one. userAskedForSync_ links a press of a sync button to
 * the notice that ends it.
 */
#include "features/auth/presentation/screens/user_selection_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/ui/app_logo.h"
#include "core/ui/button.h"
#include "core/ui/grid_view.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/painting.h"
#include "core/ui/provider_scope.h"
#include "core/ui/scroll_column.h"
#include "core/ui/status_views.h"
#include "core/ui/surface.h"
#include "core/ui/theme.h"
#include "features/auth/domain/repositories/auth_repository.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/auth/presentation/widgets/user_card_delegate.h"
#include "features/device/domain/device_repository.h"

Q_LOGGING_CATEGORY(lcUserSelection, "kortiva.auth.users")

namespace kv {
namespace {

// Reads the cached users; hands over nothing when the read fails (what is shown then stays).
QCoro::Task<> readUsers(std::shared_ptr<AuthRepository> repository,
                        std::function<void(std::optional<QList<User>>)> done) {
    // The repository and the callback are taken by value, so the coroutine keeps its own copies
    // while suspended, even if the screen that started it is gone.
    std::optional<QList<User>> users;
    try {
        users = co_await repository->getUsers();
    } catch (const std::exception& e) {
        qCWarning(lcUserSelection) << "cached users could not be read:" << e.what();
    }
    // Outside the try block, so it runs after a failed read as well, and an exception thrown by
    // the callback is not logged as a read failure.
    done(std::move(users));
}

class HeaderBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(UserSelectionScreen::kHeaderColor));
        // The rule is the bar's bottom row of pixels: at the header's height of 72 it is drawn at
        // y = 71.
        p.fillRect(QRect(0, height() - 1, width(), 1),
                   QColor::fromRgba(UserSelectionScreen::kHeaderRuleColor));
    }
};

// An icon and a text, side by side (the terminal chip's halves).
QWidget* iconText(std::string_view icon, const QString& text, QWidget* parent) {
    auto* pair = new QWidget(parent);
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* glyph = new ui::PlainLabel(pair);
    glyph->setPixmap(ui::icon::pixmap(icon, 16, ui::whiteAt(0.55), parent->devicePixelRatioF()));
    auto* label = new ui::PlainLabel(text, pair);
    // showBranchName() finds the label by this name and uses the result without a null check, so
    // the two must change together.
    label->setObjectName(QStringLiteral("text"));
    label->setFont(ui::sizedFont(parent->font(), 13, QFont::Medium));
    ui::setInk(label, ui::whiteAt(217.0 / 255));
    row->addWidget(glyph);
    row->addWidget(label);
    return pair;
}

}  // namespace

UserSelectionScreen::UserSelectionScreen(QWidget* parent, std::shared_ptr<AuthRepository> users,
                                         std::shared_ptr<DeviceRepository> device,
                                         std::shared_ptr<Clock> clock)
    : QWidget(parent),
      bloc_(ui::lookup<AuthBloc>(parent)),
      repository_(users ? std::move(users) : sl().get<AuthRepository>()),
      device_(device ? std::move(device) : sl().get<DeviceRepository>()),
      clock_(std::move(clock)),
      model_(new UserListModel(this)) {
    if (!bloc_)
        throw std::logic_error("UserSelectionScreen needs the sign-in state machine provided above it");
    setObjectName(QStringLiteral("UserSelectionScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header needs device_ and model_, both set in the initialiser list: when it shows a
    // terminal it also asks for the branch name, which may go through the model's users.
    column->addWidget(buildHeader());

    body_area_ = new QWidget(this);
    pages_ = new QStackedLayout(body_area_);
    loading_ = new ui::LoadingState({.spinner = QColor::fromRgba(kProgressColor)}, body_area_);
    // The first page added to a stacked layout becomes the current one, which matches body_
    // starting as Loading. It stays until a read succeeds.
    pages_->addWidget(loading_);

    empty_ = new ui::EmptyState(
        "people",
        {.accent = QColor::fromRgba(kProgressColor), .titleColor = Qt::white, .textColor = ui::whiteAt(0.5)},
        body_area_);
    auto* emptySync = new ui::Button(ui::Button::Variant::Filled, {}, "sync", empty_);
    emptySync->setObjectName(QStringLiteral("emptyStateSyncButton"));
    emptySync->setControlHeight(44);
    emptySync->setColors({.ground = QColor::fromRgba(kButtonColor), .ink = Qt::white});
    // The flag is set even if sync() then finds one already running; the end of that sync is
    // reported to the user instead.
    connect(emptySync, &QAbstractButton::clicked, this, [this] {
        userAskedForSync_ = true;
        sync();
    });
    empty_->setAction(emptySync);
    pages_->addWidget(empty_);

    gridPage_ = new QWidget(body_area_);
    auto* gridColumn = new QVBoxLayout(gridPage_);
    // The grid's cells hold half a gap around each card, so the grid starts half a gap before the title.
    gridColumn->setContentsMargins(30, 36, 14, 0);
    gridColumn->setSpacing(8);
    title_ = new ui::PlainLabel(gridPage_);
    // Lines the text up with the cards: half of the grid's spacing of 20 is 10, so both start 30 +
    // 10 = 40 from the left edge.
    title_->setContentsMargins(10, 0, 10, 0);
    title_->setFont(ui::sizedFont(font(), 30, QFont::Bold));
    ui::setInk(title_, Qt::white);
    subtitle_ = new ui::PlainLabel(gridPage_);
    subtitle_->setContentsMargins(10, 0, 10, 0);
    subtitle_->setFont(ui::sizedFont(font(), 14));
    ui::setInk(subtitle_, ui::whiteAt(128.0 / 255));
    gridColumn->addWidget(title_);
    gridColumn->addWidget(subtitle_);
    gridColumn->addSpacing(20);
    grid_ = new ui::GridView({.maxTileWidth = 200, .spacing = 20, .aspect = 0.78, .hoverMs = 150}, gridPage_);
    grid_->setObjectName(QStringLiteral("userGrid"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new UserCardDelegate(grid_));
    // Lets the page colour painted in paintEvent() show between the cards.
    grid_->viewport()->setAutoFillBackground(false);
    grid_->setFrameShape(QFrame::NoFrame);
    ui::slimScrollBars(grid_, ui::whiteAt(40.0 / 255), 10);
    connect(grid_, &ui::GridView::tileClicked, this,
            [this](const QModelIndex& index) { showPinDialog(model_->user(index.row())); });
    gridColumn->addWidget(grid_, 1);
    pages_->addWidget(gridPage_);
    column->addWidget(body_area_, 1);

    // A child of the body area but not one of its pages, so no layout places it. placePill()
    // positions it, and it must be raised again after a page change.
    pill_ = new ui::LoadingState({.spinner = QColor::fromRgba(kProgressColor),
                                  .textColor = Qt::white,
                                  .spinnerSize = 16,
                                  .pill = true,
                                  .pillGround = QColor::fromRgba(kHeaderColor)},
                                 body_area_);
    pill_->setObjectName(QStringLiteral("syncingPill"));
    pill_->hide();

    // Sets the texts of widgets from the header, the pages and the pill, so it has to wait until
    // they all exist.
    retranslate();
    subscription_ = bloc_->listen([this](const AuthState& state) { onState(state); });
    syncs_ = bloc_->userSyncs().listen([this](const UserSyncResult& result) {
        syncAction_->setBusy(false);
        // Reads and clears the flag in one step, so one press gives at most one notice and the
        // sync started on opening ends without one. The busy mark above is cleared for each sync,
        // asked for or not.
        if (!std::exchange(userAskedForSync_, false)) return;
        // A failure shows as the failure state's notice already.
        if (result.kind == UserSyncResult::Kind::Updated)
            ui::NoticeQueue::post(this, {//% "Synced"
                                         .text = kv::tr("users_synced"),
                                         .ground = QColor::fromRgba(ui::tokens::tone::success),
                                         .icon = "check_circle",
                                         .duration = std::chrono::seconds(2)});
        if (result.kind == UserSyncResult::Kind::Offline)
            ui::NoticeQueue::post(this, {.text = kv::tr("you_are_offline"),
                                         .ground = QColor::fromRgba(ui::tokens::tone::offline),
                                         .icon = "cloud_off"});
    });
    // Shows the cached users without waiting for the sync. The result may arrive at once, so the
    // model and the pages must be ready by now.
    reloadUsers();
    // The sync starts once the screen is in place: its first states reach whoever built the screen.
    QTimer::singleShot(0, this, [this] { sync(); });
}

UserSelectionScreen::~UserSelectionScreen() = default;

// Called once, from the constructor. The terminal chip is built only when a terminal record is
// stored; otherwise chip_ and the two branch widgets stay null. The left margin works out as 24 -
// 11 = 13, since 0.3 * 38 = 11.4 is cut to 11.
QWidget* UserSelectionScreen::buildHeader() {
    auto* header = new HeaderBar(this);
    header->setObjectName(QStringLiteral("header"));
    header->setFixedHeight(72);
    auto* row = new QHBoxLayout(header);
    // The logo's box holds its shadow (0.3 of its size on its left), so it needs less margin there.
    row->setContentsMargins(24 - static_cast<int>(0.3 * 38), 0, 24, 0);
    row->setSpacing(12);
    row->addWidget(new ui::AppLogo(38, header), 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (const auto terminal = device_->getLocalTerminal()) {
        deviceName_ = terminal->deviceName;
        chip_ = new ui::Surface(ui::whiteAt(13.0 / 255), ui::whiteAt(20.0 / 255), 10, header);
        chip_->setObjectName(QStringLiteral("terminalChip"));
        auto* chipRow = new QHBoxLayout(chip_);
        chipRow->setContentsMargins(12, 8, 12, 8);
        chipRow->setSpacing(12);
        chipRow->addWidget(iconText("desktop_windows", terminal->deviceName, chip_));
        branchDivider_ = new ui::Surface(ui::whiteAt(38.0 / 255), Qt::transparent, 0, chip_);
        branchDivider_->setFixedSize(1, 16);
        chipRow->addWidget(branchDivider_);
        branchPart_ = iconText("storefront", {}, chip_);
        branchPart_->setObjectName(QStringLiteral("branchName"));
        chipRow->addWidget(branchPart_);
        row->addWidget(chip_, 0, Qt::AlignVCenter);
        // The model is still empty here, so only a name from the settings can show; reloadUsers()
        // asks again once users are known.
        showBranchName();
    }
    syncAction_ = new ui::Button(ui::Button::Variant::Icon, {}, "sync", header);
    syncAction_->setObjectName(QStringLiteral("syncAction"));
    syncAction_->setControlHeight(36);
    syncAction_->setIconPixelSize(18);
    syncAction_->setRadius(8);
    syncAction_->setFocusPolicy(Qt::NoFocus);
    syncAction_->setColors(
        {.ground = ui::whiteAt(0.06), .ink = ui::whiteAt(0.85), .border = ui::whiteAt(0.1)});
    connect(syncAction_, &QAbstractButton::clicked, this, [this] {
        userAskedForSync_ = true;
        sync();
    });
    row->addWidget(syncAction_, 0, Qt::AlignVCenter);
    return header;
}

QAbstractButton* UserSelectionScreen::syncAction() const {
    return syncAction_;
}

QAbstractButton* UserSelectionScreen::emptyStateSyncButton() const {
    return empty_->action();
}

bool UserSelectionScreen::isSyncingPillShown() const {
    // isHidden() tells the pill's own state, whereas isVisible() would also be false while the
    // screen around it is not shown.
    return !pill_->isHidden();
}

void UserSelectionScreen::sync() {
    // The machine drops a request made while a sync runs; the running one answers it.
    if (bloc_->isSyncingUsers()) return;
    // Set before the event is added: the listener for sync results clears it, and a sync that
    // ended at once would otherwise leave the button busy.
    syncAction_->setBusy(true);
    bloc_->add(SyncUsers{});
}

void UserSelectionScreen::onState(const AuthState& state) {
    // Loading alone does not say what is running, so the machine is asked as well. The next state
    // of another kind hides the pill again.
    pill_->setVisible(state.kind == AuthState::Kind::Loading && bloc_->isSyncingUsers());
    if (pill_->isVisible()) {
        placePill();
        pill_->raise();
    }
    // A failure that answers no PIN attempt is a failed user sync; wrong PINs are the PIN dialog's.
    if (state.kind == AuthState::Kind::Failure && state.attempt == 0)
        ui::NoticeQueue::post(
            this, {.text = state.message, .ground = QColor::fromRgba(kNoticeColor), .icon = "error"});
    reloadUsers();
}

// Starts a read and shows its list unless a later read was shown first. If reads 1 and 2 run
// together and 2 ends first, readShown_ becomes 2 and read 1 is dropped, as 1 < 2; if 1 ends
// first, both are shown in turn. A failed read leaves readShown_ alone, so an older read still
// running can show its list.
void UserSelectionScreen::reloadUsers() {
    const std::uint64_t ticket = ++readsStarted_;
    // The read may outlast the screen. The pointer turns null when the screen is deleted, and the
    // callback tests it before touching any member.
    QPointer<UserSelectionScreen> self(this);
    readUsers(repository_, [self, ticket](std::optional<QList<User>> users) {
        // A read that was overtaken by a later one shows nothing.
        if (!self || !users || ticket < self->readShown_) return;
        self->readShown_ = ticket;
        // The model is filled before showBranchName(), which may take the name from its users.
        self->model_->setUsers(*users);
        self->showBranchName();
        self->body_ = users->isEmpty() ? Body::Empty : Body::Grid;
        self->pages_->setCurrentWidget(users->isEmpty() ? static_cast<QWidget*>(self->empty_)
                                                        : self->gridPage_);
        // Changing the page can put the new page above the pill.
        self->pill_->raise();
    });
}

// The settings come first, if registered, then the first user with a branch name. Blank names are
// passed over, but trimming serves that test only: " North " is returned with its spaces. Empty
// when nothing is found.
QString UserSelectionScreen::branchName() const {
    if (sl().isRegistered<AppSettings>()) {
        if (const auto& name = sl().get<AppSettings>()->branchName(); name && !name->trimmed().isEmpty())
            return *name;
    }
    for (const User& user : model_->users()) {
        if (user.branchName && !user.branchName->trimmed().isEmpty()) return *user.branchName;
    }
    return {};
}

void UserSelectionScreen::showBranchName() {
    if (!chip_) return;
    // The branch by its name, never its id; the half stays hidden while no name is known.
    const QString name = branchName();
    branchPart_->findChild<QLabel*>(QStringLiteral("text"))->setText(name);
    branchPart_->setVisible(!name.isEmpty());
    branchDivider_->setVisible(!name.isEmpty());
    // With a device "Till 1" and a branch "North" the tooltip reads "Till 1 · North"; without a
    // branch it is the device name alone.
    ui::setPlainToolTip(chip_,
                        name.isEmpty() ? deviceName_ : deviceName_ + QStringLiteral(" \u00B7 ") + name);
}

void UserSelectionScreen::showPinDialog(const User& user) {
    // The pointer is null before the first dialog and after one is deleted. A finished dialog may
    // still exist, so it is asked whether it has ended.
    if (pinDialog_ && !pinDialog_->isFinished()) return;
    pinDialog_ = new PinEntryDialog(user, this, clock_);
    pinDialog_->open();
}

// Centres the pill 24 above the bottom of the body area, in that area's coordinates. The size is
// adjusted first because both positions depend on it: in an area of 1000 by 600 a pill of 160 by
// 40 goes to x = 420, y = 536.
void UserSelectionScreen::placePill() {
    pill_->adjustSize();
    pill_->move((body_area_->width() - pill_->width()) / 2, body_area_->height() - 24 - pill_->height());
}

void UserSelectionScreen::retranslate() {
    ui::setPlainToolTip(syncAction_, kv::tr("sync_users"));
    syncAction_->setAccessibleName(kv::tr("sync_users"));
    empty_->setTexts(kv::tr("no_users"), kv::tr("sync_to_load_accounts"));
    empty_->action()->setText(kv::tr("sync_users"));
    title_->setText(kv::tr("select_your_profile"));
    subtitle_->setText(kv::tr("choose_account_subtitle"));
    pill_->setText(kv::tr("syncing_users"));
    // A new text can change the pill's width, so it is centred again.
    placePill();
    // The cards are painted by the delegate and have no labels to set, so they are asked to
    // repaint.
    grid_->viewport()->update();
}

void UserSelectionScreen::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor::fromRgba(kPageColor));
}

void UserSelectionScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePill();
}

void UserSelectionScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

}  // namespace kv
