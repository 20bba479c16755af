#include "features/sync/data/catalog_pull_reader.h"

#include <simdjson.h>

#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/database/json_map_converter.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/network/server_envelope.h"
#include "features/catalog/data/catalog_rules.h"
#include "features/database/pos_database.h"
#include "features/sync/data/catalog_row_pipe.h"

namespace kv {
namespace {

namespace od = simdjson::ondemand;
using db::CatalogWriter;

static_assert(CatalogPullReader::kPadding >= simdjson::SIMDJSON_PADDING);

// A body that is not JSON at all, or breaks off: the same answer as a body that is not an object.
struct MalformedBody {};

[[noreturn]] void malformed() {
    throw MalformedBody{};
}

// Texts made while reading one record (names that had to be rewritten), kept until it is written.
class Arena {
public:
    std::string_view keep(std::string text) {
        texts_.push_back(std::move(text));
        return texts_.back();
    }
    void clear() { texts_.clear(); }

private:
    std::deque<std::string> texts_;
};

// One JSON value of a record, read as it comes and judged later, in the order the rules read the
// keys (so that an error names the same key, and the record's id, whatever order the keys come in).
struct Raw {
    enum class Kind : std::uint8_t { Missing, Null, Bool, Int, UInt, Double, String, Object, Array };
    // A value beyond what a field may hold keeps its kind, but not its text, which is never read.
    enum class Bound : std::uint8_t { Within, TooDeep, TooLong };
    Kind kind = Kind::Missing;
    Bound bound = Bound::Within;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double real = 0;
    // String: the text; Object, Array: the value's compact JSON text, as the JSON library writes it.
    std::string_view text;

