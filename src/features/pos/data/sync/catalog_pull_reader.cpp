/*
 * Imports a sync reply into the database in one forward pass with simdjson's on-demand parser,
 * without building a tree of the whole body. The import first walks the body to its end, then
 * checks the envelope, then streams the sections of "data" through a reader that hands rows to a
 * CatalogWriter. A record's fields are first captured as Raw values, then judged in a fixed order,
 * and only then written. Text stays as views into the body, the parser's buffer or an arena
 * cleared between records, so those must outlive the row being built. The commit comes last, once
 * the required sections have been seen.
 */
#include "features/pos/data/sync/catalog_pull_reader.h"

#include <simdjson.h>

#include <QString>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "core/database/json_map_converter.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "features/pos/data/local/database/pos_database.h"
#include "features/pos/data/repositories/catalog/catalog_rules.h"

namespace kv {
namespace {

namespace od = simdjson::ondemand;
using db::CatalogWriter;

// simdjson may read past the end of the text by up to SIMDJSON_PADDING bytes. A caller that leaves
// kPadding bytes after the body thus passes a capacity large enough for import() to parse it in
// place. If a library upgrade needs more room, the build stops here.
static_assert(CatalogPullReader::kPadding >= simdjson::SIMDJSON_PADDING);

// A body that is not JSON at all, or breaks off: the same answer as a body that is not an object.
struct MalformedBody {};

// Throws the private marker that import() turns into the "Invalid response format" failure. In the
// code below, simdjson's get() returns an error code that is non-zero on failure, so "if
// (x.get(y)) malformed()" reads as "if this could not be read, give up".
[[noreturn]] void malformed() {
    throw MalformedBody{};
}

// Texts made while reading one record (names that had to be rewritten), kept until it is written.
class Arena {
public:
    // The returned view points into the stored string and is valid until clear().
    std::string_view keep(std::string text) {
        texts_.push_back(std::move(text));
        return texts_.back();
    }
    void clear() { texts_.clear(); }

private:
    // A deque, because push_back leaves its existing elements where they are. In a vector, growing
    // would move the strings, and views of short ones, whose characters sit inside the string
    // object itself, would dangle.
    std::deque<std::string> texts_;
};

// One JSON value of a record, read as it comes and judged later, in the order the rules read the
// keys (so that an error names the same key, and the record's id, whatever order the keys come in).
struct Raw {
    // Missing is the starting kind, so a key that never turns up in the object can be told from
    // one given as null. Int and UInt are separate because simdjson reports integers too large for
    // a signed 64-bit value as unsigned.
    enum class Kind : std::uint8_t { Missing, Null, Bool, Int, UInt, Double, String, Object, Array };
    Kind kind = Kind::Missing;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double real = 0;
    // String: the text; Object, Array: the value's compact JSON text, as the JSON library writes it.
    std::string_view text;

    bool missingOrNull() const { return kind == Kind::Missing || kind == Kind::Null; }
    bool isInteger() const { return kind == Kind::Int || kind == Kind::UInt; }
    bool isNumber() const { return isInteger() || kind == Kind::Double; }
    std::int64_t asInt64() const {
        return kind == Kind::UInt ? static_cast<std::int64_t>(unsignedInteger) : integer;
    }
    double asDouble() const {
        switch (kind) {
            case Kind::Int:
                return static_cast<double>(integer);
            case Kind::UInt:
                return static_cast<double>(unsignedInteger);
            // Kinds that are not numbers also land here and give 0, so callers test isNumber()
            // first.
            default:
                return real;
        }
    }

