#pragma once

// The kinds of field of quotes and invoices that core/records does not have: their dates, which the
// wire form and the list files keep as the very text the server sent, and the records parse.

#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

#include "core/json/json_fields.h"
#include "core/records/record.h"
#include "features/sales/domain/entities/iso_date_time.h"

namespace kv::sales {

// A date as the server wrote it, kept as that text: written back unchanged.
struct DateAsSent : records::TextKind<json::kTextLimit> {
    template <class Value, class Texts>
    static QString readOnePass(Value v, Texts& texts) {
        return texts.shared(v);
    }
};

// The same date parsed (parseIsoDateTime): one that does not parse "is not an ISO-8601 date", when
// the text is converted into the record; in a one-pass read of a list the list is not read at once.
struct Date {
    using Type = QDateTime;

    template <class Fail>
    static QDateTime from(const QString& text, const Fail& fail) {
        std::optional<QDateTime> at = parseIsoDateTime(QStringView(text));
        if (!at) fail("is not an ISO-8601 date");
        return std::move(*at);
    }
    template <class Value, class Texts>
    static QDateTime readOnePass(Value v, Texts& texts) {
        return texts.date(v, [](std::string_view text) { return parseIsoDateTime(text); });
    }
};

}  // namespace kv::sales