    bool missingOrNull() const { return kind == Kind::Missing || kind == Kind::Null; }
    // An integer within 64 bits (the JSON kit's "integer"): never 7.0, nor a number beyond it.
    bool isInteger() const {
        return kind == Kind::Int ||
               (kind == Kind::UInt &&
                unsignedInteger <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    }
    bool isNumber() const { return kind == Kind::Int || kind == Kind::UInt || kind == Kind::Double; }
    std::int64_t asInt64() const {
        return kind == Kind::UInt ? static_cast<std::int64_t>(unsignedInteger) : integer;
    }
    double asDouble() const {
        switch (kind) {
            case Kind::Int:
                return static_cast<double>(integer);
            case Kind::UInt:
                return static_cast<double>(unsignedInteger);
            default:
                return real;
        }
    }

    // The value as the JSON library holds it (for the rare values the fast paths leave to the rules);
    // null for a value beyond the bounds.
    Json toJson() const {
        if (bound != Bound::Within) return nullptr;
        switch (kind) {
            case Kind::Missing:
            case Kind::Null:
                return nullptr;
            case Kind::Bool:
                return boolean;
            case Kind::Int:
                return integer;
            case Kind::UInt:
                return unsignedInteger;
            case Kind::Double:
                return real;
            case Kind::String:
                return std::string(text);
            case Kind::Object:
            case Kind::Array:
                return Json::parse(text);
        }
        return nullptr;
    }
};

// Whether raw JSON text is an object of plain texts written compactly ({"en":"Tea","fr":"Thé"}: no
// blank, no escape, no key twice): then the text is already what the JSON library would write.
bool isCompactPlainMap(std::string_view s) {
    if (s.size() < 2 || s.front() != '{' || s.back() != '}') return false;
    if (s.size() == 2) return true;
    std::string_view keys[16];
    std::size_t keyCount = 0;
    std::size_t i = 1;
    auto plainString = [&](std::string_view* out) {
        if (i >= s.size() || s[i] != '"') return false;
        const std::size_t start = ++i;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c == '"') {
                if (out) *out = s.substr(start, i - start);
                ++i;
                return true;
            }
            if (c == '\\' || c < 0x20) return false;
            ++i;
        }
        return false;
    };
    for (;;) {
        std::string_view key;
        if (!plainString(&key)) return false;
        for (std::size_t k = 0; k < keyCount; ++k) {
            if (keys[k] == key) return false;
        }
        if (keyCount == std::size(keys)) return false;
        keys[keyCount++] = key;
        if (i >= s.size() || s[i] != ':') return false;
        ++i;
        if (!plainString(nullptr)) return false;
        if (i >= s.size()) return false;
        if (s[i] == '}') return i + 1 == s.size();
        if (s[i] != ',') return false;
        ++i;
    }
}

// Whether the raw JSON text of a list or a map nests lists and maps deeper than `limit`. Counted
// without recursion, and given up on as soon as the limit is passed.
bool nestsDeeperThan(std::string_view json, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// The compact text of an object or array given as raw JSON text, or the bound it passes (then the
// JSON library, whose writer recurses, never sees it).
Raw::Bound compact(std::string_view rawText, Arena& arena, std::string_view& out) {
    const bool plain = isCompactPlainMap(rawText);  // one level deep
    if (!plain && nestsDeeperThan(rawText, CatalogPullReader::kMaxDepth)) return Raw::Bound::TooDeep;
    if (rawText.size() > CatalogPullReader::kMaxFieldBytes) return Raw::Bound::TooLong;
    if (plain) {
        out = rawText;
        return Raw::Bound::Within;
    }
    Json parsed = Json::parse(rawText.begin(), rawText.end(), nullptr, false);
    if (parsed.is_discarded()) malformed();
    out = arena.keep(db::JsonMapConverter::toSql(parsed));
    return Raw::Bound::Within;
}

Raw readRaw(od::value value, Arena& arena) {
    Raw raw;
    od::json_type type;
    if (value.type().get(type)) malformed();
    switch (type) {
        case od::json_type::string:
            raw.kind = Raw::Kind::String;
            if (value.get_string().get(raw.text)) malformed();
            if (raw.text.size() > CatalogPullReader::kMaxFieldBytes) {
                raw.bound = Raw::Bound::TooLong;
                raw.text = {};
            }
            break;
        case od::json_type::boolean:
            raw.kind = Raw::Kind::Bool;
            if (value.get_bool().get(raw.boolean)) malformed();
            break;
        case od::json_type::null: {
            bool isNull = false;
            if (value.is_null().get(isNull) || !isNull) malformed();
            raw.kind = Raw::Kind::Null;
            break;
        }
        case od::json_type::number: {
            od::number_type numberType{};
            bool read = !value.get_number_type().get(numberType);
            if (read) {
                switch (numberType) {
                    case od::number_type::signed_integer:
                        raw.kind = Raw::Kind::Int;
                        read = !value.get_int64().get(raw.integer);
                        break;
                    case od::number_type::unsigned_integer:
                        raw.kind = Raw::Kind::UInt;
                        read = !value.get_uint64().get(raw.unsignedInteger);
                        break;
                    default:
                        raw.kind = Raw::Kind::Double;
                        read = !value.get_double().get(raw.real);
                        break;
                }
            }
            if (!read) {
                // An integer beyond 64 bits: the JSON library keeps it as a decimal.
                const std::string_view token = value.raw_json_token();
                const Json parsed = Json::parse(token.begin(), token.end(), nullptr, false);
                if (!parsed.is_number()) malformed();
                raw.kind = Raw::Kind::Double;
                raw.real = parsed.get<double>();
            }
            break;
        }
        case od::json_type::object: {
            raw.kind = Raw::Kind::Object;
            od::object object;
            std::string_view text;
            if (value.get_object().get(object) || object.raw_json().get(text)) malformed();
            raw.bound = compact(text, arena, raw.text);
            break;
        }
        case od::json_type::array: {
            raw.kind = Raw::Kind::Array;
            od::array array;
            std::string_view text;
            if (value.get_array().get(array) || array.raw_json().get(text)) malformed();
            raw.bound = compact(text, arena, raw.text);
            break;
        }
    }
    return raw;
}

// The errors of the catalogue's records, in the words of the JSON reading kit (json::Fields) as
// CatalogPayload reads them: "<record>: \"<key>\" <problem>", of kind UnexpectedReply. A key that
// is missing and a key that holds null read alike.
class RecordRules {
public:
    // The record is named in a message by `pattern`, its %1 and %2 taken by the numbers given. The
    // name is only made when the record fails: a reply holds millions of records, nearly always
    // all of them sound.
    explicit RecordRules(const char* pattern) : pattern_(pattern) {}
    RecordRules(const char* pattern, std::int64_t first) : pattern_(pattern), numbers_{first}, count_(1) {}
    RecordRules(const char* pattern, std::int64_t first, std::int64_t second)
        : pattern_(pattern), numbers_{first, second}, count_(2) {}
    // Names the record anew once its id is known.
    void identify(const RecordRules& named) { *this = named; }

    std::int64_t integer(const Raw& v, const char* key) const {
        if (v.missingOrNull()) fail(key, "is missing");
        if (!v.isInteger()) fail(key, "must be an integer");
        return v.asInt64();
    }
    // A server's id: above 0 and within a signed 64-bit integer (json::Fields::id).
    std::int64_t id(const Raw& v, const char* key) const {
        if (v.missingOrNull()) fail(key, "is missing");
        if (v.kind != Raw::Kind::Int && v.kind != Raw::Kind::UInt) fail(key, "must be an integer");
        if (!v.isInteger() || v.asInt64() <= 0) fail(key, "is out of range");
        return v.asInt64();
    }
    std::optional<std::int64_t> optionalInteger(const Raw& v, const char* key) const {
        if (v.missingOrNull()) return std::nullopt;
        if (!v.isInteger()) fail(key, "must be an integer or null");
        return v.asInt64();
    }
    std::string_view text(const Raw& v, const char* key) const {
        if (v.missingOrNull()) fail(key, "is missing");
        if (v.kind != Raw::Kind::String) fail(key, "must be text");
        return v.text;
    }
    std::optional<std::string_view> optionalText(const Raw& v, const char* key) const {
        if (v.missingOrNull()) return std::nullopt;
        if (v.kind != Raw::Kind::String) fail(key, "must be text or null");
        return v.text;
    }
    std::optional<double> optionalNumber(const Raw& v, const char* key) const {
        if (v.missingOrNull()) return std::nullopt;
        if (!v.isNumber()) fail(key, "must be a number");
        return v.asDouble();
    }
    double number(const Raw& v, const char* key) const {
        if (v.missingOrNull()) fail(key, "is missing");
        return *optionalNumber(v, key);
    }
    double number(const Raw& v, const char* key, double whenAbsent) const {
        return optionalNumber(v, key).value_or(whenAbsent);
    }
    // A price: a number not below zero, 0 when absent.
    double price(const Raw& v, const char* key) const { return notNegative(number(v, key, 0), key); }
    std::optional<double> optionalPrice(const Raw& v, const char* key) const {
        const auto n = optionalNumber(v, key);
        if (n) notNegative(*n, key);
        return n;
    }
    // Fails on the first of the fields, in the order given, that holds more than a field may.
    template <std::size_t N>
    void withinBounds(const std::array<std::string_view, N>& keys, const std::array<Raw, N>& values) const {
        for (std::size_t i = 0; i < N; ++i) bounded(values[i], keys[i]);
    }
    void bounded(const Raw& v, std::string_view key) const {
        if (v.bound == Raw::Bound::TooDeep) fail(key, "is nested too deeply");
        if (v.bound == Raw::Bound::TooLong) fail(key, "is too long");
    }
    [[noreturn]] void fail(std::string_view key, const char* problem) const {
        failRecord(
            QStringLiteral("\"%1\" %2")
                .arg(QLatin1String(key.data(), static_cast<qsizetype>(key.size())), QLatin1String(problem)));
    }
    [[noreturn]] void failRecord(const QString& problem) const {
        throw Exception(what() + QStringLiteral(": ") + problem, ErrorKind::UnexpectedReply);
    }
    QString what() const {
        QString name = QString::fromLatin1(pattern_);
        for (int i = 0; i < count_; ++i) name = name.arg(numbers_[i]);
        return name;
    }

private:
    double notNegative(double n, const char* key) const {
        if (n < 0) fail(key, "must not be negative");
        return n;
    }

    const char* pattern_;
    std::array<std::int64_t, 2> numbers_{};
    int count_ = 0;
};

// A translated name: catalog_rules::translations, written as stored.
std::string_view names(const Raw& v, Arena& arena) {
    switch (v.kind) {
        case Raw::Kind::Object:
            return v.text;
        case Raw::Kind::Missing:
        case Raw::Kind::Null:
        case Raw::Kind::Array:
            return "{}";
        default:
            return arena.keep(db::JsonMapConverter::toSql(catalog_rules::translations(v.toJson())));
    }
}

std::optional<std::string_view> mapOrNone(const Raw& v) {
    if (v.kind == Raw::Kind::Object) return v.text;
    return std::nullopt;
}

bool weighed(const Raw& v) {
    if (v.kind == Raw::Kind::Bool) return v.boolean;
    if (v.missingOrNull()) return false;
    return catalog_rules::weighedFlag(v.toJson());
}

double taxRate(const Raw& v) {
    if (v.missingOrNull()) return catalog_rules::kDefaultTaxRate;
    if (v.isNumber()) return v.asDouble();
    return catalog_rules::taxRate(Json{{"tax_rate", v.toJson()}});  // throws with the rule's words
}

// The fields of one record, by key, as they came.
template <std::size_t N>
struct Fields {
    const std::array<std::string_view, N>& keys;
    std::array<Raw, N> values{};

    // Reads every field of the object; keys the rules do not read are skipped unread.
    void read(od::object object, Arena& arena) {
        for (auto field : object) {
            std::string_view key;
            if (field.unescaped_key().get(key)) malformed();
            for (std::size_t i = 0; i < N; ++i) {
                if (keys[i] == key) {
                    od::value value;
                    if (field.value().get(value)) malformed();
                    values[i] = readRaw(value, arena);  // a key given twice: the last one counts
                    break;
                }
            }
        }
    }
    const Raw& operator[](std::size_t i) const { return values[i]; }
};

// Reads the element as an object, or gives false when it is another kind of value.
template <class Element>
bool asObject(Element& element, od::object& object) {
    od::json_type type;
    if (element.type().get(type)) malformed();
    if (type != od::json_type::object) return false;
    if (element.get_object().get(object)) malformed();
    return true;
}

// The ids met in one reply, to find one given twice: open addressing over one flat table (some 16
// bytes an id at most, where a node set takes about 40). Ids are above 0: 0 marks a free slot.
class IdSet {
public:
    // False when the id was met before.
    bool insert(std::int64_t id) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = slotOf(id, mask);; i = (i + 1) & mask) {
            if (slots_[i] == id) return false;
            if (slots_[i] == 0) {
                slots_[i] = id;
                ++count_;
                return true;
            }
        }
    }

private:
    static std::size_t slotOf(std::int64_t id, std::size_t mask) {
        std::uint64_t h = static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 29;
        return static_cast<std::size_t>(h) & mask;
    }
    void grow() {
        std::vector<std::int64_t> old =
            std::exchange(slots_, std::vector<std::int64_t>(std::max<std::size_t>(1024, slots_.size() * 2)));
        const std::size_t mask = slots_.size() - 1;
        for (const std::int64_t id : old) {
            if (id == 0) continue;
            std::size_t i = slotOf(id, mask);
            while (slots_[i] != 0) i = (i + 1) & mask;
            slots_[i] = id;
        }
    }

