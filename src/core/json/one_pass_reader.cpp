#include "core/json/one_pass_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "core/json/mapped_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// A string's text where it stands in the bytes when it holds no escape (most do): no copy made into
// the parser's own buffer. The bytes have been checked as JSON text before any value is read
// (well-formed UTF-8, no raw control character, each string closed), so the scan ends at the
// string's closing quote or at its first escape.
std::optional<std::string_view> plainString(ondemand::value& value) {
    const std::string_view raw = value.raw_json_token();
    if (raw.empty() || raw.front() != '"') return std::nullopt;
    const char* start = raw.data() + 1;
    const char* end = start;
    while (*end != '"' && *end != '\\') ++end;
    if (*end != '"') return std::nullopt;
    return std::string_view(start, static_cast<std::size_t>(end - start));
}

}  // namespace

std::string_view Value::utf8(std::size_t limit) {
    take();
    std::string_view s;
    if (const std::optional<std::string_view> plain = plainString(value_)) {
        s = *plain;  // left unread in the parser's walk, which steps over it
    } else if (value_.get_string().get(s)) {
        unreadable();
    }
    if (s.size() > limit) unreadable();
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
    return Object(o, level_);
}

void Value::check() {
    take();
    ondemand::json_type type;
    if (value_.type().get(type)) unreadable();
    // Too deep a value is refused before it is entered (and never walks the stack to its end).
    if ((type == ondemand::json_type::object || type == ondemand::json_type::array) &&
        level_ >= kMaxJsonDepth)
        unreadable();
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
                Value(v, nullptr, level_ + 1).check();
            }
            return;
        }
        case ondemand::json_type::string: {
            if (plainString(value_)) return;  // nothing in it to check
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

static_assert(kPadding <= MappedFile::kRoomAfter);

namespace {

std::mutex keptParserLock;
ondemand::parser keptParser;

void readRows(ondemand::value list, const std::function<void(std::size_t)>& expect,
              const std::function<void(Object)>& row) {
    Value(list, nullptr, 1).eachObject(expect, row);  // in the reply's object
}

// A list read one element at a time (see readElements): the parser for one element, kept the same way.
std::mutex keptElementParserLock;
ondemand::parser keptElementParser;
constexpr std::size_t kElementRoom = 64 * 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

const char* skipSpace(const char* p, const char* end) {
    while (p < end && isSpace(*p)) ++p;
    return p;
}

// The first byte from `p` on where the scan below stops: outside strings (Inside false) a quote or a
// bracket, inside them a quote or a backslash; at or past `end` when there is none before it. Looks
// at 16 bytes at a time, so reads up to 15 bytes past `end` (the bytes have more room after them).
template <bool Inside>
const char* nextStop(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    while (p < end) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_cmpeq_epi8(v, quote);
        if constexpr (Inside) {
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
        } else {
            // '[' and ']' are '{' and '}' less one bit: only they become '{' or '}' with it set.
            const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
            hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')),
                                                 _mm_cmpeq_epi8(folded, _mm_set1_epi8('}'))));
        }
        if (const int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
    return p;
#else
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '"' || (Inside ? c == '\\' : (c == '{' || c == '}' || c == '[' || c == ']'))) return p;
    }
    return p;
#endif
}

// One past the quote that closes the string opening at `p`; nothing when the text ends first.
const char* endOfString(const char* p, const char* end) {
    ++p;
    for (;;) {
        p = nextStop<true>(p, end);
        if (p >= end) return nullptr;
        if (*p++ == '"') return p;
        ++p;  // the escaped character
    }
}

