#pragma once

#include <QWidget>

#include <cstdint>

namespace kv::ui {

class Button;
class StartLabel;

// The pages of a long list that a table shows one page at a time: "1–60 of 100000" between a
// previous and a next button. It only tells which page is asked for; the screen reads that page.
class Pager : public QWidget {
    Q_OBJECT
public:
    explicit Pager(std::int64_t pageSize, QWidget* parent = nullptr);

    std::int64_t pageSize() const { return pageSize_; }
    std::int64_t offset() const { return offset_; }
    std::int64_t total() const { return total_; }
    // The page shown and how many rows there are in all; an offset past the end goes to the last page.
    void setPage(std::int64_t offset, std::int64_t total);
    QString text() const;

    Button* previousButton() const { return previous_; }
    Button* nextButton() const { return next_; }

Q_SIGNALS:
    void pageRequested(std::int64_t offset);

private:
    std::int64_t pageSize_;
    std::int64_t offset_ = 0;
    std::int64_t total_ = 0;
    Button* previous_;
    Button* next_;
    StartLabel* label_;
};

}  // namespace kv::ui