    std::vector<std::int64_t> slots_;
    std::size_t count_ = 0;
};

class DataReader {
public:
    explicit DataReader(CatalogRowPipe& writer) : writer_(writer) {}

    // The fields of a record that must be an object (else the record fails), read as they come.
    template <std::size_t N>
    Fields<N> fieldsOf(od::document& element, const RecordRules& rules,
                       const std::array<std::string_view, N>& keys) {
        od::object object;
        if (!asObject(element, object)) rules.failRecord(QStringLiteral("not a JSON object"));
        arena_.clear();
        Fields<N> f{keys};
        f.read(object, arena_);
        return f;
    }

    void category(od::document& element) {
        static const std::array<std::string_view, 4> keys = {"id", "parent_id", "name", "image"};
        RecordRules rules("Invalid catalogue category");
        const Fields<4> f = fieldsOf(element, rules, keys);
        db::CategoryRow row;
        row.id = rules.id(f[0], "id");
        rules.identify(RecordRules("Invalid catalogue category %1", row.id));
        rules.withinBounds(keys, f.values);
        row.parentId = rules.optionalInteger(f[1], "parent_id");
        row.name = names(f[2], arena_);
        row.image = rules.optionalText(f[3], "image");
        writer_.category(row);
    }

    void product(od::document& element) {
        static const std::array<std::string_view, 13> keys = {
            "id",    "name",      "sku",      "barcode",         "description", "category_id", "image",
            "price", "min_price", "tax_rate", "wholesale_price", "is_weighed",  "variants"};
        {
            RecordRules rules("Invalid catalogue product");
            od::object object;
            if (!asObject(element, object)) rules.failRecord(QStringLiteral("not a JSON object"));
            arena_.clear();
            variants_.clear();
            Fields<13> f{keys};
            Raw variantsValue;
            const std::vector<std::string_view>& detailKeys = catalog_rules::productDetailKeys();
            if (anyDetail_ || details_.size() != detailKeys.size()) details_.assign(detailKeys.size(), Raw{});
            anyDetail_ = false;
            for (auto field : object) {
                std::string_view key;
                if (field.unescaped_key().get(key)) malformed();
                if (key == "variants") {
                    od::value value;
                    if (field.value().get(value)) malformed();
                    variantsValue = readVariants(value);
                    continue;
                }
                bool known = false;
                for (std::size_t i = 0; i < 12 && !known; ++i) {
                    if (keys[i] == key) {
                        od::value value;
                        if (field.value().get(value)) malformed();
                        f.values[i] = readRaw(value, arena_);
                        known = true;
                    }
                }
                for (std::size_t i = 0; i < detailKeys.size() && !known; ++i) {
                    if (detailKeys[i] == key) {
                        od::value value;
                        if (field.value().get(value)) malformed();
                        details_[i] = readRaw(value, arena_);
                        anyDetail_ = true;
                        known = true;
                    }
                }
            }

            db::ProductRow row;
            row.id = rules.id(f[0], "id");
            rules.identify(RecordRules("Invalid catalogue product %1", row.id));
            rules.withinBounds(keys, f.values);
            rules.bounded(variantsValue, "variants");
            row.name = names(f[1], arena_);
            row.sku = rules.text(f[2], "sku");
            row.barcode = rules.optionalText(f[3], "barcode");
            row.description = mapOrNone(f[4]);
            row.categoryId = rules.optionalInteger(f[5], "category_id");
            row.image = rules.optionalText(f[6], "image");
            row.price = rules.price(f[7], "price");
            row.minPrice = rules.price(f[8], "min_price");
            row.wholesalePrice = rules.optionalPrice(f[10], "wholesale_price");
            row.taxRate = taxRate(f[9]);
            row.isWeighed = weighed(f[11]);
            if (anyDetail_) row.details = details(detailKeys);
            if (!variantsValue.missingOrNull() && variantsValue.kind != Raw::Kind::Array) {
                rules.fail("variants", "must be a list");
            }
            // Every variant is checked before the product is written, as the payload reads them.
            rows_.clear();
            for (const auto& v : variants_) rows_.push_back(variantRow(v, row.id));
            // One record per id in a reply: a second one would replace the first without a word.
            if (!productIds_.insert(row.id)) rules.fail("id", "is given twice");
            for (const auto& v : rows_) {
                if (!variantIds_.insert(v.id)) variantRules(v.id, row.id).fail("id", "is given twice");
            }
            writer_.product(row);
            for (const auto& v : rows_) writer_.variant(row.id, v);
        }
    }

