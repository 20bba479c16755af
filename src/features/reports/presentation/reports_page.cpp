/*
 * Shows the sales reports as a page with three views (summary, customer dues, cashiers) under a
 * shared bar of periods. A change of view, period, shift or stored data ends in refresh(), which
 * compares a key of what the view depends on and starts a background read when the key or the data
 * has changed. The read is a coroutine that stores its result in the page and has the matching
 * view rebuilt from it. Two things protect it: a weak pointer, as the page may be gone when it
 * resumes, and a generation number, as a newer read may have overtaken it. Printing formats the
 * stored figures and does not read again.
 */
#include "features/reports/presentation/reports_page.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <exception>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/time/clock.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/date_picker.h"
#include "core/ui/filter_pills.h"
#include "core/ui/flow_layout.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/scroll_column.h"
#include "core/ui/section_card.h"
#include "core/ui/side_nav_page.h"
#include "core/ui/stat_card.h"
#include "core/ui/stat_row.h"
#include "core/ui/status_views.h"
#include "core/ui/theme.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/database/pos_database.h"
#include "features/device/hardware/hardware_service.h"
#include "features/documents/data/receipt_settings_storage.h"
#include "features/documents/domain/text/text_layout.h"
#include "features/reports/domain/report_texts.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "features/selling/presentation/widgets/selling_user.h"
#include "platform/secure_store.h"

namespace kv {

namespace tk = ui::tokens;
using namespace ui::roles;

namespace {

// The three arrays below are parallel and follow the order of ReportTab: updateBars() finds the
// key of a view by the enum's number, and build() pairs key, icon and title by index. A new view
// has to be added at the same place in all of them.
constexpr ReportTab kTabs[] = {ReportTab::summary, ReportTab::customers, ReportTab::cashiers};
constexpr const char* kTabIcons[] = {"bar_chart", "people", "badge"};
constexpr const char* kTabKeys[] = {"summary", "customers", "cashiers"};
// The custom period is left out because it has its own button beside the pills.
constexpr ReportRange kSidebarRanges[] = {ReportRange::shift, ReportRange::today, ReportRange::week,
                                          ReportRange::month, ReportRange::year};

QString dh(double amount) {
    return textlayout::moneyDh(amount);
}

QString rangeKey(ReportRange range) {
    return QString::fromLatin1(reportRangeKey(range));
}

// The five colours of the cashiers' ranking, by rank.
QColor rankColor(int rank) {
    static const QRgb palette[] = {highlight, successStrong, violet, cart::cheque, teal};
    // Ranks start at 1, so rank 1 takes the first colour and rank 6 takes it again. A rank of 0
    // would index before the array.
    return ui::color(palette[(rank - 1) % 5]);
}

// ---- The painted rows of the dues and cashiers lists ---------------------------------------------

struct RankRow {
    // Place in the ranking, counted from 1.
    int rank = 0;
    QString title;
    QString subtitle;
    QString amount;
    // Colour of the amount and of the filled part of the bar.
    QColor color;
    // Colour of the rank mark's text; the ground of the mark is the same colour made nearly
    // transparent.
    QColor rankColor;
    std::optional<double> bar;  // the filled part of the bar under the row, 0 to 1
};

// Holds rows whose texts and colours are already final, so painting formats no figures. The
// delegate takes the whole RankRow through row(), and data() offers the title alone, as the
// display text.
class RankRowModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(std::vector<RankRow> rows) {
        // The swap has to stand between the two reset calls: they tell attached views to drop what
        // they know of the old rows.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const RankRow& row(int i) const { return rows_.at(static_cast<std::size_t>(i)); }
    int rowCount(const QModelIndex& parent = {}) const override {
        // A list has no children, so a valid parent must report no rows.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.isValid()) return row(index.row()).title;
        return {};
    }

private:
    std::vector<RankRow> rows_;
};

// Paints one row as a rounded card with rank mark, title, subtitle, amount and an optional bar.
// Positions are given from the reading start of the card and mirrored for right-to-left layouts.
class RankRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kHeight = 64;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, kHeight}; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The cast is unchecked, so the delegate has to sit directly on a RankRowModel. With a
        // proxy model in between, index.model() would be the proxy and the cast would be wrong.
        const auto* model = static_cast<const RankRowModel*>(index.model());
        const RankRow& r = model->row(index.row());
        const bool rtl = option.direction == Qt::RightToLeft;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Taking 3 pixels off the top and the bottom leaves a card 58 high in a row of 64, and so
        // a gap of 6 between neighbouring cards.
        const QRectF card = QRectF(option.rect).adjusted(0, 3, 0, -3);
        QPainterPath path;
        path.addRoundedRect(card, 10, 10);
        p->fillPath(path, ui::color(surface));
        p->setPen(ui::color(outline));
        p->drawPath(path);

        // Takes a distance from the reading start and a width, and gives the left edge. On a card
        // from 0 to 400, the mark (12, 34) starts at 12 left to right and at 400 - 12 - 34 = 354
        // right to left.
        auto place = [&](qreal x, qreal w) { return rtl ? card.right() - x - w : card.left() + x; };
        // The rank mark.
        const QRectF mark(place(12, 34), card.top() + 10, 34, 24);
        QPainterPath markPath;
        markPath.addRoundedRect(mark, 6, 6);
        QColor markGround = r.rankColor;
        markGround.setAlpha(36);
        p->fillPath(markPath, markGround);
        QFont f = option.font;
        f.setPixelSize(12);
        f.setBold(true);
        p->setFont(f);
        p->setPen(r.rankColor);
        p->drawText(mark, Qt::AlignCenter, QStringLiteral("#") + QString::number(r.rank));