// One past the bracket that closes the object or array opening at `p`, counting brackets outside
// strings; nothing when the text ends first. Only where the element ends is found here: what it
// holds is checked when it is read.
const char* endOfElement(const char* p, const char* end) {
    std::size_t depth = 0;
    for (;;) {
        p = nextStop<false>(p, end);
        if (p >= end) return nullptr;
        const char c = *p++;
        if (c == '"') {
            for (;;) {
                p = nextStop<true>(p, end);
                if (p >= end) return nullptr;
                if (*p++ == '"') break;
                ++p;  // the escaped character
            }
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (--depth == 0) {
            return p;
        }
    }
}

// A bare list ([...]) read one element at a time, each parsed on its own: the parser's buffers then
// hold one element rather than the whole list (several times its size in fresh memory, which costs
// more to touch the first time than the reading itself) and stay in the processor's cache. The text
// between the elements (brackets, commas, spaces) is checked here, each element by the parser, so
// the list reads exactly when the whole text would. `room` readable bytes follow the `size` bytes.
bool readElements(const char* data, std::size_t size, std::size_t room,
                  const std::function<void(std::size_t)>& expect, const std::function<void(Object)>& row) {
    const char* const end = data + size;
    std::vector<std::string_view> elements;
    if (!listObjects(data, size, elements)) return false;

    std::unique_lock<std::mutex> kept(keptElementParserLock, std::try_to_lock);
    std::optional<ondemand::parser> own;
    ondemand::parser& parser = kept.owns_lock() ? keptElementParser : own.emplace();
    // Each element one level below the list: as deep as core/json lets any JSON from outside nest.
    constexpr auto kDepth = static_cast<std::size_t>(kMaxJsonDepth - 1);
    try {
        expect(elements.size());
        for (const std::string_view element : elements) {
            const char* const start = element.data();
            const std::size_t length = element.size();
            if ((parser.capacity() < length || parser.max_depth() != kDepth) &&
                parser.allocate(std::max(length * 2, kElementRoom), kDepth))
                return false;
            ondemand::document doc;
            if (parser.iterate(start, length, static_cast<std::size_t>(end - start) + room).get(doc))
                return false;
            ondemand::object o;
            if (doc.get_object().get(o)) return false;
            row(Object(o, 1));  // in the list
            const char* rest = nullptr;
            if (doc.current_location().get(rest) != simdjson::OUT_OF_BOUNDS) return false;
        }
    } catch (const Unreadable&) {
        return false;
    }
    return true;
}

}  // namespace

bool listObjects(const char* data, std::size_t size, std::vector<std::string_view>& objects) {
    objects.clear();
    const char* const end = data + size;
    const char* p = skipSpace(data, end);
    if (p == end || *p != '[') return false;
    p = skipSpace(p + 1, end);
    if (p < end && *p == ']') return skipSpace(p + 1, end) == end;
    for (;;) {
        if (p == end || *p != '{') return false;  // each element an object
        const char* const after = endOfElement(p, end);
        if (!after) return false;
        objects.emplace_back(p, static_cast<std::size_t>(after - p));
        p = skipSpace(after, end);
        if (p == end) return false;
        if (*p == ']') break;
        if (*p != ',') return false;
        p = skipSpace(p + 1, end);
    }
    return skipSpace(p + 1, end) == end;  // nothing after the list
}

bool readList(const QByteArray& bytes, ListShape shape, const std::function<void(std::size_t)>& expect,
              const std::function<void(Object)>& row) {
    const auto size = static_cast<std::size_t>(bytes.size());
    // Bytes over someone else's buffer (QByteArray::fromRawData) have no capacity: copied, unless
    // they are a MappedFile's (json/mapped_file.h).
    const bool padded = bytes.capacity() >= bytes.size() + static_cast<qsizetype>(kPadding) ||
                        inMappedFile(bytes.constData(), size, kPadding);
    simdjson::padded_string copy;
    if (!padded) copy = simdjson::padded_string(bytes.constData(), size);
    // A list's parser buffers come to several times its size: made anew for each list, their first
    // use costs about as much as the reading itself. So one set is kept for the next list, used by
    // one reader at a time; a reader that comes meanwhile makes its own.
    std::unique_lock<std::mutex> kept(keptParserLock, std::try_to_lock);
    const bool keptHasRoom = kept.owns_lock() && keptParser.capacity() >= size &&
                             keptParser.max_depth() == static_cast<std::size_t>(kMaxJsonDepth);
    // A bare list is read in one document only where the kept buffers already hold it (they were
    // touched before, so are quick); anywhere else one element at a time, which touches far less
    // fresh memory.
    if (shape == ListShape::Bare && !keptHasRoom) {
        if (kept.owns_lock()) kept.unlock();
        return padded ? readElements(bytes.constData(), size, kPadding, expect, row)
                      : readElements(copy.data(), size, kPadding, expect, row);
    }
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
            Value(list).eachObject(expect, row);
            const char* rest = nullptr;
            return doc.current_location().get(rest) == simdjson::OUT_OF_BOUNDS;
        }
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
                Value(kv.value(), nullptr, 1).check();
            }
        }
        if (!success || !listed) return false;
        // Nothing after the list.
        const char* rest = nullptr;
        if (doc.current_location().get(rest) != simdjson::OUT_OF_BOUNDS) return false;
    } catch (const Unreadable&) {
        return false;
    }
    return true;
}