    // The import's rules for a customer (PosDatabase's): InvalidDataError naming the customer by its
    // position, in the JSON kit's words.
    void customer(od::document& element, std::size_t index) {
        static const std::array<std::string_view, 7> keys = {"id",      "name", "phone",  "email",
                                                             "address", "city", "balance"};
        {
            const RecordRules rules("customer %1 of the import", static_cast<std::int64_t>(index));
            try {
                const Fields<7> f = fieldsOf(element, rules, keys);
                db::CustomerRow row;
                row.id = rules.id(f[0], "id");
                rules.withinBounds(keys, f.values);
                // Negative ids belong to customers created at this till; a server id never takes one.
                if (row.id < 0) rules.fail("id", "is negative");
                row.name = rules.text(f[1], "name");
                row.phone = rules.optionalText(f[2], "phone");
                row.email = rules.optionalText(f[3], "email");
                row.address = rules.optionalText(f[4], "address");
                row.city = rules.optionalText(f[5], "city");
                row.balance = rules.number(f[6], "balance");
                writer_.customer(row);
            } catch (const Exception& e) {
                throw db::InvalidDataError(e.message().toStdString());
            }
        }
    }

    void settings(od::object object) {
        const RecordRules rules("Invalid catalogue setting");
        for (auto field : object) {
            std::string_view key;
            if (field.unescaped_key().get(key)) malformed();
            if (key.size() > CatalogPullReader::kMaxFieldBytes)
                rules.failRecord(QStringLiteral("a key is too long"));
            od::value value;
            if (field.value().get(value)) malformed();
            arena_.clear();
            const Raw raw = readRaw(value, arena_);
            rules.bounded(raw, key);
            writer_.setting(key, db::JsonMapConverter::toSql(Json{{"v", raw.toJson()}}));
        }
    }

private:
    // The product's details as catalog_rules::productDetails keeps them, from the values read under
    // their keys: lists and maps are never of a detail's kind.
    std::optional<std::string_view> details(const std::vector<std::string_view>& keys) {
        Json given = Json::object();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Raw& v = details_[i];
            if (v.missingOrNull() || v.kind == Raw::Kind::Object || v.kind == Raw::Kind::Array) continue;
            given[std::string(keys[i])] = v.toJson();
        }
        const std::optional<Json> kept = catalog_rules::productDetails(given);
        if (!kept) return std::nullopt;
        return arena_.keep(db::JsonMapConverter::toSql(*kept));
    }

    struct RawVariant {
        bool isObject = false;
        std::array<Raw, 8> values{};
    };

    Raw readVariants(od::value value) {
        od::json_type type;
        if (value.type().get(type)) malformed();
        if (type != od::json_type::array) return readRaw(value, arena_);
        od::array list;
        if (value.get_array().get(list)) malformed();
        for (auto item : list) {
            od::value element;
            if (item.get(element)) malformed();
            RawVariant& v = variants_.emplace_back();
            od::object object;
            v.isObject = asObject(element, object);
            if (!v.isObject) continue;
            Fields<8> f{kVariantKeys};
            f.read(object, arena_);
            v.values = f.values;
        }
        Raw list_;
        list_.kind = Raw::Kind::Array;
        return list_;
    }

    static RecordRules variantRules(std::int64_t id, std::int64_t productId) {
        return RecordRules("Invalid catalogue variant %1 of product %2", id, productId);
    }

    db::VariantRow variantRow(const RawVariant& v, std::int64_t productId) const {
        RecordRules rules("Invalid catalogue variant of product %1", productId);
        if (!v.isObject) rules.failRecord(QStringLiteral("not a JSON object"));
        const auto& f = v.values;
        db::VariantRow row;
        row.id = rules.id(f[0], "id");
        rules.identify(variantRules(row.id, productId));
        rules.withinBounds(kVariantKeys, f);
        row.sku = rules.text(f[1], "sku");
        row.barcode = rules.optionalText(f[2], "barcode");
        row.price = rules.price(f[3], "price");
        row.minPrice = rules.price(f[4], "min_price");
        row.wholesalePrice = rules.optionalPrice(f[5], "wholesale_price");
        row.stockQuantity = rules.number(f[6], "stock_quantity", 0);
        row.attributes = mapOrNone(f[7]);
        return row;
    }

    static constexpr std::array<std::string_view, 8> kVariantKeys = {
        "id", "sku", "barcode", "price", "min_price", "wholesale_price", "stock_quantity", "attributes"};

    CatalogRowPipe& writer_;
    Arena arena_;
    std::vector<RawVariant> variants_;
    std::vector<Raw> details_;  // by catalog_rules::productDetailKeys()
    bool anyDetail_ = false;    // whether a product read since they were last cleared held one
    std::vector<db::VariantRow> rows_;
    IdSet productIds_, variantIds_;
};