        // Title and subtitle.
        const qreal textStart = 58;
        const qreal amountWidth = 130;
        // Keeps the title clear of the amount: on a card 400 wide the text gets 400 - 58 - 130 -
        // 16 = 196 and ends at 254, while the amount box starts at 258. Longer texts are cut with
        // an ellipsis at this width.
        const qreal textWidth = card.width() - textStart - amountWidth - 16;
        f.setPixelSize(14);
        p->setFont(f);
        p->setPen(ui::color(onSurface));
        const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        const QRectF titleBox(place(textStart, textWidth), card.top() + 6, textWidth, 20);
        p->drawText(titleBox, start, QFontMetrics(f).elidedText(r.title, Qt::ElideRight, int(textWidth)));
        f.setBold(false);
        f.setPixelSize(12);
        p->setFont(f);
        p->setPen(ui::color(onSurfaceMuted));
        const QRectF subBox(place(textStart, textWidth), card.top() + 26, textWidth, 16);
        p->drawText(subBox, start, QFontMetrics(f).elidedText(r.subtitle, Qt::ElideRight, int(textWidth)));

        // The amount at the end.
        f.setBold(true);
        f.setPixelSize(14);
        p->setFont(f);
        p->setPen(r.color);
        const QRectF amountBox(place(card.width() - amountWidth - 12, amountWidth), card.top() + 8,
                               amountWidth, 24);
        p->drawText(amountBox, (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, r.amount);

        // The bar.
        if (r.bar) {
            // The bar starts under the title and runs beneath the amount to 12 pixels before the
            // card's end. It lies 46 pixels below the card's top, just under the subtitle, which
            // ends at 42.
            const qreal barWidth = card.width() - textStart - 12;
            const QRectF track(place(textStart, barWidth), card.bottom() - 12, barWidth, 5);
            QPainterPath trackPath;
            trackPath.addRoundedRect(track, 2.5, 2.5);
            p->fillPath(trackPath, ui::color(surfaceSunken));
            // The fraction is used as it is, so whoever fills the row must keep it within 0 and 1,
            // or the fill would leave the track.
            const qreal filled = track.width() * *r.bar;
            if (filled > 0) {
                // Right to left, the fill is anchored at the right end of the track and grows
                // leftwards.
                const QRectF fill(rtl ? track.right() - filled : track.left(), track.top(), filled,
                                  track.height());
                QPainterPath fillPath;
                fillPath.addRoundedRect(fill, 2.5, 2.5);
                p->fillPath(fillPath, r.color);
            }
        }
        p->restore();
    }
};

// Builds a list for one set of rows. The view does not take ownership of its model or delegate, so
// both get the list as parent and go with it when a view is rebuilt.
QListView* rankList(std::vector<RankRow> rows, QWidget* parent) {
    auto* list = new QListView(parent);
    auto* model = new RankRowModel(list);
    model->setRows(std::move(rows));
    list->setModel(model);
    list->setItemDelegate(new RankRowDelegate(list));
    // Lets the view measure one row and use that for all, which holds because sizeHint() returns a
    // constant.
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui::slimScrollBars(list, ui::color(onSurfaceDisabled));
    list->setObjectName(QStringLiteral("rankList"));
    return list;
}

// ---- The share of each payment method --------------------------------------------------------------

class PaymentBars : public QWidget {
public:
    struct Bar {
        QString label;
        double value;
        QColor color;
    };
    PaymentBars(std::vector<Bar> bars, double total, QWidget* parent)
        : QWidget(parent), bars_(std::move(bars)), total_(total) {
        // Each bar takes a fixed 30 pixels, so four methods ask for a height of 120.
        setMinimumHeight(static_cast<int>(bars_.size()) * kRow);
    }
    // The share of each bar, as printed beside it.
    QString shareText(int i) const {
        // The share is not clamped here, unlike the bar's length: a method at -50 in a total of
        // 1000 is printed as "-5.0%" beside an empty track.
        return QString::number(paymentShare(bars_.at(std::size_t(i)).value, total_) * 100, 'f', 1) +
               QStringLiteral("%");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal w = width();
        QFont f = font();
        f.setPixelSize(12);
        for (std::size_t i = 0; i < bars_.size(); ++i) {
            const Bar& b = bars_[i];
            const qreal y = static_cast<qreal>(i) * kRow;
            auto place = [&](qreal x, qreal width) { return rtl ? w - x - width : x; };
            f.setBold(false);
            p.setFont(f);
            p.setPen(ui::color(onSurfaceBody));
            const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            p.drawText(QRectF(place(0, 72), y, 72, kRow), start, b.label);
            // The label takes 72 pixels, the percentage 64, and 16 make the two gaps of 8. At a
            // width of 400 the track is 248 long, from 80 to 328, and the percentage starts at
            // 336.
            const qreal trackWidth = w - 72 - 64 - 16;
            const QRectF track(place(80, trackWidth), y + kRow / 2.0 - 5, trackWidth, 10);
            QPainterPath trackPath;
            trackPath.addRoundedRect(track, 5, 5);
            p.fillPath(trackPath, ui::color(surfaceSunken));
            // Clamped so that a negative share draws nothing and one above the total stops at the
            // end of the track. paintEvent() and shareText() start from the same paymentShare()
            // value.
            const qreal share = std::clamp(paymentShare(b.value, total_), 0.0, 1.0);
            if (share > 0) {
                const qreal filled = track.width() * share;
                QPainterPath fill;
                fill.addRoundedRect(
                    QRectF(rtl ? track.right() - filled : track.left(), track.top(), filled, 10), 5, 5);
                p.fillPath(fill, b.color);
            }
            f.setBold(true);
            p.setFont(f);
            p.setPen(b.color);
            p.drawText(QRectF(place(w - 64, 64), y, 64, kRow),
                       (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       shareText(static_cast<int>(i)));
        }
    }

private:
    static constexpr int kRow = 30;
    std::vector<Bar> bars_;
    double total_;
};

// The two looks carry different object names: the compact one sits in a section's heading, the
// filled one stands among the content. Connecting the click is left to the caller.
ui::Button* printButton(bool compact, QWidget* parent) {
    if (compact) {
        auto* b = new ui::Button(ui::Button::Variant::Outlined, kv::tr("print_label"), "print", parent);
        b->setControlHeight(tk::height::small);
        b->setObjectName(QStringLiteral("printCompact"));
        return b;
    }
    auto* b = new ui::Button(ui::Button::Variant::Filled, kv::tr("print_report"), "print", parent);
    b->setColors({.ground = ui::color(highlight), .ink = ui::color(surface)});
    b->setObjectName(QStringLiteral("printReport"));
    return b;
}

// Makes a padded label without text; updateBars() fills it in.
ui::StartLabel* chip(QWidget* parent, QRgb ink) {
    auto* label = ui::textLabel({}, 12, QFont::DemiBold, ui::color(ink), parent);
    label->setContentsMargins(10, 4, 10, 4);
    return label;
}

}  // namespace