std::optional<ListPage> pageOf(const QByteArray& bytes) {
    const auto size = static_cast<std::size_t>(bytes.size());
    const bool padded = bytes.capacity() >= bytes.size() + static_cast<qsizetype>(kPadding) ||
                        inMappedFile(bytes.constData(), size, kPadding);
    simdjson::padded_string copy;
    if (!padded) copy = simdjson::padded_string(bytes.constData(), size);
    const char* const data = padded ? bytes.constData() : copy.data();
    const char* const end = data + size;
    // The reply's keys are walked over (each value skipped by its brackets, never indexed: a page
    // of a thousand documents would want a structural index several times its size on every
    // thread that reads one); only the "meta" object is parsed.
    const char* p = skipSpace(data, end);
    if (p == end || *p != '{') return std::nullopt;
    p = skipSpace(p + 1, end);
    if (p < end && *p == '}') return std::nullopt;
    const char* metaAt = nullptr;
    std::size_t metaLength = 0;
    for (;;) {
        if (p == end || *p != '"') return std::nullopt;
        const char* const keyAt = p + 1;
        p = endOfString(p, end);
        if (!p) return std::nullopt;
        const std::string_view key(keyAt, static_cast<std::size_t>(p - 1 - keyAt));
        p = skipSpace(p, end);
        if (p == end || *p != ':') return std::nullopt;
        p = skipSpace(p + 1, end);
        if (p == end) return std::nullopt;
        const char* const valueAt = p;
        if (*p == '{' || *p == '[') {
            p = endOfElement(p, end);
        } else if (*p == '"') {
            p = endOfString(p, end);
        } else {
            while (p < end && *p != ',' && *p != '}' && !isSpace(*p)) ++p;
        }
        if (!p) return std::nullopt;
        if (key == "meta" && !metaAt) {
            if (*valueAt != '{') return std::nullopt;
            metaAt = valueAt;
            metaLength = static_cast<std::size_t>(p - valueAt);
        }
        p = skipSpace(p, end);
        if (p == end) return std::nullopt;
        if (*p == '}') break;
        if (*p != ',') return std::nullopt;
        p = skipSpace(p + 1, end);
    }
    if (skipSpace(p + 1, end) != end || !metaAt) return std::nullopt;
    // The meta's own parser: its buffers hold a few dozen bytes.
    thread_local ondemand::parser parser;
    ondemand::document doc;
    if (parser.iterate(metaAt, metaLength, static_cast<std::size_t>(end - metaAt) + kPadding).get(doc))
        return std::nullopt;
    ondemand::object fields;
    if (doc.get_object().get(fields)) return std::nullopt;
    ListPage page;
    bool current = false, last = false, total = false;
    for (auto field : fields) {
        ondemand::field kv;
        if (std::move(field).get(kv)) return std::nullopt;
        std::string_view key;
        if (kv.unescaped_key().get(key)) return std::nullopt;
        std::int64_t* into = key == "current_page" ? &page.current
                             : key == "last_page"  ? &page.last
                             : key == "total"      ? &page.total
                                                   : nullptr;
        if (!into) continue;
        if (kv.value().get_int64().get(*into)) return std::nullopt;
        (key == "current_page" ? current : key == "last_page" ? last : total) = true;
    }
    if (!current || !last || !total || page.current < 1 || page.last < 1 || page.total < 0)
        return std::nullopt;
    return page;
}

}  // namespace kv::json::one_pass
