#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QSortFilterProxyModel>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/config/money_format.h"

namespace kv {

// How the kit's table draws the cells of a column (the table reads it from the model).
enum class CellKind {
    text,    // the text; "—" in a faint grey when the value is empty
    mono,    // the text in a small grey monospace font (codes, SKUs)
    chip,    // the text in a small blue chip; "—" when empty
    badge,   // a status badge of the text (its colours from the status word, or the column's)
    money,   // an amount, bold, at the end side
    number,  // a figure at the end side
    date,    // a date and time
    masked,  // "••••" when there is a secret, "—" when not; the secret itself never reaches the model
    twoLine,  // the text over a second, smaller grey line and an optional tag line; a round initial
              // or a picture before them
    actions,  // a row of small icon buttons
};

// One action of a row: an icon button of the actions column.
struct RowActionInfo {
    QString key;              // what the table reports when it is tapped
    std::string icon;         // the icon font's glyph name
    QString tooltipKey;       // translation key of its tooltip
    std::uint32_t color = 0;  // ARGB; 0: the table's grey
};

// A small line of a two-line cell under its second line: an icon and a text, both in a colour.
struct RowTag {
    std::string icon;  // the icon font's glyph name
    QString text;
    std::uint32_t color = 0;  // ARGB

    bool operator==(const RowTag&) const = default;
};

// The roles the kit's table reads, beside Qt::DisplayRole (the cell's text) and
// Qt::TextAlignmentRole.
namespace cellRole {
enum : int {
    value = Qt::UserRole + 1,  // the value as the record gives it
    sort,                      // what the column sorts by
    kind,                      // CellKind
    secondary,                 // a two-line cell's second line
    ink,                       // a colour (ARGB, quint32) that replaces the kind's text colour
    ground,                    // a badge's ground (ARGB, quint32)
    initial,                   // the letter in a two-line cell's round avatar
    empty,                     // true when the cell shows "—"
    actions,                   // the visible actions: QVariantList of QVariantMap {key, icon, tooltip, color}
    rowTint,                   // a colour (ARGB, quint32) laid over the whole row's ground
    badge,     // a short word drawn as a small tag after the cell's text (red unless badgeInk)
    badgeInk,  // the tag's colour (ARGB, quint32), when it is not red
    picture,   // a two-line cell's picture: QVariantMap {location (absent: none), icon}
    tag,       // a two-line cell's tag line: QVariantMap {icon, text, color}
};
}

// The non-template part of a record table: column descriptions, headers, the search keys of the
// rows. Filled by RecordTableModel<R>.
class RecordTableModelBase : public QAbstractTableModel {
public:
    struct ColumnInfo {
        QString titleKey;
        CellKind kind = CellKind::text;
        bool numeric = false;  // aligned to the end side
        int width = 0;         // fixed width in pixels; 0: takes a share of the room left
        int stretch = 1;       // its share of the room left, against the other columns without a width
        std::vector<RowActionInfo> actions;
    };

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const ColumnInfo& columnInfo(int column) const { return columns_.at(static_cast<std::size_t>(column)); }
    const std::vector<ColumnInfo>& columnInfos() const { return columns_; }

    // The lower-cased text a search looks in: the searchable columns' texts and the extra search
    // text, kept apart so that a search never matches across two of them.
    const QString& searchKey(int row) const {
        static const QString none;
        const auto at = static_cast<std::size_t>(row);
        return at < searchKeys_.size() ? searchKeys_[at] : none;
    }

    // Headers are translation keys: after a change of language the table asks for them again.
    void retranslate();

    static constexpr QChar kSearchSeparator = QChar(0x1F);

protected:
    explicit RecordTableModelBase(std::vector<ColumnInfo> columns) : columns_(std::move(columns)) {}