// The database, clock and zone are fixed when the services are made. The receipt format, hardware
// and settings branch are functions instead, called at the moment of use, so a receipt format
// changed while the page is open counts for the next print.
ReportServices ReportServices::fromServiceLocator() {
    return ReportServices{
        .database = sl().get<PosDatabase>(),
        .clock = systemClock(),
        .zone = QTimeZone::systemTimeZone(),
        .receiptFormat = [] { return ReceiptSettingsStorage(sl().get<SecureStore>()).load().format; },
        .hardware = [] { return sl().get<HardwareService>(); },
        .settingsBranch = []() -> std::optional<QString> {
            // Without registered settings there is no branch name, and the label falls back to its
            // placeholder.
            if (!sl().isRegistered<AppSettings>()) return std::nullopt;
            return sl().get<AppSettings>()->branchName();
        },
    };
}

// The shift and auth blocs may be null, and the page then works without a shift or a user; the
// database must be there, as its connection is used below. build() runs before the listeners are
// attached and before the first refresh, because they work on the widgets it creates.
ReportsPage::ReportsPage(QWidget* host, std::shared_ptr<ShiftBloc> shift, std::shared_ptr<AuthBloc> auth,
                         ReportServices services)
    : ui::WindowPage(host),
      shift_(std::move(shift)),
      auth_(std::move(auth)),
      services_(std::move(services)),
      reads_(std::make_shared<ReportReads>(services_.database)) {
    setObjectName(QStringLiteral("reportsPage"));
    build();
    if (shift_) {
        // A shift state that leaves the view's key as it was starts no read: refresh() returns
        // early.
        shiftSub_ = shift_->listen([this](const ShiftState&) {
            updateBars();
            refresh();
        });
    }
    // A change of user touches just the names in the bar, so no figures are read again.
    if (auth_) authSub_ = auth_->listen([this](const AuthState&) { updateBars(); });
    // Stored sales, shifts, cash movements and customers change the figures: read again.
    dataSub_ = services_.database->connection().onTablesChanged(
        {"orders", "shifts", "cash_transactions", "customers"}, [this] { dataChanged(); });
    updateBars();
    refresh();
}

ReportsPage::~ReportsPage() {
    // Closes the reading side with the page. A read still under way holds its own reference to the
    // ReportReads object, so that object lives on until the coroutine lets go of it.
    reads_->close();
}

ReportsPage* ReportsPage::show(QWidget* host, std::shared_ptr<ShiftBloc> shift,
                               std::shared_ptr<AuthBloc> auth, ReportServices services) {
    auto* page = new ReportsPage(host, std::move(shift), std::move(auth), std::move(services));
    page->open();
    return page;
}

std::optional<Shift> ReportsPage::activeShift() const {
    if (!shift_) return std::nullopt;
    return shift_->state().activeShift;
}

// A shift that has no id yet counts as none here, so it gives no opening amount and no expected
// cash. activeShift() still returns it, and the chip and the span go by that one.
std::optional<ReportShift> ReportsPage::reportShift() const {
    const std::optional<Shift> s = activeShift();
    if (!s || !s->id) return std::nullopt;
    return ReportShift{*s->id, s->openedAt, s->openingAmount};
}

// Resolved anew on each call from the current time, so the same period can give another span after
// midnight, and the shift period ends at the moment of the call.
ReportSpan ReportsPage::span() const {
    const std::optional<Shift> s = activeShift();
    return resolveReportRange(range_, services_.clock->now(), services_.zone,
                              s ? std::optional(s->openedAt) : std::nullopt, custom_);
}

QString ReportsPage::branchLabel() const {
    const std::optional<User> user = auth_ ? sellingUser(*auth_) : std::nullopt;
    // Both sources are optional: there may be no user, and the function for the settings branch
    // may be unset.
    return reportBranchLabel(user ? user->branchName : std::nullopt,
                             services_.settingsBranch ? services_.settingsBranch() : std::nullopt);
}

QString ReportsPage::cashierLabel() const {
    const std::optional<User> user = auth_ ? sellingUser(*auth_) : std::nullopt;
    const std::optional<Shift> s = activeShift();
    return reportCashierLabel(user ? std::optional(user->name) : std::nullopt,
                              s ? s->cashierName : std::nullopt);
}

bool ReportsPage::isReading() const {
    // Counts the coroutines still waiting, including reads that a newer one has overtaken, so it
    // can stay true for a while after the current figures are shown.
    return readsRunning_ > 0;
}