// The reply's bytes, read from the source in pieces into one window. The value being kept (a
// record, read whole before it is parsed) stays in the window; what was read before it is dropped
// when more comes in, so the window holds about one piece and one record at a time, whatever the
// size of the reply. kPadding bytes always follow the end of the window: the parser reads ahead.
class Input {
public:
    explicit Input(const CatalogPullReader::Source& source)
        : source_(source), buffer_(kPiece + CatalogPullReader::kPadding) {}

    // The byte at the cursor, -1 at the end of the reply.
    int peek() {
        if (pos_ == end_ && !more()) return -1;
        return static_cast<unsigned char>(buffer_[pos_]);
    }
    int get() {
        const int c = peek();
        if (c >= 0) ++pos_;
        return c;
    }
    void expect(char c) {
        if (get() != c) malformed();
    }
    void skipBlanks() {
        for (int c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peek()) ++pos_;
    }
    // The next value's text, read whole; valid (with kPadding bytes after it) until the next read.
    std::string_view value() {
        keeping_ = true;
        mark_ = pos_;
        scan();
        keeping_ = false;
        return {buffer_.data() + mark_, pos_ - mark_};
    }
    void skipValue() { scan(); }
    // A key: the text of a JSON string, its escapes read.
    std::string key() {
        const std::string_view text = value();
        if (text.size() < 2 || text.front() != '"') malformed();
        if (text.find('\\') == std::string_view::npos) return std::string(text.substr(1, text.size() - 2));
        const Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
        if (!parsed.is_string()) malformed();
        return parsed.get<std::string>();
    }
    // Bytes of the reply read so far.
    std::uint64_t consumed() const { return dropped_ + pos_; }

private:
    static constexpr std::size_t kPiece = 1 << 20;

