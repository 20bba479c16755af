#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace kv::ui {

class StatCard;

// A row of counters above a list or a report: one StatCard per entry, in order, side by side and
// kept at their own width (the room left stays at the end side, or shared out when `fill`). Cards
// that do not fit whole on a line go on to the next, so a label is never cut for want of room.
class StatRow : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        std::string icon;
        QColor color;
    };

    explicit StatRow(const std::vector<Entry>& entries, QWidget* parent = nullptr, bool fill = false);

    // Sets the value and the label of the card at `index`.
    void set(int index, const QString& value, const QString& label);
    QString value(int index) const;
    StatCard* card(int index) const { return cards_.at(static_cast<std::size_t>(index)); }
    int count() const { return static_cast<int>(cards_.size()); }

private:
    std::vector<StatCard*> cards_;
};

}  // namespace kv::ui