    // The value as the JSON library holds it (for the rare values the fast paths leave to the rules).
    Json toJson() const {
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
                // Parses the text a second time. This needs a Raw filled by readRaw(), whose text
                // is valid JSON; the bare Array marker that readVariants() returns has no text and
                // must not come here.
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
    // Expects i on an opening quote and leaves it just past the closing one. On failure i is left
    // wherever the scan stopped, which does no harm because the caller returns at once.
    auto plainString = [&](std::string_view* out) {
        if (i >= s.size() || s[i] != '"') return false;
        const std::size_t start = ++i;
        while (i < s.size()) {
            // Unsigned, so that the bytes of a letter like "é", which are 0x80 and above, are not
            // taken as negative and rejected by the test for control characters below 0x20.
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
        // The JSON library keeps a single entry for a repeated key, so text that repeats one would
        // differ from what it writes.
        for (std::size_t k = 0; k < keyCount; ++k) {
            if (keys[k] == key) return false;
        }
        // The table holds 16 keys; a 17th sends the map down the slower path instead of
        // overrunning the array.
        if (keyCount == std::size(keys)) return false;
        keys[keyCount++] = key;
        if (i >= s.size() || s[i] != ':') return false;
        ++i;
        if (!plainString(nullptr)) return false;
        if (i >= s.size()) return false;
        // The first closing brace after a value must also be the last character. Nested values
        // cannot get this far, because plainString() accepts nothing but a quoted text.
        if (s[i] == '}') return i + 1 == s.size();
        if (s[i] != ',') return false;
        ++i;
    }
}

// The compact text of an object or array given as raw JSON text.
std::string_view compact(std::string_view rawText, Arena& arena) {
    // On this path the view points into the body itself; on the other it points into the arena and
    // lasts until the next clear().
    if (isCompactPlainMap(rawText)) return rawText;
    // The last argument turns exceptions off: a syntax error gives a discarded value, which is
    // reported as a malformed body like other parse failures.
    Json parsed = Json::parse(rawText.begin(), rawText.end(), nullptr, false);
    if (parsed.is_discarded()) malformed();
    return arena.keep(db::JsonMapConverter::toSql(parsed));
}

// Consumes the value on the spot, since the on-demand parser moves forward through the text and
// the field cannot be left for later. The result can then be looked at in whatever order and as
// often as the rules need.
Raw readRaw(od::value value, Arena& arena) {
    Raw raw;
    od::json_type type;
    // type() goes by the first character alone, so it does not prove the value is well formed.
    // That is why each branch below still checks the result of its own read.
    if (value.type().get(type)) malformed();
    switch (type) {
        case od::json_type::string:
            raw.kind = Raw::Kind::String;
            if (value.get_string().get(raw.text)) malformed();
            break;
        case od::json_type::boolean:
            raw.kind = Raw::Kind::Bool;
            if (value.get_bool().get(raw.boolean)) malformed();
            break;
        case od::json_type::null: {
            bool isNull = false;
            // A token that merely starts with "n" is also typed as null, so the full word is
            // checked here.
            if (value.is_null().get(isNull) || !isNull) malformed();
            raw.kind = Raw::Kind::Null;
            break;
        }
        case od::json_type::number: {
            od::number_type numberType{};
            // Stays true only if both finding the number's type and reading it succeed; otherwise
            // the token is parsed again below.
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
                // Overwrites the kind, which the switch above may already have set to Int or UInt
                // before its read failed.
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
            raw.text = compact(text, arena);
            break;
        }
        case od::json_type::array: {
            raw.kind = Raw::Kind::Array;
            od::array array;
            std::string_view text;
            if (value.get_array().get(array) || array.raw_json().get(text)) malformed();
            raw.text = compact(text, arena);
            break;
        }
    }
    return raw;
}

// The errors of the catalogue's records, in the words CatalogPayload uses.
class RecordRules {
public:
    explicit RecordRules(QString what) : what_(std::move(what)) {}
    // Call this once the id has been read. Before it, a product's error starts "Invalid product in
    // the catalogue"; after identify(42) it starts "Invalid product 42 in the catalogue".
    void identify(std::int64_t id) { what_ += QLatin1Char(' ') + QString::number(id); }

    std::int64_t requiredInteger(const Raw& v, const char* key) const {
        if (!v.isInteger()) failKey(key, "an integer");
        return v.asInt64();
    }
    std::optional<std::int64_t> optionalInteger(const Raw& v, const char* key) const {
        if (v.missingOrNull()) return std::nullopt;
        if (!v.isInteger()) failKey(key, "an integer or null");
        return v.asInt64();
    }
    std::string_view requiredText(const Raw& v, const char* key) const {
        if (v.kind != Raw::Kind::String) failKey(key, "a text");
        return v.text;
    }
    std::optional<std::string_view> optionalText(const Raw& v, const char* key) const {
        if (v.missingOrNull()) return std::nullopt;
        if (v.kind != Raw::Kind::String) failKey(key, "a text or null");
        return v.text;
    }
    std::optional<double> optionalNumber(const Raw& v, const char* key) const {
        if (v.missingOrNull()) return std::nullopt;
        if (!v.isNumber()) failKey(key, "a number");
        return v.asDouble();
    }
    // Missing and null both give whenAbsent, while a value of another kind still throws: for a
    // price, null becomes 0 but the text "5" is an error.
    double number(const Raw& v, const char* key, double whenAbsent) const {
        return optionalNumber(v, key).value_or(whenAbsent);
    }
    [[noreturn]] void failKey(const char* key, const char* expected) const {
        fail(QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
    }
    [[noreturn]] void fail(const QString& why) const {
        throw Exception(QStringLiteral("Invalid %1 in the catalogue: %2").arg(what_, why));
    }

private:
    QString what_;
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

// Values other than an object are treated as absent, not as errors.
std::optional<std::string_view> mapOrNone(const Raw& v) {
    if (v.kind == Raw::Kind::Object) return v.text;
    return std::nullopt;
}

// Booleans, missing and null are settled here without building a Json value; numbers, texts and
// the rest are left to the shared rule.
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
    // A reference, so the key table must outlive this object; the callers use static arrays. A
    // key's position in the table is the index the callers use with operator[], so reordering a
    // table means changing those indexes too.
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
bool asObject(od::value element, od::object& object) {
    od::json_type type;
    if (element.type().get(type)) malformed();
    if (type != od::json_type::object) return false;
    if (element.get_object().get(object)) malformed();
    return true;
}

// Reads the sections of "data", one method for each. The arena and the vectors are members so that
// they are reused from record to record; each method clears what it uses before reading a record,
// by which time the previous one has gone to the writer.
class DataReader {
public:
    DataReader(CatalogWriter& writer) : writer_(writer) {}

    void categories(od::array list) {
        static const std::array<std::string_view, 4> keys = {"id", "parent_id", "name", "image"};
        for (auto item : list) {
            od::value element;
            if (item.get(element)) malformed();
            RecordRules rules(QStringLiteral("category"));
            od::object object;
            if (!asObject(element, object)) rules.fail(QStringLiteral("is not a JSON object"));
            arena_.clear();
            Fields<4> f{keys};
            f.read(object, arena_);
            db::CategoryRow row;
            // The id is checked first, whatever its place in the JSON, so that errors in the later
            // fields can name the record.
            row.id = rules.requiredInteger(f[0], "id");
            rules.identify(row.id);
            row.parentId = rules.optionalInteger(f[1], "parent_id");
            row.name = names(f[2], arena_);
            row.image = rules.optionalText(f[3], "image");
            writer_.category(row);
        }
    }

    void products(od::array list) {
        static const std::array<std::string_view, 13> keys = {
            "id",    "name",      "sku",      "barcode",         "description", "category_id", "image",
            "price", "min_price", "tax_rate", "wholesale_price", "is_weighed",  "variants"};
        for (auto item : list) {
            od::value element;
            if (item.get(element)) malformed();
            RecordRules rules(QStringLiteral("product"));
            od::object object;
            if (!asObject(element, object)) rules.fail(QStringLiteral("is not a JSON object"));
            arena_.clear();
            variants_.clear();
            Fields<13> f{keys};
            // Holds only the kind of "variants"; the variants themselves are gathered in
            // variants_. It stays Missing when the key is absent, which means a product without
            // variants.
            Raw variantsValue;
            for (auto field : object) {
                std::string_view key;
                if (field.unescaped_key().get(key)) malformed();
                if (key == "variants") {
                    od::value value;
                    if (field.value().get(value)) malformed();
                    variantsValue = readVariants(value);
                    continue;
                }
                // Stops at 12 to leave out keys[12], "variants", which the branch above has
                // already taken. f[12] therefore stays Missing and is not consulted.
                for (std::size_t i = 0; i < 12; ++i) {
                    if (keys[i] == key) {
                        od::value value;
                        if (field.value().get(value)) malformed();
                        f.values[i] = readRaw(value, arena_);
                        break;
                    }
                }
            }

            db::ProductRow row;
            row.id = rules.requiredInteger(f[0], "id");
            rules.identify(row.id);
            row.name = names(f[1], arena_);
            row.sku = rules.requiredText(f[2], "sku");
            row.barcode = rules.optionalText(f[3], "barcode");
            row.description = mapOrNone(f[4]);
            row.categoryId = rules.optionalInteger(f[5], "category_id");
            row.image = rules.optionalText(f[6], "image");
            row.price = rules.number(f[7], "price", 0);
            row.minPrice = rules.number(f[8], "min_price", 0);
            row.wholesalePrice = rules.optionalNumber(f[10], "wholesale_price");
            row.taxRate = taxRate(f[9]);
            row.isWeighed = weighed(f[11]);
            // Checked after the product's own fields, so a bad "sku" is reported before a bad
            // "variants".
            if (!variantsValue.missingOrNull() && variantsValue.kind != Raw::Kind::Array) {
                rules.failKey("variants", "a list");
            }
            // Every variant is checked before the product is written, as the payload reads them.
            rows_.clear();
            // variantRow() throws on a bad variant, and at this point nothing of this product has
            // reached the writer. Earlier records already have, but they are not yet committed.
            for (const auto& v : variants_) rows_.push_back(variantRow(v, row.id));
            writer_.product(row);
            for (const auto& v : rows_) writer_.variant(row.id, v);
        }
    }

    void customers(od::array list) {
        static const std::array<std::string_view, 7> keys = {"id",      "name", "phone",  "email",
                                                             "address", "city", "balance"};
        // Position in the list, counted from 0. Customer errors name this position instead of the
        // id, so a record whose id cannot be read can still be located.
        std::size_t index = 0;
        for (auto item : list) {
            od::value element;
            if (item.get(element)) malformed();
            od::object object;
            if (!asObject(element, object)) badCustomer(index, "not a JSON object");
            arena_.clear();
            Fields<7> f{keys};
            f.read(object, arena_);
            db::CustomerRow row;
            if (!f[0].isInteger()) badCustomer(index, "\"id\" is missing or not an integer");
            row.id = f[0].asInt64();
            // Negative ids belong to customers created at this till; a server id never takes one.
            if (row.id < 0) badCustomer(index, "\"id\" is negative");
            if (f[1].kind != Raw::Kind::String) badCustomer(index, "\"name\" is missing or not text");
            row.name = f[1].text;
            row.phone = customerText(f[2], "phone", index);
            row.email = customerText(f[3], "email", index);
            row.address = customerText(f[4], "address", index);
            row.city = customerText(f[5], "city", index);
            // Unlike product prices, a balance has no default: missing or null is an error, not 0.
            if (!f[6].isNumber()) badCustomer(index, "\"balance\" is missing, null or not a number");
            row.balance = f[6].asDouble();
            writer_.customer(row);
            ++index;
        }
    }

    void settings(od::object object) {
        for (auto field : object) {
            std::string_view key;
            if (field.unescaped_key().get(key)) malformed();
            od::value value;
            if (field.value().get(value)) malformed();
            arena_.clear();
            const Raw raw = readRaw(value, arena_);
            // Wraps the value in an object under "v", so that settings of different kinds are
            // stored in one shape: 5 becomes {"v":5}, and null becomes {"v":null}.
            writer_.setting(key, db::JsonMapConverter::toSql(Json{{"v", raw.toJson()}}));
        }
    }

private:
    // A list element as captured, before it is judged. An element that is not an object is kept
    // with isObject false, because the product's id, which the error needs, may come later in the
    // JSON than its variants. The values follow the order of the key table in readVariants().
    struct RawVariant {
        bool isObject = false;
        std::array<Raw, 8> values{};
    };

    // Fills variants_ and returns a Raw that tells the caller what kind of value it was. A value
    // that is not a list is read normally, so the caller can accept null and reject the rest.
    Raw readVariants(od::value value) {
        od::json_type type;
        if (value.type().get(type)) malformed();
        if (type != od::json_type::array) return readRaw(value, arena_);
        static const std::array<std::string_view, 8> keys = {
            "id", "sku", "barcode", "price", "min_price", "wholesale_price", "stock_quantity", "attributes"};
        od::array list;
        if (value.get_array().get(list)) malformed();
        for (auto item : list) {
            od::value element;
            if (item.get(element)) malformed();
            RawVariant& v = variants_.emplace_back();
            od::object object;
            v.isObject = asObject(element, object);
            if (!v.isObject) continue;
            Fields<8> f{keys};
            f.read(object, arena_);
            v.values = f.values;
        }
        Raw list_;
        // Marks the value as a list without giving it text; the caller looks only at the kind.
        list_.kind = Raw::Kind::Array;
        return list_;
    }

    // Judges one captured variant. The index into the values is the position in the key table of
    // readVariants(), so f[6] is "stock_quantity". Missing or null prices and stock become 0,
    // while a missing wholesale price stays absent.
    db::VariantRow variantRow(const RawVariant& v, std::int64_t productId) const {
        RecordRules rules(QStringLiteral("variant of product %1").arg(productId));
        if (!v.isObject) rules.fail(QStringLiteral("is not a JSON object"));
        const auto& f = v.values;
        db::VariantRow row;
        row.id = rules.requiredInteger(f[0], "id");
        rules.identify(row.id);
        row.sku = rules.requiredText(f[1], "sku");
        row.barcode = rules.optionalText(f[2], "barcode");
        row.price = rules.number(f[3], "price", 0);
        row.minPrice = rules.number(f[4], "min_price", 0);
        row.wholesalePrice = rules.optionalNumber(f[5], "wholesale_price");
        row.stockQuantity = rules.number(f[6], "stock_quantity", 0);
        row.attributes = mapOrNone(f[7]);
        return row;
    }

    // Throws another type than the category and product rules do. import() does not translate it,
    // so it reaches the caller as an InvalidDataError, for example "customer 3 of the import: "id"
    // is negative" for the fourth in the list.
    [[noreturn]] static void badCustomer(std::size_t index, const std::string& problem) {
        throw db::InvalidDataError("customer " + std::to_string(index) + " of the import: " + problem);
    }

    static std::optional<std::string_view> customerText(const Raw& v, const char* key, std::size_t index) {
        if (v.missingOrNull()) return std::nullopt;
        if (v.kind != Raw::Kind::String) {
            badCustomer(index, "\"" + std::string(key) + "\" is neither text nor null");
        }
        return v.text;
    }

    CatalogWriter& writer_;
    Arena arena_;
    std::vector<RawVariant> variants_;
    std::vector<db::VariantRow> rows_;
};

[[noreturn]] void invalidCatalogue(const char* key, const char* expected) {
    throw Exception(QStringLiteral("Invalid catalogue: \"%1\" must be %2")
                        .arg(QLatin1String(key), QLatin1String(expected)));
}

// The whole body must be one JSON object and nothing after it: walked to its end before anything is
// written, so a reply that breaks off part-way is found here.
void checkWhole(od::document& doc, std::string_view body) {
    od::json_type type;
    if (doc.type().get(type) || type != od::json_type::object) malformed();
    od::object top;
    std::string_view text;
    if (doc.get_object().get(top) || top.raw_json().get(text)) malformed();
    // Offset in the body just past the object. The subtraction is valid only because the document
    // was parsed from this same buffer, so body must be the view that was given to the parser.
    const std::size_t end = static_cast<std::size_t>(text.data() - body.data()) + text.size();
    // Only JSON's four blank characters may follow: {"success":true} with a newline after it
    // passes, with an x after it does not.
    for (std::size_t i = end; i < body.size(); ++i) {
        const char c = body[i];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') malformed();
    }
    // Walking the object used up the document; rewinding lets the next step read it again from the
    // start.
    doc.rewind();
}

// The envelope: "success" must be the boolean true, else the reply's "message" (a text) is the
// failure, or "Sync failed".
void checkEnvelope(od::document& doc) {
    od::object top;
    if (doc.get_object().get(top)) malformed();
    bool success = false;
    std::optional<QString> message;
    for (auto field : top) {
        std::string_view key;
        if (field.unescaped_key().get(key)) malformed();
        // Other fields, "data" among them, are passed over here without being read.
        if (key != "success" && key != "message") continue;
        od::value value;
        od::json_type valueType;
        if (field.value().get(value) || value.type().get(valueType)) malformed();
        if (key == "success") {
            // Reset first, so that a repeated key is judged by its last value and a value that is
            // not a boolean, such as 1 or "true", counts as failure.
            success = false;
            if (valueType == od::json_type::boolean && value.get_bool().get(success)) malformed();
        } else {
            message.reset();
            std::string_view text;
            if (valueType == od::json_type::string) {
                if (value.get_string().get(text)) malformed();
                // Copied into a QString at once, because the view points into the parser's buffer.
                // The message is gathered even while success is unknown, since the two keys may
                // come in either order.
                message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            }
        }
    }
    if (!success) throw ServerFailure(message.value_or(QStringLiteral("Sync failed")));
    doc.rewind();
}

CatalogPullReader::Result readData(od::document& doc, db::SqliteConnection& connection,
                                   CatalogWriter::Mode mode) {
    od::value data;
    {
        od::object top;
        if (doc.get_object().get(top)) malformed();
        auto found = top.find_field_unordered("data");
        // A reply without "data" is told apart from unreadable JSON: it gets its own message,
        // while other errors count as a malformed body.
        if (found.error() == simdjson::NO_SUCH_FIELD) {
            throw Exception(QStringLiteral("Invalid catalogue: \"data\" is not a JSON object"));
        }
        if (found.get(data)) malformed();
    }
    od::object object;
    if (!asObject(data, object))
        throw Exception(QStringLiteral("Invalid catalogue: \"data\" is not a JSON object"));

    // Created only now, after the envelope has reported success and "data" has proved to be an
    // object, so a refused reply never gets as far as a writer.
    CatalogWriter writer(connection, mode);
    DataReader reader(writer);
    // Record which required sections were present. An empty list or object satisfies them, since
    // the flag is set by the section itself and not by its records.
    bool categories = false, products = false, settings = false;
    // Sections are handled in the order the reply gives them, so products may reach the writer
    // before categories. Unknown keys are ignored.
    for (auto field : object) {
        std::string_view key;
        if (field.unescaped_key().get(key)) malformed();
        od::value value;
        if (field.value().get(value)) malformed();
        od::json_type type;
        if (value.type().get(type)) malformed();
        if (key == "categories" || key == "products") {
            if (type != od::json_type::array)
                invalidCatalogue(key == "products" ? "products" : "categories", "a list");
            od::array list;
            if (value.get_array().get(list)) malformed();
            if (key == "categories") {
                categories = true;
                reader.categories(list);
            } else {
                products = true;
                reader.products(list);
            }
        } else if (key == "customers") {
            // Customers are optional: null is treated like a missing key, and neither is reported
            // below.
            if (type == od::json_type::null) continue;
            if (type != od::json_type::array) invalidCatalogue("customers", "a list");
            od::array list;
            if (value.get_array().get(list)) malformed();
            reader.customers(list);
        } else if (key == "settings") {
            if (type != od::json_type::object) invalidCatalogue("settings", "a JSON object");
            od::object map;
            if (value.get_object().get(map)) malformed();
            settings = true;
            reader.settings(map);
        }
    }
    // Absence can only be known once the whole object has been read, when other sections may
    // already have gone to the writer. Throwing here leaves before commit().
    if (!categories) invalidCatalogue("categories", "a list");
    if (!products) invalidCatalogue("products", "a list");
    if (!settings) invalidCatalogue("settings", "a JSON object");
    writer.commit();
    return {writer.counts(), writer.tables()};
}

}  // namespace

// capacity is the number of bytes that may be read from body.data(), not the length of the text.
// Malformed JSON becomes a ServerFailure here, whereas the exceptions for refused replies and
// broken catalogue rules pass through with their own messages.
CatalogPullReader::Result CatalogPullReader::import(std::string_view body, std::size_t capacity,
                                                    db::SqliteConnection& connection,
                                                    CatalogWriter::Mode mode) {
    const QString invalidFormat = QStringLiteral("Invalid response format");
    // Declared outside the try block so that the copy outlives the parser, the document and the
    // views taken from them.
    std::optional<simdjson::padded_string> copy;
    // With a padding of 64, a body of 1000 bytes is parsed in place if the capacity is at least
    // 1064; at 1063 it is copied into a padded buffer, and body is pointed at the copy so that
    // later offsets refer to the parsed text.
    if (capacity < body.size() + simdjson::SIMDJSON_PADDING) {
        copy.emplace(body);
        body = std::string_view(copy->data(), copy->size());
    }
    try {
        // The parser owns the buffers that the document and its unescaped texts use, so it is
        // declared first and destroyed last.
        od::parser parser;
        od::document doc;
        if (parser.iterate(body.data(), body.size(), body.size() + simdjson::SIMDJSON_PADDING).get(doc)) {
            malformed();
        }
        // The order matters: the body is known to be complete before its envelope is believed, and
        // the envelope is accepted before data is written. The first two steps rewind the document
        // for the one that follows.
        checkWhole(doc, body);
        checkEnvelope(doc);
        return readData(doc, connection, mode);
    } catch (const MalformedBody&) {
        throw ServerFailure(invalidFormat);
    } catch (const simdjson::simdjson_error&) {
        throw ServerFailure(invalidFormat);
    }
}

}  // namespace kv