    // Reads the next piece after what the window holds; false at the end of the reply.
    bool more() {
        const std::size_t keep = keeping_ ? mark_ : pos_;
        if (keep > 0) {
            std::memmove(buffer_.data(), buffer_.data() + keep, end_ - keep);
            dropped_ += keep;
            end_ -= keep;
            pos_ -= keep;
            if (keeping_) mark_ = 0;
        }
        if (buffer_.size() - CatalogPullReader::kPadding - end_ < kPiece)
            buffer_.resize(end_ + kPiece + CatalogPullReader::kPadding);
        const std::size_t n =
            source_(buffer_.data() + end_, buffer_.size() - CatalogPullReader::kPadding - end_);
        end_ += n;
        return n > 0;
    }

    // Moves the cursor past one value: a text, a list or a map (brackets matched, texts skipped
    // whole), or a number or word. The parser judges the records' values; this only finds their
    // ends, and refuses what cannot be JSON.
    void scan() {
        const int first = peek();
        if (first < 0) malformed();
        if (first != '"' && first != '{' && first != '[') {
            std::size_t n = 0;
            for (int c = peek(); (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '+' ||
                                 c == '.' || c == 'E';
                 c = peek()) {
                ++pos_;
                ++n;
            }
            if (n == 0) malformed();
            return;
        }
        open_.clear();
        bool inText = false;
        bool escaped = false;
        for (;;) {
            if (pos_ == end_ && !more()) malformed();
            const char* p = buffer_.data() + pos_;
            const char* const e = buffer_.data() + end_;
            while (p < e) {
                const char c = *p++;
                if (inText) {
                    if (escaped) {
                        escaped = false;
                    } else if (c == '\\') {
                        escaped = true;
                    } else if (c == '"') {
                        inText = false;
                        if (open_.empty()) {
                            pos_ = static_cast<std::size_t>(p - buffer_.data());
                            return;
                        }
                    } else if (static_cast<unsigned char>(c) < 0x20) {
                        malformed();
                    }
                    continue;
                }
                switch (c) {
                    case '"':
                        inText = true;
                        break;
                    case '{':
                    case '[':
                        open_.push_back(c);
                        break;
                    case '}':
                    case ']':
                        if (open_.empty() || open_.back() != (c == '}' ? '{' : '[')) malformed();
                        open_.pop_back();
                        if (open_.empty()) {
                            pos_ = static_cast<std::size_t>(p - buffer_.data());
                            return;
                        }
                        break;
                    default:
                        break;
                }
            }
            pos_ = end_;
        }
    }

    const CatalogPullReader::Source& source_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, end_ = 0, mark_ = 0;
    bool keeping_ = false;
    std::uint64_t dropped_ = 0;
    std::vector<char> open_;
};

// The kind of the value that begins with this byte, as the parser names it.
od::json_type kindOf(int c) {
    switch (c) {
        case '{':
            return od::json_type::object;
        case '[':
            return od::json_type::array;
        case '"':
            return od::json_type::string;
        case 't':
        case 'f':
            return od::json_type::boolean;
        case 'n':
            return od::json_type::null;
        default:
            return od::json_type::number;
    }
}

// The lists of "data" as they came: whether each came and the kind of its value.
struct DataOutline {
    struct Entry {
        bool present = false;
        od::json_type type{};
    };
    Entry categories, products, customers, settings;