    std::vector<ColumnInfo> columns_;
    std::vector<QString> searchKeys_;
};

// The description of one column over records of type R.
template <class R>
struct Column {
    QString titleKey;                         // translation key of the header
    std::function<QVariant(const R&)> value;  // the value: searched, sorted, and shown unless `text`
    CellKind kind = CellKind::text;
    bool numeric = false;
    int width = 0;
    int stretch = 1;
    bool searchable = false;
    std::function<QString(const R&)> text;       // the shown text, when it is not the value's
    std::function<QString(const R&)> secondary;  // twoLine: the second line
    std::function<QString(const R&)> initial;    // twoLine: the letter of the avatar (none: no avatar)
    // twoLine: a picture in place of the avatar, from the record's stored location (a web address;
    // none: the placeholder glyph `pictureIcon`), cropped to a rounded square.
    std::function<std::optional<QString>(const R&)> picture;
    std::string pictureIcon = "image";
    std::function<std::optional<RowTag>(const R&)> tag;            // twoLine: the tag line, when there is one
    std::function<std::optional<std::uint32_t>(const R&)> ink;     // the text's (or badge's) colour
    std::function<std::optional<std::uint32_t>(const R&)> ground;  // a badge's ground
    std::function<QVariant(const R&)> sortKey;  // what the column sorts by, when it is not the value
    std::function<QString(const R&)> badge;  // text, mono and two-line cells: a small red tag after the text
    std::function<std::optional<std::uint32_t>(const R&)> badgeInk;  // the tag's colour, when not red
    std::function<QString(const R&)> toolTip;  // what the cell says when the pointer rests on it
    struct Action {
        RowActionInfo info;
        std::function<bool(const R&)> visible;  // none: on every row
    };
    std::vector<Action> actions;
};

// Shorthands for the columns the back office uses most.
namespace columns {

template <class R>
Column<R> text(QString titleKey, std::function<QString(const R&)> get, bool searchable = false) {
    Column<R> c;
    c.titleKey = std::move(titleKey);
    c.value = [get](const R& r) { return QVariant(get(r)); };
    c.searchable = searchable;
    return c;
}

template <class R>
Column<R> mono(QString titleKey, std::function<QString(const R&)> get, bool searchable = false) {
    Column<R> c = text<R>(std::move(titleKey), std::move(get), searchable);
    c.kind = CellKind::mono;
    return c;
}

// An amount (a std::optional of Money, or of a double as a record stores it): sorted by the number,
// written by the money format (the shop's currency by default).
template <class R, class Get>
Column<R> money(QString titleKey, Get get, MoneyFormat format = {}) {
    Column<R> c;
    c.titleKey = std::move(titleKey);
    c.kind = CellKind::money;
    c.numeric = true;
    c.value = [get](const R& r) {
        const auto v = get(r);
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*v)>, Money>) {
            return v ? QVariant(v->toDouble()) : QVariant();
        } else {
            return v ? QVariant(*v) : QVariant();
        }
    };
    c.text = [get, format](const R& r) {
        const auto v = get(r);
        return v ? format(*v) : QString();
    };
    return c;
}

template <class R>
Column<R> number(QString titleKey, std::function<QVariant(const R&)> get) {
    Column<R> c;
    c.titleKey = std::move(titleKey);
    c.kind = CellKind::number;
    c.numeric = true;
    c.value = std::move(get);
    return c;
}

// A date and time in a fixed pattern such as "dd/MM/yyyy HH:mm"; sorted by the time itself.
template <class R>
Column<R> date(QString titleKey, std::function<QDateTime(const R&)> get, QString pattern) {
    Column<R> c;
    c.titleKey = std::move(titleKey);
    c.kind = CellKind::date;
    c.value = [get](const R& r) {
        const QDateTime d = get(r);
        return d.isValid() ? QVariant(d) : QVariant();
    };
    c.text = [get, pattern](const R& r) {
        const QDateTime d = get(r);
        return d.isValid() ? d.toString(pattern) : QString();
    };
    return c;
}

// A status badge of the word (its colours from the status table unless `ink`/`ground` are set).
template <class R>
Column<R> badge(QString titleKey, std::function<QString(const R&)> get) {
    Column<R> c = text<R>(std::move(titleKey), std::move(get));
    c.kind = CellKind::badge;
    return c;
}

// "••••" when the record has the secret, "—" when not. Only whether there is one reaches the model.
template <class R>
Column<R> masked(QString titleKey, std::function<bool(const R&)> present) {
    Column<R> c;
    c.titleKey = std::move(titleKey);
    c.kind = CellKind::masked;
    c.value = [present](const R& r) { return QVariant(present(r)); };
    return c;
}

template <class R>
Column<R> twoLine(QString titleKey, std::function<QString(const R&)> name,
                  std::function<QString(const R&)> secondLine, bool searchable = true) {
    Column<R> c = text<R>(std::move(titleKey), std::move(name), searchable);
    c.kind = CellKind::twoLine;
    c.secondary = std::move(secondLine);
    return c;
}

