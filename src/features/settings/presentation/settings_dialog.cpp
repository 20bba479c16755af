#include "features/settings/presentation/settings_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/i18n/app_translations.h"
#include "core/ui/glide.h"
#include "core/ui/icon.h"
#include "core/ui/kv_logo.h"
#include "core/ui/notice_queue.h"
#include "core/ui/painting.h"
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

constexpr int kMargin = 20;
constexpr int kSidebarWidth = 210;
constexpr qreal kRadius = 16;

ui::Dialog::Options dialogOptions() {
    ui::Dialog::Options o;
    o.width = SettingsDialog::kWidth;
    o.padding = {};
    o.radius = kRadius;
    o.cardColor = QColor(color::pale);
    o.minimumMargin = kMargin;
    return o;
}

// The dark column on the start side, rounded like the card on its outer corners.
class Sidebar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(color::navy));
        const QRectF r = QRectF(rect());
        p.drawRoundedRect(
            ui::rightToLeft(this) ? r.adjusted(-2 * kRadius, 0, 0, 0) : r.adjusted(0, 0, 2 * kRadius, 0),
            kRadius, kRadius);
    }
};

// A thin faint line across the sidebar.
QWidget* sidebarDivider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,25);"));
    return line;
}

// One tab of the sidebar: its icon and name; hover and choice glide in over 150 ms.
class SidebarNavItem : public QAbstractButton {
public:
    SidebarNavItem(std::string_view icon, QWidget* parent)
        : QAbstractButton(parent),
          icon_(icon),
          hover_(new ui::Glide(this, 150)),
          chosen_(new ui::Glide(this, 150)) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(42);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    bool hovered() const { return hover_->target() > 0.5; }

protected:
    void checkStateSet() override { chosen_->setTarget(isChecked() ? 1 : 0); }
    void nextCheckState() override {}
    void enterEvent(QEnterEvent* event) override {
        hover_->setTarget(1);
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        hover_->setTarget(0);
        QAbstractButton::leaveEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal c = chosen_->value();
        const qreal h = hover_->value() * (1 - c);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal groundAlpha = (25.0 * c + 15.0 * h) / 255;
        p.setPen(c > 0 ? QPen(ui::whiteAt(40.0 / 255 * c), 1) : Qt::NoPen);
        p.setBrush(ui::whiteAt(groundAlpha));
        p.drawRoundedRect(box, 10, 10);
        const QColor ink = ui::whiteAt(0.6 + 0.4 * std::max(c, h));
        const bool rtl = ui::rightToLeft(this);
        const qreal iconX = rtl ? width() - 14 - 20 : 14;
        ui::icon::paint(p, icon_, QRectF(iconX, (height() - 20) / 2.0, 20, 20), ink, layoutDirection());
        const QFont::Weight weight = c > 0.5 ? QFont::Bold : (h > 0.5 ? QFont::Medium : QFont::Normal);
        p.setFont(ui::sizedFont(font(), 14, weight));
        p.setPen(ink);
        const QRectF textBox = rtl ? QRectF(18, 0, width() - 14 - 20 - 12 - 18, height())
                                   : QRectF(14 + 20 + 12, 0, width() - 14 - 20 - 12 - 18, height());
        ui::drawTextLine(p, textBox,
                         Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                         text());
        if (c > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::whiteAt(c));
            const qreal dotX = rtl ? 8 : width() - 8 - 4;
            p.drawEllipse(QRectF(dotX, height() / 2.0 - 2, 4, 4));
        }
    }

private:
    std::string icon_;
    ui::Glide* hover_;
    ui::Glide* chosen_;
};

// The white strip over the content: the tab's icon in a light-blue square and its name. Its top
// end corner follows the card's rounding.
class ContentHeader : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const QRectF r = QRectF(rect());
        p.drawRoundedRect(ui::rightToLeft(this) ? r.adjusted(0, 0, 2 * kRadius, 2 * kRadius)
                                                : r.adjusted(-2 * kRadius, 0, 0, 2 * kRadius),
                          kRadius, kRadius);
        p.fillRect(QRectF(0, height() - 1, width(), 1), QColor(color::border));
    }
};

}  // namespace

