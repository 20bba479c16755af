/*
 * Reads the loosely shaped values of a unit record and answers the questions the screens ask about
 * units. The readers under units decide which JSON shapes a field accepts and hand the value on as
 * JSON, so a name may stay a text or an object of languages. The naming functions therefore test
 * the shape each time before they look up a language. The functions over whole lists take their
 * units by const reference and return fresh results.
 */
#include "features/units/domain/unit.h"

#include <QSet>

namespace kv {
namespace {

// Empty for a missing language and for a value that is not a text, so callers move on to the next
// language with a single isEmpty() test.
QString textOf(const Json& object, const char* language) {
    const auto it = object.find(language);
    if (it == object.end() || !it->is_string()) return {};
    return QString::fromStdString(it->get<std::string>());
}

}  // namespace

namespace units {

std::optional<Json> TextOrTexts::readOptional(const json::Fields& f, std::string_view key) {
    const Json& value = f.raw(key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_object() && !value.is_string()) f.fail(key, "must be a text or texts");
    return value;
}

std::optional<Json> TextsIfGiven::readOptional(const json::Fields& f, std::string_view key) {
    const Json& value = f.raw(key);
    if (!value.is_object()) return std::nullopt;
    return value;
}

std::optional<Json> NumberAsSent::readOptional(const json::Fields& f, std::string_view key) {
    // The number is read only to check it; the raw JSON is returned so that an integer is not
    // shown as a fraction.
    if (!f.optionalNumber(key)) return std::nullopt;
    return f.raw(key);
}

}  // namespace units

QString localizedName(const Unit& unit, const QString& language) {
    if (unit.name.is_string()) return QString::fromStdString(unit.name.get<std::string>());
    if (!unit.name.is_object()) return {};
    // With "fr" the order is fr, en, fr, and the repeat changes nothing. An empty text counts as
    // missing.
    for (const QString& lang : {language, QStringLiteral("en"), QStringLiteral("fr")}) {
        const QString text = textOf(unit.name, lang.toUtf8().constData());
        if (!text.isEmpty()) return text;
    }
    // Reached when the preferred languages gave nothing; the first text found is taken, even an
    // empty one.
    for (const auto& [key, value] : unit.name.items()) {
        if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    }
    return {};
}

QString baseUnitName(const Unit& unit, const QString& language) {
    if (!unit.baseUnitName.is_object()) return {};
    for (const QString& lang : {language, QStringLiteral("en"), QStringLiteral("fr")}) {
        const QString text = textOf(unit.baseUnitName, lang.toUtf8().constData());
        if (!text.isEmpty()) return text;
    }
    return {};
}

QString choiceName(const Unit& unit) {
    if (unit.name.is_string()) return QString::fromStdString(unit.name.get<std::string>());
    if (!unit.name.is_object()) return {};
    const QString english = textOf(unit.name, "en");
    return english.isEmpty() ? textOf(unit.name, "fr") : english;
}

QString conversionText(const Unit& unit) {
    if (!unit.op || unit.op->isEmpty() || unit.operatorValue.is_null()) return {};
    return *unit.op + QLatin1Char(' ') + QString::fromStdString(unit.operatorValue.dump());
}

bool unitMatches(const Unit& unit, const QString& search, const QString& language) {
    if (search.isEmpty()) return true;
    // Only the unit's side is lower-cased here: a search of "KG" would not find the code "kg", so
    // callers pass it lower-cased.
    return localizedName(unit, language).toLower().contains(search) || unit.code.toLower().contains(search);
}

UnitCounts countUnits(const std::vector<Unit>& units) {
    UnitCounts counts;
    for (const Unit& u : units) {
        ++counts.total;
        if (u.active()) ++counts.active;
        if (u.baseUnitId) ++counts.withBase;
    }
    return counts;
}

std::vector<Unit> baseUnitChoices(const std::vector<Unit>& units, std::optional<std::int64_t> unit) {
    if (!unit) return units;
    // The unit and everything that reaches it through its bases.
    QSet<std::int64_t> excluded{*unit};
    // Repeats until a pass adds nothing, because a unit may be listed before its base. With unit 1
    // excluded and the list 3 (base 2), 2 (base 1), 1, the first pass adds 2, the second adds 3
    // and the third ends the loop. The set only grows, so bases that already form a ring end it
    // too.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Unit& u : units) {
            if (!excluded.contains(u.id) && u.baseUnitId && excluded.contains(*u.baseUnitId)) {
                excluded.insert(u.id);
                grew = true;
            }
        }
    }
    std::vector<Unit> kept;
    for (const Unit& u : units) {
        if (!excluded.contains(u.id)) kept.push_back(u);
    }
    return kept;
}

}  // namespace kv