template <class R>
Column<R> actions(QString titleKey, std::vector<typename Column<R>::Action> list) {
    Column<R> c;
    c.titleKey = std::move(titleKey);
    c.kind = CellKind::actions;
    c.value = [](const R&) { return QVariant(); };
    c.actions = std::move(list);
    // Room for every action on one row as the table draws them: 30 px buttons 4 px apart, 12 px in
    // from each side.
    const int n = static_cast<int>(c.actions.size());
    c.width = 24 + 30 * n + 4 * std::max(0, n - 1);
    return c;
}

}  // namespace columns

// A table over a list of records, its columns declared once. The records are shared, not copied
// (a list machine's state and the table hold the same list). No widget is made per row: the kit's
// table paints every cell from these roles.
template <class R>
class RecordTableModel : public RecordTableModelBase {
public:
    using Records = std::shared_ptr<const std::vector<R>>;

    explicit RecordTableModel(std::vector<Column<R>> cols)
        : RecordTableModelBase(infosOf(cols)), specs_(std::move(cols)) {}

    // Text searched beside the searchable columns (a barcode that is not a column, say).
    void setExtraSearchText(std::function<QString(const R&)> extra) { extraSearch_ = std::move(extra); }
    // A colour laid over the ground of a record's whole row (none: the table's own).
    void setRowTint(std::function<std::optional<std::uint32_t>(const R&)> tint) {
        rowTint_ = std::move(tint);
    }

    // Replaces every row.
    void setRecords(Records records) {
        beginResetModel();
        records_ = records ? std::move(records) : std::make_shared<const std::vector<R>>();
        rows_.reset();
        rebuildSearchKeys();
        endResetModel();
    }
    void setRecords(std::vector<R> records) {
        setRecords(std::make_shared<const std::vector<R>>(std::move(records)));
    }

    // Replaces every row without resetting the table when as many rows come as it shows: only the
    // rows for which `changed(before, now)` holds are painted again, and the view keeps its scroll
    // position and selection (a watched page read again after an edit). Else as setRecords.
    void replaceRows(std::vector<R> records, const std::function<bool(const R&, const R&)>& changed) {
        if (rows_ || records.size() != records_->size() || records.empty()) {
            setRecords(std::move(records));
            return;
        }
        std::vector<int> rows;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (changed((*records_)[i], records[i])) rows.push_back(static_cast<int>(i));
        }
        records_ = std::make_shared<const std::vector<R>>(std::move(records));
        if (rows.empty()) return;
        rebuildSearchKeys();
        for (const int row : rows) Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

    // Shows only `rows` of `records` (their positions, in order), searched and filtered elsewhere
    // (off the window's thread): no search texts are made here, and a proxy over it is given no
    // search. Rows that only add to those shown (a list that grew, the same search) are inserted at
    // the end; anything else resets the table. The rows come in slices, one per turn of the event
    // loop, each as long as the rows the table holds already and at least kRowsAtOnce (the view and
    // a proxy over it take each as it comes, so that none holds the window's thread for long);
    // `filling()` until the last is in.
    void showRows(Records records, std::shared_ptr<const std::vector<int>> rows) {
        if (!records) records = std::make_shared<const std::vector<R>>();
        if (!rows) rows = std::make_shared<const std::vector<int>>();
        const std::size_t before = rows_ ? shown_ : 0;
        const bool extends =
            rows_ && rows->size() > before && records->size() >= records_->size() &&
            std::equal(rows_->begin(), rows_->begin() + static_cast<std::ptrdiff_t>(before), rows->begin());
        if (extends) {
            records_ = std::move(records);
            rows_ = std::move(rows);
            handOn();
            return;
        }
        beginResetModel();
        records_ = std::move(records);
        rows_ = std::move(rows);
        shown_ = std::min(rows_->size(), kRowsAtOnce);
        searchKeys_.clear();
        endResetModel();
        handOnLater();
    }
    // Whether rows given to showRows are still to be handed to the table.
    bool filling() const { return rows_ && shown_ < rows_->size(); }

    static constexpr std::size_t kRowsAtOnce = 4096;

