#pragma once

#include <QTableView>

namespace kv::ui {

// The back office's lists: a table over any item model, in the kit's look (no grid lines, a light
// header, rows of one fixed height, whole-row selection, long texts elided). Rows are never measured
// one by one, so a model of 10,000 rows scrolls smoothly. Columns follow the layout direction.
class DataTable : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;

    explicit DataTable(QWidget* parent = nullptr);

    // Column widths in pixels; a width of 0 lets that column take the room that is left.
    void setColumnWidths(const QList<int>& widths);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
};

}  // namespace kv::ui
