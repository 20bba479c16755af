#pragma once

#include <QLayout>

#include <vector>

namespace kv::ui {

// Lays its items out from the start side, each at its own width, and starts a new line when the
// next one would not fit whole, so that nothing is cut for want of room in a long language. An
// item wider than the room on its own takes the room. As tall as its lines at the width it is
// given (height for width).
class FlowLayout : public QLayout {
public:
    struct Options {
        int spacing = 12;         // between items and between lines
        bool fill = false;        // the items of a line share out the room left on it
        bool even = false;        // the lines made as even as they fit, so no item is left alone
        bool fullHeight = false;  // each item as tall as its line; else centred across it
        bool centred = false;     // each line centred in the room (else from the start side)
        // Asks only for the room of its widest item (as its size hint and its minimum), leaving the
        // width to its parent: keys or chips that wrap inside a dialog never widen it.
        bool narrow = false;
    };

    explicit FlowLayout(QWidget* parent, Options options);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    // On one line, as wide as all the items side by side (narrow: the widest item's).
    QSize sizeHint() const override;
    // As narrow as the widest item, the items one under the other (narrow: the widest item's).
    QSize minimumSize() const override;

private:
    std::vector<QLayoutItem*> shown() const;
    std::vector<std::size_t> lineEnds(const std::vector<QLayoutItem*>& items, int room) const;
    int place(const QRect& rect, bool apply) const;
    QSize widestItem() const;

    Options options_;
    std::vector<QLayoutItem*> items_;
};

}  // namespace kv::ui