    // The records the table was given (all of them, where showRows shows some).
    const Records& records() const { return records_; }
    const R& record(int row) const {
        const auto at = static_cast<std::size_t>(row);
        return (*records_)[rows_ ? static_cast<std::size_t>((*rows_)[at]) : at];
    }
    // What a search looks in for a record: its searchable columns' texts and the extra search text,
    // apart, lower-cased. Safe off the window's thread where the columns' functions are.
    QString searchTextOf(const R& r) const { return searchText(specs_, extraSearch_, r); }
    // The same as a rule of its own, holding what it needs: work off the window's thread may still
    // run it after the model has gone (its tab closed meanwhile).
    std::function<QString(const R&)> searchTextRule() const {
        std::vector<Column<R>> searchable;
        for (const Column<R>& c : specs_) {
            if (c.searchable) searchable.push_back(c);
        }
        return [columns = std::make_shared<const std::vector<Column<R>>>(std::move(searchable)),
                extra = extraSearch_](const R& r) { return searchText(*columns, extra, r); };
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid()) return 0;
        return static_cast<int>(rows_ ? shown_ : records_->size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
        const R& r = record(index.row());
        const Column<R>& c = specs_[static_cast<std::size_t>(index.column())];
        switch (role) {
            case Qt::DisplayRole:
                return shownText(c, r);
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(
                    Qt::Alignment((c.numeric ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter));
            case cellRole::value:
                return valueOf(c, r);
            case cellRole::sort:
                return c.sortKey ? c.sortKey(r) : valueOf(c, r);
            case cellRole::kind:
                return static_cast<int>(c.kind);
            case cellRole::secondary:
                return c.secondary ? QVariant(c.secondary(r)) : QVariant();
            case cellRole::initial:
                return c.initial ? QVariant(c.initial(r)) : QVariant();
            case cellRole::ink:
                return colorOf(c.ink, r);
            case cellRole::ground:
                return colorOf(c.ground, r);
            case cellRole::empty:
                return c.kind != CellKind::actions && c.kind != CellKind::masked && shownText(c, r).isEmpty();
            case cellRole::actions:
                return visibleActions(c, r);
            case cellRole::rowTint:
                return colorOf(rowTint_, r);
            case cellRole::badge:
                return c.badge ? QVariant(c.badge(r)) : QVariant();
            case cellRole::badgeInk:
                return colorOf(c.badgeInk, r);
            case Qt::ToolTipRole:
                return c.toolTip ? QVariant(c.toolTip(r)) : QVariant();
            case cellRole::picture:
                return c.picture ? pictureOf(c, r) : QVariant();
            case cellRole::tag:
                return c.tag ? tagOf(c.tag(r)) : QVariant();
            default:
                return {};
        }
    }

private:
    static std::vector<ColumnInfo> infosOf(const std::vector<Column<R>>& cols) {
        std::vector<ColumnInfo> infos;
        infos.reserve(cols.size());
        for (const Column<R>& c : cols) {
            ColumnInfo info{c.titleKey, c.kind, c.numeric, c.width, c.stretch, {}};
            for (const auto& a : c.actions) info.actions.push_back(a.info);
            infos.push_back(std::move(info));
        }
        return infos;
    }

    static QVariant valueOf(const Column<R>& c, const R& r) { return c.value ? c.value(r) : QVariant(); }

    static QVariant pictureOf(const Column<R>& c, const R& r) {
        QVariantMap shown{{QStringLiteral("icon"), QString::fromStdString(c.pictureIcon)}};
        if (const std::optional<QString> location = c.picture(r))
            shown.insert(QStringLiteral("location"), *location);
        return shown;
    }

    static QVariant tagOf(const std::optional<RowTag>& tag) {
        if (!tag) return {};
        return QVariantMap{{QStringLiteral("icon"), QString::fromStdString(tag->icon)},
                           {QStringLiteral("text"), tag->text},
                           {QStringLiteral("color"), QVariant::fromValue<quint32>(tag->color)}};
    }

    static QString searchText(const std::vector<Column<R>>& columns,
                              const std::function<QString(const R&)>& extra, const R& r) {
        QString key;
        for (const Column<R>& c : columns) {
            if (!c.searchable) continue;
            key += shownText(c, r);
            key += kSearchSeparator;
        }
        if (extra) key += extra(r);
        return key.toLower();
    }

    static QString shownText(const Column<R>& c, const R& r) {
        if (c.kind == CellKind::masked)
            return valueOf(c, r).toBool() ? QStringLiteral("••••") : QStringLiteral("—");
        if (c.kind == CellKind::actions) return {};
        return c.text ? c.text(r) : valueOf(c, r).toString();
    }

    static QVariant colorOf(const std::function<std::optional<std::uint32_t>(const R&)>& f, const R& r) {
        if (!f) return {};
        const auto colour = f(r);
        return colour ? QVariant::fromValue<quint32>(*colour) : QVariant();
    }

    static QVariant visibleActions(const Column<R>& c, const R& r) {
        if (c.actions.empty()) return {};
        QVariantList list;
        for (const auto& a : c.actions) {
            if (a.visible && !a.visible(r)) continue;
            list.push_back(
                QVariantMap{{QStringLiteral("key"), a.info.key},
                            {QStringLiteral("icon"), QString::fromStdString(a.info.icon)},
                            {QStringLiteral("tooltip"), a.info.tooltipKey},
                            {QStringLiteral("color"), QVariant::fromValue<quint32>(a.info.color)}});
        }
        return list;
    }

    // The next slice of the rows given to showRows.
    void handOn() {
        if (!rows_ || shown_ >= rows_->size()) return;
        // Each slice as long as the rows the table holds already (at least kRowsAtOnce): what a
        // slice costs the table is mostly the same for any length, so a long list goes in a few.
        const std::size_t more = std::min(std::max(kRowsAtOnce, shown_), rows_->size() - shown_);
        beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(shown_ + more) - 1);
        shown_ += more;
        endInsertRows();
        handOnLater();
    }
    void handOnLater() {
        if (handing_ || !filling()) return;
        handing_ = true;
        QTimer::singleShot(0, this, [this] {
            handing_ = false;
            handOn();
        });
    }