// Creates the lasting frame once: the sidebar, the top bar and one empty holder for each view. The
// contents of the holders come later from the show functions, which clear and refill them, while
// the frame's widgets stay and just get new texts.
void ReportsPage::build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    nav_ = new ui::SideNavPage({.style = ui::SideNavPage::NavStyle::row,
                                .sidebarWidth = 220,
                                .sidebar = ui::color(highlightDeep),
                                .contentHeader = false,
                                .cornerRadius = 0},
                               this);
    root->addWidget(nav_);
    nav_->addNavAction(QStringLiteral("back"), "arrow_back", kv::tr("reports_label"));
    connect(nav_, &ui::SideNavPage::actionTriggered, this, [this](const QString& key) {
        if (key == QLatin1String("back")) close();
    });
    date_ = ui::textLabel({}, 12, QFont::Normal, ui::color(onSurfaceFaint), this);
    date_->setContentsMargins(16, 8, 16, 8);
    nav_->sidebarTop()->addWidget(date_);
    for (int i = 0; i < 3; ++i) {
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("view_") + QString::fromLatin1(kTabKeys[i]));
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(24, 8, 24, 24);
        layout->setSpacing(12);
        // The holder and its layout are remembered because each rebuild of a view clears this
        // layout and adds the new widgets to it.
        views_[i].holder = holder;
        views_[i].layout = layout;
        nav_->addPage(QString::fromLatin1(kTabKeys[i]), kTabIcons[i], kv::tr(reportTabKey(kTabs[i])), holder);
    }
    // Translates the key of the chosen page back to its view; a key that is not in kTabKeys, such
    // as "back", changes nothing.
    connect(nav_, &ui::SideNavPage::currentChanged, this, [this](const QString& key) {
        for (int i = 0; i < 3; ++i) {
            if (key == QLatin1String(kTabKeys[i])) chooseTab(kTabs[i]);
        }
    });

    // The top bar: the view's title over the branch and the cashier; the shift and period chips; the
    // periods and the custom range.
    auto* bar = new QWidget;
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(24, 16, 24, 8);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* icon = new ui::IconTile(40, 10, bar);
    icon->set("insights", 22, ui::color(surface), ui::color(highlight));
    top->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    title_ = ui::textLabel({}, 20, QFont::Bold, ui::color(onSurface), bar);
    title_->setObjectName(QStringLiteral("reportTitle"));
    titles->addWidget(title_);
    auto* who = new QHBoxLayout;
    who->setSpacing(6);
    who->addWidget(ui::iconLabel("store", 14, ui::color(onSurfaceMuted), bar));
    branch_ = ui::textLabel({}, 13, QFont::Normal, ui::color(onSurfaceMuted), bar);
    branch_->setObjectName(QStringLiteral("branchLabel"));
    who->addWidget(branch_);
    who->addSpacing(10);
    who->addWidget(ui::iconLabel("person", 14, ui::color(onSurfaceMuted), bar));
    cashier_ = ui::textLabel({}, 13, QFont::Normal, ui::color(onSurfaceMuted), bar);
    cashier_->setObjectName(QStringLiteral("cashierLabel"));
    who->addWidget(cashier_);
    who->addStretch(1);
    titles->addLayout(who);
    top->addLayout(titles, 1);
    shiftChip_ = chip(bar, tones::success.onContainer);
    shiftChip_->setObjectName(QStringLiteral("shiftChip"));
    top->addWidget(shiftChip_);
    periodChip_ = chip(bar, highlightStrong);
    periodChip_->setObjectName(QStringLiteral("periodChip"));
    top->addWidget(periodChip_);
    column->addLayout(top);

    // The periods and the custom range: the button goes under the periods when both do not fit.
    auto* periodLine = new QWidget(bar);
    QSizePolicy periodPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The flow layout's height depends on how many lines it wraps to. Without this flag the column
    // would not ask for the height at the given width, and a wrapped button could be cut off.
    periodPolicy.setHeightForWidth(true);
    periodLine->setSizePolicy(periodPolicy);
    auto* periodRow = new ui::FlowLayout(periodLine, {.spacing = 8});
    periods_ = new ui::FilterPills(periodLine);
    periods_->setObjectName(QStringLiteral("periods"));
    connect(periods_, &ui::FilterPills::currentChanged, this, [this](const QString& key) {
        // The pills are identified by the period's translation key, so the match does not depend
        // on the language shown.
        for (ReportRange r : kSidebarRanges) {
            if (key == rangeKey(r)) chooseRange(r);
        }
    });
    periodRow->addWidget(periods_);
    customButton_ = new ui::Button(ui::Button::Variant::Outlined, {}, "date_range", periodLine);
    customButton_->setControlHeight(tk::height::small);
    customButton_->setObjectName(QStringLiteral("customRange"));
    connect(customButton_, &QAbstractButton::clicked, this, &ReportsPage::pickCustom);
    periodRow->addWidget(customButton_);
    column->addWidget(periodLine);
    nav_->addAboveContent(bar);
    // Has to come last: the labels and the custom button were created without text, and this call
    // reaches them all.
    retranslate();
}

// Sets again the texts that build() gave to lasting widgets, then lets updateBars() write those
// that depend on the page's state. It makes no widgets, so it can run any number of times.
void ReportsPage::retranslate() {
    nav_->setTitle(QStringLiteral("back"), kv::tr("reports_label"));
    for (int i = 0; i < 3; ++i)
        nav_->setTitle(QString::fromLatin1(kTabKeys[i]), kv::tr(reportTabKey(kTabs[i])));
    customButton_->setText(kv::tr("custom_range"));
    updateBars();
}

void ReportsPage::changeEvent(QEvent* event) {
    // nav_ is tested because there is nothing to translate until build() has made the frame. The
    // show functions below each return at once if their figures have not been read yet.
    if (event->type() == QEvent::LanguageChange && nav_) {
        retranslate();
        // The views' texts are made with their figures: made again.
        showSummary();
        showDues();
        showCashiers();
    }
    ui::WindowPage::changeEvent(event);
}

