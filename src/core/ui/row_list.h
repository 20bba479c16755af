#pragma once

#include <QList>
#include <QString>

#include <string_view>

#include "core/ui/load_area.h"

class QVBoxLayout;

namespace kv::ui {

// A column of row widgets (stored profiles, found devices, scales to sync) in a load area: the
// spinner while they load, a placeholder or a problem, or the rows, which keep their heights when
// the area is taller than they need. The list is as tall as what it shows; with `scrolls`, the rows
// scroll within the height the owner gives it.
class RowList : public LoadArea {
    Q_OBJECT
public:
    explicit RowList(QWidget* parent = nullptr, int spacing = 8, bool scrolls = false);

    // Shows these rows in order, in place of those shown before; without rows, the placeholder.
    void setRows(const QList<QWidget*>& rows, std::string_view emptyIcon, const QString& emptyText);
    // Shows a row for each record, made by `rowOf`; without records, the placeholder.
    template <class Records, class RowOf>
    void setRowsOf(const Records& records, RowOf rowOf, std::string_view emptyIcon,
                   const QString& emptyText) {
        QList<QWidget*> rows;
        for (const auto& record : records) rows << rowOf(record);
        setRows(rows, emptyIcon, emptyText);
    }
    // The rows on screen (none while the spinner, the placeholder or a problem shows).
    QList<QWidget*> rows() const;
    // The placeholder's text while the list shows it, else empty.
    QString message() const;

private:
    QVBoxLayout* column_ = nullptr;
};

}  // namespace kv::ui
