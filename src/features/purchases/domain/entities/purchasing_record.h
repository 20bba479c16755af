#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

#include "core/json/json.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/records/optional_text.h"
#include "core/records/record.h"
#include "core/util/record_fields.h"

// The purchasing records compare their date-times by instant and by whether they carry a time zone,
// and their text form is their name alone.
#define KV_PURCHASING_RULES \
    (::kv::record::Rules{::kv::record::Equality::KeepingZones, ::kv::record::Text::NameOnly})
#define KV_PURCHASING_RECORD(Type, ...) KV_RECORD_WITH(Type, KV_PURCHASING_RULES, __VA_ARGS__)

namespace kv {

// The wire text of a date-time: "yyyy-MM-ddTHH:mm:ss.zzz", "Z" added for UTC (another zone is
// written in UTC); an invalid one is an empty text.
QString purchasingDateText(const QDateTime& at);

namespace purchasing {

// The date-time of a text as purchasing reads it (ISO-8601; with a zone or an offset the instant in
// UTC, without it local time); nothing when it is not one.
std::optional<QDateTime> parseDateTime(std::string_view text);

// A date-time as purchasing reads it ("is not an ISO-8601 date-time", "must be text or null") and
// writes it (purchasingDateText).
struct DateTime {
    using Type = QDateTime;
    static QDateTime read(const json::Fields& f, std::string_view key);
    static std::optional<QDateTime> readOptional(const json::Fields& f, std::string_view key);
    static Json toJson(const QDateTime& at) { return purchasingDateText(at).toStdString(); }
    static void write(json::JsonWriter& w, const QDateTime& at) { w.text(purchasingDateText(at)); }
    template <class Value, class Texts>
    static QDateTime readOnePass(Value v, Texts& texts) {
        return texts.date(v, &parseDateTime);
    }
};

// Texts an order or its line may leave out (null on the wire), held in a QString's room: a year of
// orders holds hundreds of thousands of them, nearly all absent.
using TextOrNone = records::OptionalTextOf<records::Text>;
using LongTextOrNone = records::OptionalTextOf<records::LongText>;
using SharedTextOrNone = records::OptionalTextOf<records::SharedText>;

// A time stamp the server sets on a record it keeps: one it left out is the time the record was read.
struct Stamp : DateTime {
    static QDateTime whenAbsent(const records::Conversion& c) { return c.now; }
};

}  // namespace purchasing
}  // namespace kv