// Writes the whole bar again from tab_, range_, custom_, the open shift and the user, so callers
// must change those members first. It reads no figures; callers whose change affects them call
// refresh() afterwards.
void ReportsPage::updateBars() {
    if (!nav_) return;
    const std::optional<Shift> s = activeShift();
    const QDateTime now = services_.clock->now().toTimeZone(services_.zone);
    // The day in the shop's language (the interface's locale; Arabic as Morocco writes it, with the
    // digits the rest of the screens show).
    QLocale locale;
    if (locale.language() == QLocale::Arabic) locale = QLocale(QLocale::Arabic, QLocale::Morocco);
    // English and the neutral C locale both give the form "Mar 5, 2024", and other languages put
    // the day first with the month in full, as in "5 mars 2024".
    date_->setText(locale.language() == QLocale::English || locale.language() == QLocale::C
                       ? QLocale(QLocale::English, QLocale::UnitedStates)
                             .toString(now.date(), QStringLiteral("MMM d, yyyy"))
                       : locale.toString(now.date(), QStringLiteral("d MMMM yyyy")));
    // The enum's number is the index into kTabKeys, which is why the two orders must agree.
    nav_->setCurrent(QString::fromLatin1(kTabKeys[static_cast<int>(tab_)]));
    title_->setText(kv::tr(reportTabKey(tab_)));
    branch_->setText(branchLabel());
    cashier_->setText(cashierLabel());
    shiftChip_->setVisible(s.has_value());
    if (s) {
        //% "● Shift open %1"
        shiftChip_->setText(
            kv::tr("reports_shift_open_chip")
                .arg(s->openedAt.toTimeZone(services_.zone).toString(QStringLiteral("HH:mm"))));
    }
    periodChip_->setText(
        reportPeriodText(range_, custom_, s ? std::optional(s->openedAt) : std::nullopt, services_.zone));
    std::vector<ui::FilterPills::Option> options;
    for (ReportRange r : kSidebarRanges) {
        // The shift period is offered just while a shift is open. If the shift closes while its
        // period is chosen, range_ stays as it is, the figures fall back to today's span, and no
        // pill is marked.
        if (r == ReportRange::shift && !s) continue;
        QString label = kv::tr(reportRangeKey(r));
        //% "LIVE"
        if (r == ReportRange::shift) label += QStringLiteral("  \u2022 ") + kv::tr("live_tag");
        options.push_back({rangeKey(r), label, std::nullopt});
    }
    // The options go in before the choice, so that the key set next refers to a pill of the new
    // list.
    periods_->setOptions(std::move(options));
    // No pill is chosen for the custom period, nor for the shift period without a shift.
    periods_->setCurrent(
        range_ == ReportRange::custom || (range_ == ReportRange::shift && !s) ? QString() : rangeKey(range_));
    customButton_->setColors(
        range_ == ReportRange::custom
            ? ui::Button::Colors{.ground = ui::color(highlight), .ink = ui::color(surface)}
            : ui::Button::Colors{});
}

void ReportsPage::chooseTab(ReportTab tab) {
    // Set before updateBars(), which hands tab_ back to the navigation as its current page; with
    // the old value it would switch the page back.
    tab_ = tab;
    updateBars();
    refresh();
}

void ReportsPage::chooseRange(ReportRange range) {
    range_ = range;
    updateBars();
    refresh();
}

void ReportsPage::chooseDays(const ReportDays& days) {
    // The days are kept when another period is chosen later, so the picker can open on them again.
    // Both members are set before the bar and the figures are brought up to date, since viewKey()
    // and span() read them together.
    custom_ = days;
    range_ = ReportRange::custom;
    updateBars();
    refresh();
}

void ReportsPage::pickCustom() {
    const QDate today = services_.clock->now().toTimeZone(services_.zone).date();
    const ReportDays bounds = customPickBounds(today);
    // The picker opens without a selection unless days were picked before.
    ui::DateRangeOptions options{
        .initial = std::nullopt, .minimum = bounds.first, .maximum = bounds.last, .title = {}};
    if (custom_) options.initial = ui::DateRange{custom_->first, custom_->last};
    // The answer comes through a callback that may run after the page has been deleted, so it
    // holds a weak pointer. A dismissed picker gives no value and leaves the period unchanged.
    QPointer<ReportsPage> self(this);
    ui::pickDateRange(this, options, [self](std::optional<ui::DateRange> picked) {
        if (self && picked) self->chooseDays({picked->from, picked->to});
    });
}

// Describes in one string what the figures of a view depend on; refresh() reads again when it
// differs. The month view of the summary with shift 12 open, at UTC on any day of March 2024,
// gives "0/3/1709251200/shift12": view, period, start of the span, shift.
QString ReportsPage::viewKey(ReportTab tab) const {
    // The dues ignore the period and the shift, so their key is constant and they are read again
    // just when the stored data changes.
    if (tab == ReportTab::customers) return QStringLiteral("customers");
    const std::optional<ReportShift> s = reportShift();
    QString key =
        QString::number(static_cast<int>(tab)) + QLatin1Char('/') + QString::number(static_cast<int>(range_));
    if (range_ == ReportRange::custom && custom_)
        key += QLatin1Char('/') + custom_->first.toString(Qt::ISODate) + QLatin1Char('/') +
               custom_->last.toString(Qt::ISODate);
    // The shift period is excluded because its end is the current second, and its opening is
    // already tied to the shift's id added below. Sales stored during the shift reach the view
    // through dataChanged() instead of the key.
    if (range_ != ReportRange::custom && range_ != ReportRange::shift) {
        // Today, this week... move with the calendar.
        const ReportSpan sp = span();
        key += QLatin1Char('/') + QString::number(sp.start.toSecsSinceEpoch());
    }
    // The shift (its period, its opening amount and expected cash).
    if (s) key += QStringLiteral("/shift") + QString::number(s->id);
    return key;
}