    Entry* entry(std::string_view key) {
        if (key == "categories") return &categories;
        if (key == "products") return &products;
        if (key == "customers") return &customers;
        if (key == "settings") return &settings;
        return nullptr;
    }
};

// The envelope's "success" and "message" as the rules read them (a list or a map kept only as its
// kind), and what "data" was.
struct Outline {
    std::optional<Json> success, message;
    bool hasData = false;
    bool dataIsObject = false;
    DataOutline data;
};

// A small value of the envelope: a scalar as sent, a list or a map by its kind alone.
Json envelopeValue(std::string_view text) {
    if (text.front() == '{') return Json::object();
    if (text.front() == '[') return Json::array();
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) malformed();
    return parsed;
}

// The envelope, by the one reader of it: "success" must be the boolean true, else the reply's
// "message" (a text) is the failure, or "Sync failed".
void checkEnvelope(const Outline& out) {
    Json envelope = Json::object();
    if (out.success) envelope["success"] = *out.success;
    if (out.message) envelope["message"] = *out.message;
    if (!ServerEnvelope::isSuccess(envelope)) {
        throw ServerFailure(ServerEnvelope::messageOr(envelope, QStringLiteral("Sync failed")));
    }
}

// "data" and its lists, checked as CatalogPayload checks them, before any record.
void checkData(const Outline& out) {
    const RecordRules rules("Invalid catalogue: \"data\"");
    if (!out.hasData || !out.dataIsObject) rules.failRecord(QStringLiteral("not a JSON object"));
    const DataOutline& d = out.data;
    auto isNull = [](const DataOutline::Entry& e) { return !e.present || e.type == od::json_type::null; };
    if (isNull(d.categories)) rules.fail("categories", "must be a list");
    if (isNull(d.products)) rules.fail("products", "must be a list");
    if (d.categories.type != od::json_type::array) rules.fail("categories", "must be a list");
    if (d.products.type != od::json_type::array) rules.fail("products", "must be a list");
    if (!isNull(d.customers) && d.customers.type != od::json_type::array)
        rules.fail("customers", "must be a list");
    if (isNull(d.settings)) rules.fail("settings", "is missing");
    if (d.settings.type != od::json_type::object) rules.fail("settings", "must be an object");
}

// One pass over the reply as it comes: each record is read whole, parsed and written at once. The
// errors are kept and judged at the end in the order the document reader checks (a body that is
// not JSON at once; then the envelope, "data" and its lists, the settings, and the records in the
// order of their lists: categories, products, customers), so that the same reply fails with the
// same words whatever order its keys come in. Nothing is committed unless every check passes.
class StreamReader {
public:
    StreamReader(const CatalogPullReader::Source& source, db::SqliteConnection& connection,
                 CatalogWriter::Mode mode, const CatalogPullReader::Progress& progress,
                 const db::KnownIds* known, db::SqliteConnection* variants)
        : in_(source),
          writer_(connection, mode, known, variants),
          pipe_(writer_),
          reader_(pipe_),
          progress_(progress) {}

    CatalogPullReader::Result read() {
        try {
            readBody();
        } catch (...) {
            // Writing failed on a record read before this failure: that one is told.
            if (const auto error = pipe_.drain()) std::rethrow_exception(error);
            throw;
        }
        pipe_.finish();

        checkEnvelope(out_);
        checkData(out_);
        if (settingsError_) std::rethrow_exception(settingsError_);
        if (recordError_) std::rethrow_exception(recordError_);
        writer_.commit();
        return {writer_.counts(), writer_.tables()};
    }

private:
    enum Rank : int { Categories = 0, Products = 1, Customers = 2, None = 3 };

    void readBody() {
        in_.skipBlanks();
        in_.expect('{');
        in_.skipBlanks();
        if (in_.peek() == '}') {
            in_.get();
        } else {
            for (;;) {
                in_.skipBlanks();
                const std::string key = in_.key();
                in_.skipBlanks();
                in_.expect(':');
                in_.skipBlanks();
                if (key == "success" || key == "message") {
                    (key == "success" ? out_.success : out_.message) = envelopeValue(in_.value());
                } else if (key == "data") {
                    // Given twice, the first one's records would already be written: refused.
                    if (out_.hasData) malformed();
                    out_.hasData = true;
                    out_.dataIsObject = in_.peek() == '{';
                    if (out_.dataIsObject) {
                        data();
                    } else {
                        in_.skipValue();
                    }
                } else {
                    in_.skipValue();
                }
                in_.skipBlanks();
                const int c = in_.get();
                if (c == '}') break;
                if (c != ',') malformed();
            }
        }
        in_.skipBlanks();
        if (in_.peek() >= 0) malformed();  // nothing but blanks after the object
    }