SettingsDialog::SettingsDialog(QWidget* host, SettingsServices services)
    : ui::Dialog(host, dialogOptions()), session_(std::make_unique<SettingsSession>(std::move(services))) {
    setObjectName(QStringLiteral("SettingsDialog"));
    bodyLayout()->setSpacing(0);
    root_ = new QWidget(this);
    root_->setObjectName(QStringLiteral("settingsRoot"));
    auto* row = new QHBoxLayout(root_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The sidebar.
    auto* sidebar = new Sidebar(root_);
    sidebar->setFixedWidth(kSidebarWidth);
    auto* side = new QVBoxLayout(sidebar);
    side->setContentsMargins(14, 22, 14, 16);
    side->setSpacing(4);
    side->addWidget(new KvLogo(44, Qt::white, sidebar), 0, Qt::AlignHCenter);
    side->addSpacing(6);
    auto* word = label(QStringLiteral("KORTIVA"), 13, QFont::Black, Qt::white, sidebar);
    QFont wordFont = word->font();
    wordFont.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    word->setFont(wordFont);
    word->setAlignment(Qt::AlignCenter);
    side->addWidget(word);
    subtitle_ = label({}, 11, QFont::Normal, ui::whiteAt(0.55), sidebar);
    subtitle_->setAlignment(Qt::AlignCenter);
    side->addWidget(subtitle_);
    side->addSpacing(12);
    side->addWidget(sidebarDivider(sidebar));
    side->addSpacing(10);
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        auto* item = new SidebarNavItem(kTabs[i].icon, sidebar);
        item->setObjectName(QStringLiteral("nav_") + QString::fromLatin1(kTabs[i].key));
        connect(item, &QAbstractButton::clicked, this, [this, i] { selectTab(static_cast<int>(i)); });
        nav_[i] = item;
        side->addWidget(item);
    }
    side->addStretch(1);
    side->addWidget(sidebarDivider(sidebar));
    side->addSpacing(8);
    auto* closeButton = new ui::Button(ui::Button::Variant::Text, {}, "close", sidebar);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setColors({.ground = Qt::transparent, .ink = ui::whiteAt(0.75), .border = Qt::transparent});
    closeButton->setTextStyle({14, QFont::Medium});
    connect(closeButton, &QAbstractButton::clicked, this, &ui::Dialog::reject);
    close_ = closeButton;
    side->addWidget(closeButton);
    row->addWidget(sidebar);

    // The content: header over the chosen tab.
    auto* content = new QWidget(root_);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new ContentHeader(content);
    header->setFixedHeight(60);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 0, 24, 0);
    headerRow->setSpacing(12);
    headerIcon_ = new QLabel(header);
    headerIcon_->setFixedSize(34, 34);
    headerIcon_->setAlignment(Qt::AlignCenter);
    headerIcon_->setStyleSheet(QStringLiteral("background: #DBEAFE; border-radius: 9px;"));
    headerRow->addWidget(headerIcon_);
    headerTitle_ = label({}, 18, QFont::Bold, QColor(color::ink), header);
    headerTitle_->setObjectName(QStringLiteral("headerTitle"));
    headerRow->addWidget(headerTitle_, 1);
    column->addWidget(header);

    stack_ = new QStackedWidget(content);
    SettingsSession& s = *session_;
    general_ = new GeneralTab(s.general(), stack_);
    receipt_ = new ReceiptTab(s.receipt(), stack_);
    printers_ = new PrintersTab(s.printers(), stack_);
    hardware_ = new HardwareTab(stack_);
    scale_ = new ScaleTab(s.scales(), stack_);
    terminal_ = new TerminalTab(s.terminal(), s.receipt(), stack_);
    about_ = new AboutTab(stack_);
    for (QWidget* tab :
         std::initializer_list<QWidget*>{general_, receipt_, printers_, hardware_, scale_, terminal_, about_})
        stack_->addWidget(tab);
    column->addWidget(stack_, 1);
    row->addWidget(content, 1);
    bodyLayout()->addWidget(root_);

    notices_ = s.notices().listen([this](const SettingsNotice& notice) { postNotice(this, notice); });
    connect(this, &ui::Dialog::finished, this, [this] {
        notices_.cancel();
        session_->close();
    });
    if (parentWidget()) {
        // Before the frame lays itself out again around a notice, the content takes the height left.
        connect(&ui::NoticeQueue::of(parentWidget()), &ui::NoticeQueue::changed, this,
                [this] { fitHeight(); });
    }

    session_->start();
    retranslate();
    selectTab(0);
}

SettingsDialog::~SettingsDialog() {
    notices_.cancel();
    session_->close();
}

SettingsDialog* SettingsDialog::show(QWidget* host) {
    auto* dialog = new SettingsDialog(host, SettingsServices::fromServiceLocator());
    dialog->open();
    return dialog;
}

void SettingsDialog::selectTab(int index) {
    if (index < 0 || index >= static_cast<int>(kTabs.size())) return;
    selected_ = index;
    for (std::size_t i = 0; i < nav_.size(); ++i) nav_[i]->setChecked(static_cast<int>(i) == index);
    stack_->setCurrentIndex(index);
    const auto& tab = kTabs[static_cast<std::size_t>(index)];
    headerIcon_->setPixmap(ui::icon::pixmap(tab.icon, 20, QColor(color::blue), devicePixelRatioF()));
    headerTitle_->setText(kv::tr(tab.key));
}

QStringList SettingsDialog::tabKeys() const {
    QStringList keys;
    for (const auto& tab : kTabs) keys << QString::fromLatin1(tab.key);
    return keys;
}

QString SettingsDialog::headerTitle() const {
    return headerTitle_->text();
}

void SettingsDialog::retranslate() {
    subtitle_->setText(kv::tr("pos_settings_title"));
    for (std::size_t i = 0; i < kTabs.size(); ++i) nav_[i]->setText(kv::tr(kTabs[i].key));
    close_->setText(kv::tr("close"));
    headerTitle_->setText(kv::tr(kTabs[static_cast<std::size_t>(selected_)].key));
}

void SettingsDialog::fitHeight() {
    if (!parentWidget()) return;
    const int reserve = ui::NoticeQueue::of(parentWidget()).reservedHeight();
    const int available = height() - 2 * kMargin - std::max(0, reserve - kMargin / 2);
    root_->setFixedHeight(std::max(360, std::min(kHeight, available)));
}

void SettingsDialog::resizeEvent(QResizeEvent* event) {
    fitHeight();
    ui::Dialog::resizeEvent(event);
}

void SettingsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    ui::Dialog::changeEvent(event);
}

}  // namespace kv