void ReportsPage::dataChanged() {
    // All the views are marked, but refresh() reads just the one on show. The others keep the mark
    // and are read when they are next opened, which spares reads nobody is looking at.
    for (ViewState& v : views_) v.stale = true;
    refresh();
}

// Decides whether the current view needs a read. Key and stale mark are updated before the read
// starts, so a second call with nothing new returns at once even while that read is still running.
void ReportsPage::refresh() {
    ViewState& v = view(tab_);
    const QString key = viewKey(tab_);
    if (!v.stale && v.key == key) return;
    // Has to be taken before v.key is overwritten on the next line, after which the two would
    // always be equal.
    const bool sameFigures = v.key == key;
    v.key = key;
    v.stale = false;
    // Numbers the reads of this view. If the week is chosen and then the month before the first
    // read returns, they carry, say, 4 and 5, and the result of 4 is dropped because the view has
    // moved on to 5.
    const int generation = ++v.generation;
    ++readsStarted_;
    // A new period shows the spinner; new data under the same period keeps the figures until the
    // new ones come.
    if (!sameFigures) showLoading(tab_);
    read(QPointer<ReportsPage>(this), tab_, generation);
}

// Reads the figures of one view and shows them. The parameters are values because the coroutine
// goes on after refresh() has returned, and the tab is passed in because tab_ may change during
// the wait.
QCoro::Task<> ReportsPage::read(QPointer<ReportsPage> page, ReportTab tab, int generation) {
    // Everything needed from the page is copied before the first co_await, while the page is
    // certain to exist. The copied pointer also keeps the reader alive if the page is deleted
    // during the read.
    const std::shared_ptr<ReportReads> reads = page->reads_;
    const ReportSpan span = page->span();
    const bool shiftPeriod = page->range_ == ReportRange::shift;
    const std::optional<ReportShift> shift = page->reportShift();
    ++page->readsRunning_;
    std::optional<SalesSummary> summary;
    std::optional<CustomerDues> dues;
    std::optional<CashierFigures> cashiers;
    std::exception_ptr failure;
    try {
        switch (tab) {
            case ReportTab::summary:
                // With the shift period chosen but no shift open, the span is today's, so the flag
                // must be false and no expected cash is given.
                summary = co_await reads->summary(span, shift, shiftPeriod && shift.has_value());
                break;
            case ReportTab::customers:
                dues = co_await reads->dues();
                break;
            case ReportTab::cashiers:
                cashiers = co_await reads->cashiers(span);
                break;
        }
    } catch (...) {
        // Kept for later, so that a failed read passes the same checks below as a successful one
        // before it touches the page.
        failure = std::current_exception();
    }
    // The page can have been deleted during the wait, so this test must come before any other use
    // of it.
    if (!page) co_return;
    // Counted down before the generation test, so that overtaken reads are taken off as well;
    // otherwise isReading() would stay true.
    --page->readsRunning_;
    ViewState& v = page->view(tab);
    if (generation != v.generation) co_return;  // a newer read was started meanwhile
    if (failure) {
        page->showError(tab, errorText(failure));
    } else if (summary) {
        page->summary_ = std::move(summary);
        page->showSummary();
    } else if (dues) {
        page->dues_ = std::move(dues);
        page->showDues();
    } else if (cashiers) {
        page->cashiers_ = std::move(cashiers);
        page->showCashiers();
    }
    // Sent for figures and for an error alike, but not for an overtaken read, which has returned
    // before this point.
    Q_EMIT page->viewShown(tab);
}

// Replaces the content of the view with a spinner; the stored figures of the view are left alone.
void ReportsPage::showLoading(ReportTab tab) {
    ViewState& v = view(tab);
    ui::clearLayout(v.layout);
    auto* loading = new ui::LoadingState({.spinner = ui::color(highlight)}, v.holder);
    loading->setObjectName(QStringLiteral("loading"));
    v.layout->addWidget(loading, 1);
}

void ReportsPage::showError(ReportTab tab, const QString& error) {
    ViewState& v = view(tab);
    ui::clearLayout(v.layout);
    auto* state = new ui::EmptyState("error_outline", {.accent = ui::color(tones::danger.ink)}, v.holder);
    state->setObjectName(QStringLiteral("errorState"));
    //% "Error: %1"
    state->setTexts(kv::tr("error_with_text").arg(error), {});
    v.layout->addWidget(state, 1);
}