    void rebuildSearchKeys() {
        searchKeys_.clear();
        searchKeys_.reserve(records_->size());
        std::vector<const Column<R>*> searched;
        for (const Column<R>& c : specs_) {
            if (c.searchable) searched.push_back(&c);
        }
        for (const R& r : *records_) {
            QString key;
            for (const Column<R>* c : searched) {
                key += shownText(*c, r);
                key += kSearchSeparator;
            }
            if (extraSearch_) key += extraSearch_(r);
            searchKeys_.push_back(key.toLower());
        }
    }

    std::vector<Column<R>> specs_;
    std::function<QString(const R&)> extraSearch_;
    std::function<std::optional<std::uint32_t>(const R&)> rowTint_;
    Records records_ = std::make_shared<const std::vector<R>>();
    std::shared_ptr<const std::vector<int>> rows_;  // the rows shown (showRows); none: every record
    std::size_t shown_ = 0;                         // of rows_, those handed to the table so far
    bool handing_ = false;                          // the next slice is due
};

// The view of a record table that the screen shows: the rows whose search key holds the search
// text (lower-cased, as typed: blanks kept), that pass every filter (a status pill, a stock level),
// in the order of the chosen column. Filters are named, so a pill replaces its own filter.
class RecordFilterProxy : public QSortFilterProxyModel {
public:
    using RowPredicate = std::function<bool(int sourceRow)>;

    explicit RecordFilterProxy(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;

    void setSearchText(const QString& text);
    const QString& searchText() const { return search_; }

    // Sets (or replaces) the filter of that name; an empty predicate removes it.
    void setFilter(const QString& name, RowPredicate predicate);
    void clearFilter(const QString& name) { setFilter(name, {}); }

    // How many rows pass the search and every filter but `ignoring`, and `extra` (the count on a
    // filter pill: what choosing it would show).
    int countMatching(const RowPredicate& extra, const QString& ignoring = {}) const;

    // The source row of a row shown.
    int sourceRow(int row) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool passes(int sourceRow, const QString& ignoring) const;

    const RecordTableModelBase* records_ = nullptr;
    QString search_;
    std::map<QString, RowPredicate> filters_;
};

// A filter over the records of a typed table: adapts a predicate on the record.
template <class R>
RecordFilterProxy::RowPredicate recordPredicate(const RecordTableModel<R>& model,
                                                std::function<bool(const R&)> pred) {
    if (!pred) return {};
    return [&model, pred = std::move(pred)](int row) { return pred(model.record(row)); };
}

}  // namespace kv
