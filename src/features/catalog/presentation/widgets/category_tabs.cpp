/*
 * Turns the catalogue machine's state into a row of chips and turns chip clicks back into filter
 * events. A click only sends CatalogFilterByCategory; the listener then calls showSelection, which
 * checks the chip that the machine's state names. rebuildChips copies the categories into shown_
 * and gives each chip its index there as its button id, so the copy and the chips have to be
 * replaced together. A rebuild throws the checked chip away, so showSelection must follow it.
 */
#include "features/catalog/presentation/widgets/category_tabs.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <stdexcept>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/ui/chip.h"
#include "core/ui/provider_scope.h"
#include "core/ui/scroll_column.h"
#include "core/ui/theme.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"

namespace kv {

namespace {
constexpr int kHeight = 64;
// The "All" chip's id in the button group; categories use their index in the row from 0.
constexpr int kAllChip = -2;
}  // namespace

CategoryTabs::CategoryTabs(QWidget* parent, std::shared_ptr<AppSettings> settings)
    : QWidget(parent),
      catalog_(ui::lookup<CatalogBloc>(parent)),
      settings_(settings ? std::move(settings) : sl().get<AppSettings>()) {
    if (!catalog_) throw std::logic_error("CategoryTabs needs the catalogue machine provided above it");
    setObjectName(QStringLiteral("CategoryTabs"));
    setFixedHeight(kHeight);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("categoryScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::clearScrollGround(scroll_);
    scroll_->viewport()->installEventFilter(this);
    strip_ = new QWidget;
    strip_->setObjectName(QStringLiteral("categoryStrip"));
    row_ = new QHBoxLayout(strip_);
    row_->setContentsMargins(16, 0, 16, 0);
    row_->setSpacing(8);
    scroll_->setWidget(strip_);
    auto* column = new QHBoxLayout(this);
    // The one-pixel bottom margin keeps the scroll area off the last pixel row, where paintEvent
    // draws the rule.
    column->setContentsMargins(0, 0, 0, 1);
    column->addWidget(scroll_);

    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    // idClicked comes from a user's click and not from setChecked, so showSelection can check a
    // chip without sending the filter again.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == kAllChip) {
            catalog_->add(CatalogFilterByCategory{std::nullopt});
        } else if (id >= 0 && static_cast<std::size_t>(id) < shown_.size()) {
            catalog_->add(CatalogFilterByCategory{shown_[static_cast<std::size_t>(id)].id});
        }
    });

    subscription_ = catalog_->listen([this](const CatalogState& state) {
        if (state.categories != shown_) rebuildChips();
        showSelection();
    });
    // The first fill cannot be left to the listener: shown_ starts empty, so a catalogue without
    // categories would compare equal and the "All" chip would not be built.
    rebuildChips();
    showSelection();
}

CategoryTabs::~CategoryTabs() = default;

std::vector<ui::Chip*> CategoryTabs::chips() const {
    // The trailing stretch is a layout item without a widget, so the cast gives null for it and it
    // is left out.
    std::vector<ui::Chip*> out;
    for (int i = 0; i < row_->count(); ++i)
        if (auto* chip = qobject_cast<ui::Chip*>(row_->itemAt(i)->widget())) out.push_back(chip);
    return out;
}

void CategoryTabs::rebuildChips() {
    shown_ = catalog_->state().categories;
    language_ = settings_->locale();
    // A rebuild can run while a chip's own click is still being handled, so the old buttons leave
    // the group now but are deleted from the event loop. The layout items removed below do not own
    // their widgets.
    for (QAbstractButton* button : group_->buttons()) {
        group_->removeButton(button);
        button->deleteLater();
    }
    while (QLayoutItem* item = row_->takeAt(0)) delete item;

    auto* all = new ui::Chip(kv::tr("filter_all"), "grid_view", strip_);
    all->setObjectName(QStringLiteral("chipAll"));
    group_->addButton(all, kAllChip);
    row_->addWidget(all);
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        auto* chip = new ui::Chip(shown_[i].localizedName(language_), {}, strip_);
        chip->setObjectName(QStringLiteral("chipCategory%1").arg(shown_[i].id));
        group_->addButton(chip, static_cast<int>(i));
        row_->addWidget(chip);
    }
    row_->addStretch(1);
}

void CategoryTabs::showSelection() {
    const auto& selected = catalog_->state().selectedCategoryId;
    int id = kAllChip;
    if (selected) {
        // No button has the id -1, so a selected category missing from shown_ finds no chip. With
        // categories 7 and 9 in the row, a selection of 9 gives id 1 and a selection of 5 stays at
        // -1.
        id = -1;
        for (std::size_t i = 0; i < shown_.size(); ++i)
            if (shown_[i].id == *selected) id = static_cast<int>(i);
    }
    if (QAbstractButton* chip = group_->button(id)) {
        chip->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        // A category that is not in the row: no chip is selected.
        group_->setExclusive(false);
        // An exclusive group refuses to uncheck its checked button, hence the switch around this
        // call.
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

void CategoryTabs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(ui::tokens::neutral::n200));
}

void CategoryTabs::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) rebuildChips(), showSelection();
    QWidget::changeEvent(event);
}

bool CategoryTabs::eventFilter(QObject* watched, QEvent* event) {
    // The wheel scrolls the row sideways.
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A plain wheel reports vertical movement and a sideways gesture horizontal; the vertical
        // one wins when both are present. A delta of 120 takes the bar from 300 to 180, and
        // setValue keeps the result within the bar's range.
        const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
        QScrollBar* bar = scroll_->horizontalScrollBar();
        bar->setValue(bar->value() - delta);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kv
