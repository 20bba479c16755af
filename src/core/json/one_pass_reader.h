#pragma once

#include <QByteArray>
#include <QString>

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json/json.h"
#include "core/json/json_fields.h"

// Big lists read in one pass, straight into records: the reply's bytes (or a list file's) are walked
// once with simdjson's On-Demand parser, each value read where it stands, with no document built
// first and no copy of the text made (when the bytes have room after their end).
//
// The readers here take a value only by the reading kit's rules (json_fields.h: missing and null
// alike, texts JSON strings within their limit, amounts any JSON number, ids above 0, a real id by
// its whole part) and throw Unreadable for anything else, naming nothing. A caller that meets
// Unreadable reads the same bytes through its document reader (fromJson with Fields), which says
// what is wrong: so a one-pass reader is never more lenient than the record's own reader, only
// quicker when all is well.
namespace kv::json::one_pass {

namespace ondemand = simdjson::ondemand;

// Anything the reading kit would not take at once.
struct Unreadable {};
[[noreturn]] void unreadable();

class Object;

// One value of a record, read once.
class Value {
public:
    // `taken`, when given, is set once the value has been read (a null seen counts; a value only
    // asked whether it is null does not). `level`: how many arrays and objects hold it.
    explicit Value(ondemand::value value, bool* taken = nullptr, int level = 0)
        : value_(value), taken_(taken), level_(level) {}

    // Whether it is null (then taken); anything else is left to be read.
    bool isNull();

    // A JSON string of at most `limit` UTF-8 bytes, unescaped. The view stays valid until the list
    // has been read.
    std::string_view utf8(std::size_t limit = kTextLimit);
    QString text(std::size_t limit = kTextLimit);
    std::optional<QString> optionalText(std::size_t limit = kTextLimit);
    // Any JSON number.
    double number();
    std::optional<double> optionalNumber();
    // A server's id: a whole number above 0 within 64 bits, a real taken by its whole part.
    std::int64_t id();
    std::optional<std::int64_t> optionalId();

    Object object();
    // Each element of an array, which must be an object; `expect` is told their number first (for
    // reserving).
    template <class Expect, class F>
    void eachObject(Expect&& expect, F&& f);

    // Walks the value to its end, Unreadable unless it is well-formed JSON nested no deeper than
    // core/json lets any JSON from outside nest (kMaxJsonDepth, counted from the whole text's top).
    void check();

private:
    void take() {
        if (taken_) *taken_ = true;
    }

    ondemand::value value_;
    bool* taken_;
    int level_;
};

// One object: each of its fields, in the order they come, as key and value. Keys are compared
// unescaped; a key that comes twice is read twice (the last one counts, as in a document). A value
// `f` leaves unread is checked (Value::check).
class Object {
public:
    // `level`: how many arrays and objects hold it.
    explicit Object(ondemand::object object, int level = 0) : object_(object), level_(level) {}

    template <class F>
    void eachField(F&& f) {
        for (auto field : object_) {
            ondemand::field kv;
            if (std::move(field).get(kv)) unreadable();
            // Most keys hold no escape: compared where they stand, with no copy made.
            const char* start = reinterpret_cast<const char*>(kv.key().raw());
            const char* end = start;
            while (*end != '"' && *end != '\\') ++end;  // the text's end is known to be there
            std::string_view key(start, static_cast<std::size_t>(end - start));
            if (*end == '\\' && kv.unescaped_key().get(key)) unreadable();
            bool taken = false;
            Value value(kv.value(), &taken, level_ + 1);
            f(key, value);
            if (!taken) value.check();
        }
    }

private:
    ondemand::object object_;
    int level_;
};

template <class Expect, class F>
void Value::eachObject(Expect&& expect, F&& f) {
    take();
    ondemand::array array;
    if (value_.get_array().get(array)) unreadable();
    std::size_t count = 0;
    if (array.count_elements().get(count)) unreadable();
    expect(count);
    for (auto element : array) {
        ondemand::object o;
        if (element.get_object().get(o)) unreadable();
        f(Object(o, level_ + 1));
    }
}

// Which of a record's required keys have been read: each key its bit.
class Required {
public:
    explicit constexpr Required(std::uint64_t all) : all_(all) {}
    void saw(std::uint64_t bit) { seen_ |= bit; }
    // Throws Unreadable unless every required key was read with a value.
    void check() const {
        if ((seen_ & all_) != all_) unreadable();
    }

private:
    std::uint64_t all_;
    std::uint64_t seen_ = 0;
};

// Where a list stands in the bytes.
enum class ListShape {
    Bare,             // the list itself: [...]
    Envelope,         // {"success": true, "data": [...]}: success must be JSON true
    DataWithoutFlag,  // {"data": [...]}: any "success" is ignored
};

// Room the one-pass reader wants after the bytes (HttpResponse::rawBody has it).
inline constexpr std::size_t kPadding = simdjson::SIMDJSON_PADDING;

// The objects of a bare list ([{...}, ...]) where they stand in the `size` bytes at `data`, in
// order. Gives false when the text is not such a list (an element that is no object, a bracket or
// comma missing, text after it); what each object holds is not checked. Reads up to 15 bytes past
// `size` (kPadding bytes of room there are enough).
bool listObjects(const char* data, std::size_t size, std::vector<std::string_view>& objects);

// Reads a list of objects in one pass: `row` is called with each element (an Object) in order,
// after `expect` with the number of elements (for reserving). Gives false when the bytes are not
// such a list in that shape (not JSON, no list, an element that is no object, "success" not true)
// or `row` threw Unreadable; anything else `row` throws passes. Bytes without kPadding bytes of
// room after their end (in their own buffer or a MappedFile) are copied first.
bool readList(const QByteArray& bytes, ListShape shape, const std::function<void(std::size_t)>& expect,
              const std::function<void(Object)>& row);

// Where a list reply is one page of a longer list: the "meta" a back office that pages its lists adds
// beside "data" ({"current_page": 2, "per_page": 500, "last_page": 7, "total": 3120}).
struct ListPage {
    std::int64_t current = 1;  // from 1
    std::int64_t last = 1;     // at least 1
    std::int64_t total = 0;    // the records of every page
};

// The page a list reply (an object, in the envelope or with "data" alone) says it is. Nothing when
// it carries no "meta" (a back office that answers its whole list at once), and nothing when its
// "meta" is not such a page (a page or a last page below 1, a negative total, a text for a number):
// the caller then takes the reply as the whole list. The same room after the bytes as readList.
std::optional<ListPage> pageOf(const QByteArray& bytes);

}  // namespace kv::json::one_pass
