#include "core/json/one_pass_reader.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

namespace kv::json::one_pass {

void unreadable() {
    throw Unreadable{};
}

bool Value::isNull() {
    bool null = false;
    if (value_.is_null().get(null)) unreadable();
    if (null) take();
    return null;
}

std::string_view Value::utf8(std::size_t limit) {
    take();
    std::string_view s;
    if (value_.get_string().get(s) || s.size() > limit) unreadable();
    return s;
}

QString Value::text(std::size_t limit) {
    const std::string_view s = utf8(limit);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::optional<QString> Value::optionalText(std::size_t limit) {
    if (isNull()) return std::nullopt;
    return text(limit);
}

double Value::number() {
    take();
    ondemand::json_type type;
    if (value_.type().get(type) || type != ondemand::json_type::number) unreadable();
    double d = 0;
    if (value_.get_double().get(d)) unreadable();
    return d;
}

std::optional<double> Value::optionalNumber() {
    if (isNull()) return std::nullopt;
    return number();
}

std::int64_t Value::id() {
    take();
    ondemand::json_type type;
    if (value_.type().get(type) || type != ondemand::json_type::number) unreadable();
    ondemand::number n;
    if (value_.get_number().get(n)) unreadable();
    std::int64_t id = 0;
    switch (n.get_number_type()) {
        case ondemand::number_type::signed_integer:
            id = n.get_int64();
            break;
        case ondemand::number_type::unsigned_integer: {
            const std::uint64_t u = n.get_uint64();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) unreadable();
            id = static_cast<std::int64_t>(u);
            break;
        }
        case ondemand::number_type::floating_point_number: {
            const double whole = std::trunc(n.get_double());
            constexpr double kLimit = 9223372036854775808.0;  // 2^63
            if (!std::isfinite(whole) || whole < -kLimit || whole >= kLimit) unreadable();
            id = static_cast<std::int64_t>(whole);
            break;
        }
        default:
            unreadable();
    }
    if (id <= 0) unreadable();
    return id;
}

std::optional<std::int64_t> Value::optionalId() {
    if (isNull()) return std::nullopt;
    return id();
}

Object Value::object() {
    take();
    ondemand::object o;
    if (value_.get_object().get(o)) unreadable();
    return Object(o);
}

void Value::check() {
    take();
    ondemand::json_type type;
    if (value_.type().get(type)) unreadable();
    switch (type) {
        case ondemand::json_type::object:
            // Each field's value is checked in turn, as nobody takes it.
            object().eachField([](std::string_view, Value&) {});
            return;
        case ondemand::json_type::array: {
            ondemand::array array;
            if (value_.get_array().get(array)) unreadable();
            for (auto element : array) {
                ondemand::value v;
                if (element.get(v)) unreadable();
                Value(v).check();
            }
            return;
        }
        case ondemand::json_type::string: {
            std::string_view s;
            if (value_.get_string().get(s)) unreadable();
            return;
        }
        case ondemand::json_type::number: {
            ondemand::number n;
            if (value_.get_number().get(n)) unreadable();
            return;
        }
        case ondemand::json_type::boolean: {
            bool b = false;
            if (value_.get_bool().get(b)) unreadable();
            return;
        }
        case ondemand::json_type::null: {
            bool null = false;
            if (value_.is_null().get(null) || !null) unreadable();
            return;
        }
    }
    unreadable();
}

namespace {

std::mutex keptParserLock;
ondemand::parser keptParser;

void readRows(ondemand::value list, const std::function<void(std::size_t)>& expect,
              const std::function<void(Object)>& row) {
    Value(list).eachObject(expect, row);
}

}  // namespace

bool readList(const QByteArray& bytes, ListShape shape, const std::function<void(std::size_t)>& expect,
              const std::function<void(Object)>& row) {
    const auto size = static_cast<std::size_t>(bytes.size());
    // Bytes over someone else's buffer (QByteArray::fromRawData) have no capacity: copied.
    const bool padded = bytes.capacity() >= bytes.size() + static_cast<qsizetype>(kPadding);
    simdjson::padded_string copy;
    if (!padded) copy = simdjson::padded_string(bytes.constData(), size);
    // The parser's buffers come to several times the list's size: made anew for each list, their
    // first use costs about as much as the reading itself. So one set is kept for the next list,
    // used by one reader at a time; a reader that comes meanwhile makes its own.
    std::unique_lock<std::mutex> kept(keptParserLock, std::try_to_lock);
    std::optional<ondemand::parser> own;
    ondemand::parser& parser = kept.owns_lock() ? keptParser : own.emplace();
    // As deep as core/json lets any JSON from outside nest.
    if ((parser.capacity() < size || parser.max_depth() != static_cast<std::size_t>(kMaxJsonDepth)) &&
        parser.allocate(size, kMaxJsonDepth))
        return false;
    ondemand::document doc;
    auto iterated = padded ? parser.iterate(bytes.constData(), size, size + kPadding) : parser.iterate(copy);
    if (std::move(iterated).get(doc)) return false;
    try {
        if (shape == ListShape::Bare) {
            ondemand::value list;
            if (doc.get_value().get(list)) return false;
            readRows(list, expect, row);
        } else {
            ondemand::object reply;
            if (doc.get_object().get(reply)) return false;
            bool success = shape == ListShape::DataWithoutFlag;
            bool listed = false;
            for (auto field : reply) {
                ondemand::field kv;
                if (std::move(field).get(kv)) return false;
                std::string_view key;
                if (kv.unescaped_key().get(key)) return false;
                if (key == "success" && shape == ListShape::Envelope) {
                    if (kv.value().get_bool().get(success)) return false;
                } else if (key == "data") {
                    if (listed) return false;  // a second list: left to the document reader
                    readRows(kv.value(), expect, row);
                    listed = true;
                } else {
                    Value(kv.value()).check();
                }
            }
            if (!success || !listed) return false;
        }
        // Nothing after the list.
        const char* rest = nullptr;
        if (doc.current_location().get(rest) != simdjson::OUT_OF_BOUNDS) return false;
    } catch (const Unreadable&) {
        return false;
    }
    return true;
}

}  // namespace kv::json::one_pass