// Rebuilds the summary from summary_ without reading anything, so it also serves to redraw the
// texts after a change of language. The old widgets are cleared and new ones made, and nothing is
// updated in place.
void ReportsPage::showSummary() {
    if (!summary_) return;
    const SalesSummary& s = *summary_;
    ViewState& v = view(ReportTab::summary);
    ui::clearLayout(v.layout);
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    auto* first = new ui::StatRow({{"trending_up", ui::color(highlight)},
                                   {"equalizer", ui::color(violet)},
                                   {"receipt", ui::color(teal)}},
                                  content, true);
    first->setObjectName(QStringLiteral("summaryFigures"));
    //% "%n orders  •  subtotal %1"
    const QString ordersAndSubtotal = kv::tr("reports_orders_subtotal", s.orderCount).arg(dh(s.subtotal));
    first->set(0, dh(s.revenue), kv::tr("total_revenue") + QStringLiteral(" \u2022 ") + ordersAndSubtotal);
    first->set(1, dh(s.average()), kv::tr("report_avg_order"));
    first->set(2, dh(s.tax), kv::tr("report_tax_collected"));
    col->addWidget(first);

    auto* cash = new ui::StatRow({{"warning", ui::color(tones::danger.ink)},
                                  {"account_balance", ui::color(successStrong)},
                                  {"lock_open", ui::color(cart::cheque)}},
                                 content, true);
    cash->setObjectName(QStringLiteral("cashFigures"));
    cash->set(0, dh(s.cashDue), kv::tr("report_cash_due"));
    cash->set(1, s.expectedCash ? dh(*s.expectedCash) : QString(), kv::tr("report_expected_cash"));
    // The card is hidden and not left out, so the opening amount keeps index 2 with or without an
    // expected cash.
    cash->card(1)->setVisible(s.expectedCash.has_value());
    cash->set(2, dh(s.openingAmount), kv::tr("report_opening_amount"));
    col->addWidget(cash);

    // This order is shared by the colours, the icons of the row and both loops below, so a change
    // here has to be made in all of them.
    const std::pair<const char*, const MethodTotal*> methods[] = {{KV_TR_NOOP("cash"), &s.cash},
                                                                  {KV_TR_NOOP("card"), &s.card},
                                                                  {KV_TR_NOOP("credit_label"), &s.credit},
                                                                  {KV_TR_NOOP("cheque_label"), &s.cheque}};
    const QColor methodColors[] = {ui::color(successStrong), ui::color(cart::cheque), ui::color(violet),
                                   ui::color(teal)};
    auto* breakdown =
        new ui::SectionCard("pie_chart", kv::tr("section_payment_breakdown"), ui::color(highlight), content);
    auto* methodRow = new ui::StatRow({{"payments", methodColors[0]},
                                       {"credit_card", methodColors[1]},
                                       {"account_balance_wallet", methodColors[2]},
                                       {"receipt", methodColors[3]}},
                                      breakdown, true);
    methodRow->setObjectName(QStringLiteral("methods"));
    for (int i = 0; i < 4; ++i) {
        methodRow->set(i, dh(methods[i].second->total),
                       kv::tr("name_with_count", methods[i].second->count).arg(kv::tr(methods[i].first)));
    }
    breakdown->body()->addWidget(methodRow);
    col->addWidget(breakdown);

    // Shares need a total above zero: paymentShare() gives 0 for any other, and the chart would
    // show nothing but empty tracks.
    if (s.revenue > 0) {
        auto* distribution = new ui::SectionCard("bar_chart", kv::tr("section_payment_distribution"),
                                                 ui::color(highlight), content);
        distribution->setObjectName(QStringLiteral("distribution"));
        std::vector<PaymentBars::Bar> bars;
        for (int i = 0; i < 4; ++i)
            bars.push_back({kv::tr(methods[i].first), methods[i].second->total, methodColors[i]});
        // The total is the whole revenue, which includes sales paid by a method outside these
        // four. The percentages can therefore add up to less than 100: with 1000 in all and 900 in
        // the four, they come to 90.
        auto* chart = new PaymentBars(std::move(bars), s.revenue, distribution);
        chart->setObjectName(QStringLiteral("paymentBars"));
        distribution->body()->addWidget(chart);
        col->addWidget(distribution);
    }

    auto* print = printButton(false, content);
    connect(print, &QAbstractButton::clicked, this, &ReportsPage::printCurrent);
    col->addWidget(print);
    col->addStretch(1);
    // The content sits in a scrolling column, as the cards and the chart together can be taller
    // than the window.
    v.layout->addWidget(ui::scrollColumn(content, v.holder), 1);
}

// Rebuilds the dues view from dues_. The figures and the section's heading are shown even when
// nobody owes anything; just the list gives way to a message.
void ReportsPage::showDues() {
    if (!dues_) return;
    const CustomerDues& d = *dues_;
    ViewState& v = view(ReportTab::customers);
    ui::clearLayout(v.layout);
    auto* figures = new ui::StatRow({{"people", ui::color(highlight)},
                                     {"person_off", ui::color(cart::cheque)},
                                     {"warning", ui::color(tones::danger.ink)},
                                     {"equalizer", ui::color(violet)}},
                                    v.holder, true);
    figures->setObjectName(QStringLiteral("dueFigures"));
    figures->set(0, QString::number(d.totalCustomers), kv::tr("report_total_customers"));
    figures->set(1, QString::number(d.owing.size()), kv::tr("report_with_outstanding"));
    figures->set(2, dh(d.totalDue), kv::tr("report_total_due"));
    figures->set(3, dh(d.averageBalance()), kv::tr("report_avg_balance"));
    v.layout->addWidget(figures);

    auto* section = new ui::SectionCard("account_balance_wallet",
                                        kv::tr("name_with_count", static_cast<qint64>(d.owing.size()))
                                            .arg(kv::tr("section_outstanding_balances")),
                                        ui::color(highlight), v.holder);
    section->setObjectName(QStringLiteral("duesSection"));
    auto* print = printButton(true, section);
    connect(print, &QAbstractButton::clicked, this, &ReportsPage::printCurrent);
    section->setTrailing(print);
    if (d.owing.empty()) {
        auto* empty = new ui::EmptyState("check_circle", {.accent = ui::color(successStrong)}, section);
        empty->setObjectName(QStringLiteral("emptyState"));
        empty->setTexts(kv::tr("no_outstanding_balances"), {});
        section->body()->addWidget(empty);
    } else {
        std::vector<RankRow> rows;
        int rank = 0;
        for (const CustomerDue& c : d.ranked()) {
            // The rank is the place in the sorted list, so equal balances still get different
            // numbers: 300, 300 and 120 become 1, 2 and 3. The first three ranks have their own
            // mark colour.
            ++rank;
            rows.push_back({.rank = rank,
                            .title = c.name.isEmpty() ? QStringLiteral("C") : c.name,
                            .subtitle = c.phone.value_or(QString()),
                            .amount = dh(c.balance),
                            .color = ui::color(cart::refund),
                            .rankColor = ui::color(rank <= 3 ? cart::cheque : onSurfaceMuted),
                            .bar = std::nullopt});
        }
        section->body()->addWidget(rankList(std::move(rows), section), 1);
    }
    v.layout->addWidget(section, 1);
}