    void data() {
        in_.expect('{');
        in_.skipBlanks();
        if (in_.peek() == '}') {
            in_.get();
            return;
        }
        for (;;) {
            in_.skipBlanks();
            const std::string key = in_.key();
            in_.skipBlanks();
            in_.expect(':');
            in_.skipBlanks();
            DataOutline::Entry* entry = out_.data.entry(key);
            if (entry) {
                // A list given twice: its first records would already be written. Refused.
                if (entry->present) malformed();
                entry->present = true;
                entry->type = kindOf(in_.peek());
            }
            const bool list = entry && entry->type == od::json_type::array;
            if (entry == &out_.data.categories && list) {
                records(Categories);
            } else if (entry == &out_.data.products && list) {
                records(Products);
            } else if (entry == &out_.data.customers && list) {
                records(Customers);
            } else if (entry == &out_.data.settings && entry->type == od::json_type::object) {
                settings(in_.value());
            } else {
                in_.skipValue();
            }
            in_.skipBlanks();
            const int c = in_.get();
            if (c == '}') return;
            if (c != ',') malformed();
        }
    }

    void settings(std::string_view text) {
        od::document doc;
        if (parser_.iterate(text.data(), text.size(), text.size() + CatalogPullReader::kPadding).get(doc))
            malformed();
        od::object map;
        if (doc.get_object().get(map)) malformed();
        try {
            reader_.settings(map);
        } catch (const Exception&) {
            if (!settingsError_) settingsError_ = std::current_exception();
        }
    }

    // The elements of one list. A record that breaks the rules ends its list's reading, and that of
    // the lists checked after it; the rest is only walked through.
    void records(Rank rank) {
        in_.expect('[');
        in_.skipBlanks();
        if (in_.peek() == ']') {
            in_.get();
            return;
        }
        for (std::size_t index = 0;; ++index) {
            in_.skipBlanks();
            if (rank < errorRank_) {
                record(rank, in_.value(), index);
            } else {
                in_.skipValue();
            }
            in_.skipBlanks();
            const int c = in_.get();
            if (c == ']') return;
            if (c != ',') malformed();
        }
    }

    void record(Rank rank, std::string_view text, std::size_t index) {
        od::document doc;
        if (parser_.iterate(text.data(), text.size(), text.size() + CatalogPullReader::kPadding).get(doc))
            malformed();
        try {
            switch (rank) {
                case Categories:
                    reader_.category(doc);
                    break;
                case Products:
                    reader_.product(doc);
                    if (++products_ % kProgressEvery == 0 && progress_) progress_(in_.consumed(), products_);
                    break;
                case Customers:
                    reader_.customer(doc, index);
                    break;
                case None:
                    break;
            }
        } catch (const Exception&) {
            recordError_ = std::current_exception();
            errorRank_ = rank;
        } catch (const db::InvalidDataError&) {
            recordError_ = std::current_exception();
            errorRank_ = rank;
        }
        if (pipe_.failed()) pipe_.finish();  // the rest of the reply would be read for nothing
    }

    static constexpr std::int64_t kProgressEvery = 10'000;

    Input in_;
    od::parser parser_;
    CatalogWriter writer_;
    CatalogRowPipe pipe_;  // between the two: ends before the writer
    DataReader reader_;
    const CatalogPullReader::Progress& progress_;
    Outline out_;
    int errorRank_ = None;
    std::exception_ptr recordError_, settingsError_;
    std::int64_t products_ = 0;
};

}  // namespace

CatalogPullReader::Result CatalogPullReader::import(const Source& source, db::SqliteConnection& connection,
                                                    CatalogWriter::Mode mode, const Progress& progress,
                                                    const db::KnownIds* known,
                                                    db::SqliteConnection* variants) {
    try {
        return StreamReader(source, connection, mode, progress, known, variants).read();
    } catch (const MalformedBody&) {
        throw ServerFailure(QStringLiteral("Invalid response format"));
    } catch (const simdjson::simdjson_error&) {
        throw ServerFailure(QStringLiteral("Invalid response format"));
    }
}

CatalogPullReader::Result CatalogPullReader::import(std::string_view body, db::SqliteConnection& connection,
                                                    CatalogWriter::Mode mode) {
    const Source source = [body](char* into, std::size_t room) mutable {
        const std::size_t n = std::min(room, body.size());
        std::memcpy(into, body.data(), n);
        body.remove_prefix(n);
        return n;
    };
    return import(source, connection, mode);
}

}  // namespace kv
