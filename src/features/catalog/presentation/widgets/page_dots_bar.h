#pragma once

#include <QWidget>

#include <vector>

#include "features/catalog/presentation/logic/page_dots.h"

namespace kv {

namespace ui {
class Glide;
}

// The page dots between the grid's previous and next buttons: a pill 28 wide for the current page,
// dots 9 wide for the others, all 9 high, 6 apart; a blank place takes no room. A dot's width glides
// over 200 ms when the current page moves. A click on a dot asks for its page.
class PageDotsBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDot = 9;
    static constexpr int kCurrentDot = 28;
    static constexpr int kGap = 6;

    explicit PageDotsBar(QWidget* parent = nullptr);

    void setDots(std::vector<catalog_paging::PageDot> dots);
    const std::vector<catalog_paging::PageDot>& dots() const { return dots_; }
    // Where dot `i` is drawn once its width has settled (empty for a blank place).
    QRect dotRect(std::size_t i) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void pageTapped(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The left edge and width of each dot, with widths as they are now (gliding) or settled.
    std::vector<std::pair<qreal, qreal>> placement(bool settled) const;

    std::vector<catalog_paging::PageDot> dots_;
    std::vector<ui::Glide*> widths_;
};

}  // namespace kv