// Rebuilds the cashiers view from cashiers_. The list is sorted by revenue for the screen, while
// the printed report uses the unsorted order of the same figures.
void ReportsPage::showCashiers() {
    if (!cashiers_) return;
    const CashierFigures& f = *cashiers_;
    ViewState& v = view(ReportTab::cashiers);
    ui::clearLayout(v.layout);
    // Leaving here also protects front() below: an order without a cashier name counts under
    // "Unknown", so one order or more means at least one cashier in the list.
    if (f.orderCount == 0) {
        auto* empty = new ui::EmptyState("badge", {.accent = ui::color(onSurfaceMuted)}, v.holder);
        empty->setObjectName(QStringLiteral("emptyState"));
        empty->setTexts(kv::tr("no_cashier_data"), {});
        v.layout->addWidget(empty, 1);
        return;
    }
    auto* figures = new ui::StatRow({{"badge", ui::color(highlight)},
                                     {"receipt", ui::color(successStrong)},
                                     {"trending_up", ui::color(violet)}},
                                    v.holder, true);
    figures->setObjectName(QStringLiteral("cashierFigures"));
    figures->set(0, QString::number(f.byFirstSight.size()), kv::tr("cashiers_label"));
    figures->set(1, QString::number(f.orderCount), kv::tr("report_total_orders"));
    figures->set(2, dh(f.revenue), kv::tr("total_revenue"));
    v.layout->addWidget(figures);
    auto* print = printButton(false, v.holder);
    connect(print, &QAbstractButton::clicked, this, &ReportsPage::printCurrent);
    v.layout->addWidget(print);
    auto* section =
        new ui::SectionCard("leaderboard", kv::tr("section_perf_by_cashier"), ui::color(highlight), v.holder);
    const std::vector<CashierStats> ranked = f.ranked();
    // The list is sorted highest first, so the first entry sets the scale of the bars. With a top
    // of 400, a cashier at 100 gets a bar filled to 0.25.
    const double top = ranked.front().revenue;
    std::vector<RankRow> rows;
    int rank = 0;
    for (const CashierStats& c : ranked) {
        ++rank;
        rows.push_back({.rank = rank,
                        .title = c.name,
                        //% "%n orders  •  avg %1"
                        .subtitle = kv::tr("reports_orders_average", c.orderCount).arg(dh(c.average())),
                        .amount = dh(c.revenue),
                        .color = rankColor(rank),
                        .rankColor = ui::color(rank == 1 ? cart::cheque : onSurfaceMuted),
                        .bar = rankBarFraction(c.revenue, top)});
    }
    section->body()->addWidget(rankList(std::move(rows), section), 1);
    v.layout->addWidget(section, 1);
}

// Prepares the text of the current view from the figures already stored, and does nothing when
// that view has none. The column count is not known yet, so each case makes a function from width
// to text that print() calls once it has the receipt format.
void ReportsPage::printCurrent() {
    const QString branch = branchLabel();
    const QDateTime now = services_.clock->now().toTimeZone(services_.zone);
    std::function<QString(int)> text;
    switch (tab_) {
        case ReportTab::summary:
            if (!summary_) return;
            // The figures are captured by value, because the function is handed to a coroutine and
            // must not depend on the page or on figures that a later read replaces.
            text = [s = *summary_, branch, cashier = cashierLabel(), now](int width) {
                return salesSummaryText(s, branch, cashier, now, width);
            };
            break;
        case ReportTab::customers:
            if (!dues_) return;
            text = [d = *dues_, branch, now](int width) {
                return customerDuesText(d, branch, now.date(), width);
            };
            break;
        case ReportTab::cashiers:
            if (!cashiers_) return;
            text = [c = *cashiers_, branch, now](int width) {
                return cashierReportText(c, branch, now.date(), width);
            };
            break;
    }
    // The tab goes along as a value, so the notice names the report that was printed even if
    // another view is opened meanwhile.
    print(QPointer<ReportsPage>(this), tab_, std::move(text), services_);
}

// Prints independently of the page: the text function and the services are its own copies, and the
// page pointer is used just to report the result.
QCoro::Task<> ReportsPage::print(QPointer<ReportsPage> page, ReportTab tab, std::function<QString(int)> text,
                                 ReportServices services) {
    std::exception_ptr failure;
    try {
        // Inside the try block because finding the receipt format can fail too; such a failure is
        // then reported like one of the printer.
        const int width = reportLineWidth(services.receiptFormat());
        // Whatever hardware() returns is held until the awaited print has ended, since a temporary
        // lives to the end of the full expression.
        co_await services.hardware()->printReceipt(text(width));
    } catch (...) {
        failure = std::current_exception();
    }
    // When the page was closed during printing, the job has still run, but there is nowhere left
    // to show a notice or send the signal.
    if (!page) co_return;
    if (failure) {
        ui::NoticeQueue::post(page, {.text = kv::tr("printing_error_notice").arg(errorText(failure)),
                                     .ground = QColor::fromRgba(tk::tone::danger),
                                     .icon = "error_outline",
                                     .duration = std::chrono::seconds(4),
                                     .owner = page});
    } else {
        //% "Summary printed"
        static const char* const done[] = {KV_TR_NOOP("reports_summary_printed"),
                                           //% "Customer report printed"
                                           KV_TR_NOOP("reports_customers_printed"),
                                           //% "Cashier report printed"
                                           KV_TR_NOOP("reports_cashiers_printed")};
        // The messages stand in the order of ReportTab, as the enum's number picks one.
        ui::NoticeQueue::post(page, {.text = kv::tr(done[static_cast<int>(tab)]),
                                     .ground = QColor::fromRgba(tk::tone::success),
                                     .icon = "check_circle",
                                     .duration = std::chrono::seconds(2),
                                     .owner = page});
    }
    // Sent after success and failure alike, with true for success.
    Q_EMIT page->printed(tab, !failure);
}

}  // namespace kv
