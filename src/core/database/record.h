#pragma once

// The machinery shared by every table: one column list per table (an X-macro) gives the row record's
// fields, the change record's fields and the table description, so that column order, SQL text,
// column maps, JSON forms, debug texts and the integrity check all come from the same place.

#include <array>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/database/column.h"
#include "core/database/value.h"

namespace kv::db {

namespace nullability {
inline constexpr bool Null = true;
inline constexpr bool NotNull = false;
}  // namespace nullability

template <ColumnKind K, bool Nullable>
using FieldType = typename FieldTraits<K, Nullable>::type;

// Calls fn(column, field, index) for every column of Desc, in column order, with the member of `obj`
// that `fields` (a tuple of member pointers) names for it.
template <class Desc, class Obj, class Fields, class Fn>
void forEachField(Obj& obj, const Fields& fields, Fn&& fn) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (fn(std::integral_constant<std::size_t, I>{}, obj.*std::get<I>(fields)), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Fields>>{});
}

template <class Desc, std::size_t I>
using ColumnTraits = FieldTraits<Desc::columns[I].kind, Desc::columns[I].nullable>;

inline void hashCombine(std::size_t& seed, std::size_t h) {
    seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T>
std::size_t fieldHash(const T& v) {
    if constexpr (std::is_same_v<T, QDateTime>) {
        return std::hash<std::int64_t>{}(v.toMSecsSinceEpoch());
    } else if constexpr (std::is_same_v<T, std::optional<QDateTime>>) {
        return v ? std::hash<std::int64_t>{}(v->toMSecsSinceEpoch()) : 0;
    } else {
        return std::hash<T>{}(v);
    }
}

// Members shared by every row record: one stored row, compared by value.
template <class Derived, class Desc>
struct RowRecord {
    // Every column by name; a nullable column only when its field holds a value.
    ColumnValues toColumns() const {
        ColumnValues out;
        out.reserve(Desc::columns.size());
        forEachField<Desc>(self(), Desc::rowFields, [&](auto i, const auto& v) {
            using T = ColumnTraits<Desc, decltype(i)::value>;
            if (T::holdsValue(v)) out.add(Desc::columns[i].name, T::toSql(v));
        });
        return out;
    }

    // Field names in column order; date-times as milliseconds since the epoch, JSON maps nested.
    Json toJson() const {
        Json out = Json::object();
        forEachField<Desc>(self(), Desc::rowFields, [&](auto i, const auto& v) {
            using T = ColumnTraits<Desc, decltype(i)::value>;
            out[std::string(Desc::columns[i].field)] = T::toJson(v);
        });
        return out;
    }

    // "CategoryEntity(id: 3, remoteId: 17, parentId: null, ...)"
    std::string toString() const {
        std::string out(Desc::rowName);
        out += '(';
        forEachField<Desc>(self(), Desc::rowFields, [&](auto i, const auto& v) {
            using T = ColumnTraits<Desc, decltype(i)::value>;
            if (i > 0) out += ", ";
            out += Desc::columns[i].field;
            out += ": ";
            out += T::text(v);
        });
        out += ')';
        return out;
    }

    std::size_t hash() const {
        std::size_t seed = 0;
        forEachField<Desc>(self(), Desc::rowFields,
                           [&](auto, const auto& v) { hashCombine(seed, fieldHash(v)); });
        return seed;
    }

    // A change record with every field present, nullable fields included when they hold none.
    auto toCompanion() const {
        typename Desc::Companion out;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((out.*std::get<I>(Desc::companionFields) = self().*std::get<I>(Desc::rowFields)), ...);
        }
        (std::make_index_sequence<Desc::columns.size()>{});
        return out;
    }

    bool operator==(const RowRecord&) const = default;

    friend std::ostream& operator<<(std::ostream& os, const Derived& r) { return os << r.toString(); }

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

// Members shared by every change record: a set of column values, each present or absent.
template <class Derived, class Desc>
struct ChangeRecord {
    // The present fields by column name, in column order (a present none as NULL).
    ColumnValues toColumns() const {
        ColumnValues out;
        forEachField<Desc>(self(), Desc::companionFields, [&](auto i, const auto& v) {
            using T = ColumnTraits<Desc, decltype(i)::value>;
            if (v.present()) out.add(Desc::columns[i].name, T::toSql(v.value()));
        });
        return out;
    }

    // A bit per column (bit i for column i) telling which fields are present.
    std::uint64_t presentMask() const {
        std::uint64_t mask = 0;
        forEachField<Desc>(self(), Desc::companionFields, [&](auto i, const auto& v) {
            if (v.present()) mask |= std::uint64_t{1} << i;
        });
        return mask;
    }

    // "CategoriesCompanion(id: Value.absent(), remoteId: Value(17), ...)"
    std::string toString() const {
        std::string out(Desc::companionName);
        out += '(';
        forEachField<Desc>(self(), Desc::companionFields, [&](auto i, const auto& v) {
            using T = ColumnTraits<Desc, decltype(i)::value>;
            if (i > 0) out += ", ";
            out += Desc::columns[i].field;
            out += ": ";
            out += v.present() ? "Value(" + T::text(v.value()) + ")" : std::string("Value.absent()");
        });
        if constexpr (requires(const Derived& d) { d.rowid; }) {
            const auto& rowid = self().rowid;
            out += ", rowid: ";
            out += rowid.present() ? "Value(" + std::to_string(rowid.value()) + ")" : "Value.absent()";
        }
        out += ')';
        return out;
    }

    bool operator==(const ChangeRecord&) const = default;

    friend std::ostream& operator<<(std::ostream& os, const Derived& r) { return os << r.toString(); }

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

}  // namespace kv::db

// Column list entries are X(field, "column_name", Kind, Null|NotNull, default, constraint), where
// default is one of kv::db::defaults and constraint one of kv::db::constraints.
#define KV_DB_ROW_FIELD(field, column, kind, nullable, def, constraint) \
    ::kv::db::FieldType<::kv::db::ColumnKind::kind, ::kv::db::nullability::nullable> field{};

#define KV_DB_CHANGE_FIELD(field, column, kind, nullable, def, constraint) \
    ::kv::db::Value<::kv::db::FieldType<::kv::db::ColumnKind::kind, ::kv::db::nullability::nullable>> field;

#define KV_DB_COLUMN_SPEC(field, column, kind, nullable, def, constraint) \
    ::kv::db::ColumnSpec{column,                                          \
                         #field,                                          \
                         ::kv::db::ColumnKind::kind,                      \
                         ::kv::db::nullability::nullable,                 \
                         ::kv::db::defaults::def,                         \
                         ::kv::db::constraints::constraint},

#define KV_DB_ROW_POINTER(field, column, kind, nullable, def, constraint) &Row::field,
#define KV_DB_CHANGE_POINTER(field, column, kind, nullable, def, constraint) &Companion::field,

// The body of a table description (the declaration): its name, records and columns.
#define KV_DB_DESCRIPTION(sqlName, RowType, CompanionType, COLUMNS)           \
    using Row = RowType;                                                      \
    using Companion = CompanionType;                                          \
    static constexpr std::string_view tableName = sqlName;                    \
    static constexpr std::string_view rowName = #RowType;                     \
    static constexpr std::string_view companionName = #CompanionType;         \
    static constexpr std::array columns{COLUMNS(KV_DB_COLUMN_SPEC)};          \
    static constexpr auto rowFields = std::tuple{COLUMNS(KV_DB_ROW_POINTER)}; \
    static constexpr auto companionFields = std::tuple{COLUMNS(KV_DB_CHANGE_POINTER)};
