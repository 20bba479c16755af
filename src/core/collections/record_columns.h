#pragma once

// The default table columns of a described record (core/records/record.h): a field whose table entry
// names a column title gives a Column<R> whose value, cell and sort come from its type (a text, a
// figure, an amount as Money, a date and time). A tab takes these and adds what only it knows (a
// colour, a width, a text of its own).

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/collections/record_table_model.h"
#include "core/money/money.h"
#include "core/records/record.h"

namespace kv::records {

namespace detail {

template <class R, class T>
R recordOf(T R::*);

template <class T>
QString cellText(const T& v) {
    if constexpr (isStdOptional<T>) {
        return v ? cellText(*v) : QString();
    } else if constexpr (std::is_same_v<T, QString>) {
        return v;
    } else if constexpr (std::is_same_v<T, Money>) {
        return formatMoney(v);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    } else if constexpr (std::is_arithmetic_v<T>) {
        return QVariant(v).toString();
    } else {
        return record::textOf(v);
    }
}

template <class T>
QVariant cellValue(const T& v) {
    if constexpr (isStdOptional<T>) {
        return v ? cellValue(*v) : QVariant();
    } else if constexpr (std::is_same_v<T, Money>) {
        return QVariant(v.toDouble());
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return v.isValid() ? QVariant(v) : QVariant();
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, QString>) {
        return QVariant(v);
    } else {
        return QVariant(cellText(v));
    }
}

template <class T>
struct Plain {
    using type = T;
};
template <class T>
struct Plain<std::optional<T>> {
    using type = T;
};

template <class R, std::size_t I>
Column<R> columnAt() {
    using F = FieldAt<R, I>;
    using T = typename Plain<std::remove_cvref_t<decltype(std::declval<const R&>().*F::member)>>::type;
    constexpr auto field = fieldAt<R, I>();
    static_assert(!field.column.empty(), "the field names no column");
    Column<R> c;
    c.titleKey = QString::fromLatin1(field.column.data(), static_cast<qsizetype>(field.column.size()));
    c.value = [](const R& r) { return cellValue(r.*F::member); };
    c.text = [](const R& r) { return cellText(r.*F::member); };
    if constexpr (std::is_same_v<T, Money>) {
        c.kind = CellKind::money;
        c.numeric = true;
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        c.kind = CellKind::date;
    } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        c.kind = CellKind::number;
        c.numeric = true;
    }
    return c;
}

template <class R, auto Member>
constexpr std::size_t indexOfMember() {
    std::size_t found = fieldCount<R>;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((found == fieldCount<R> &&
                  [] {
                      if constexpr (std::is_same_v<std::remove_cv_t<decltype(FieldAt<R, I>::member)>,
                                                   std::remove_cv_t<decltype(Member)>>) {
                          return FieldAt<R, I>::member == Member;
                      } else {
                          return false;
                      }
                  }()
              ? (void)(found = I)
              : (void)0),
         ...);
    }
    (std::make_index_sequence<fieldCount<R>>{});
    return found;
}

}  // namespace detail

// The default column of one field: column<&Unit::code>().
template <auto Member>
auto column() {
    using R = decltype(detail::recordOf(Member));
    constexpr std::size_t index = detail::indexOfMember<R, Member>();
    static_assert(index < fieldCount<R>, "the member is not in the record's table");
    return detail::columnAt<R, index>();
}

// The default columns of every field that names one, in the table's order.
template <class R>
std::vector<Column<R>> columns() {
    std::vector<Column<R>> out;
    forEachIndex<R>([&]<std::size_t I>() {
        if constexpr (!fieldAt<R, I>().column.empty()) out.push_back(detail::columnAt<R, I>());
    });
    return out;
}

}  // namespace kv::records
