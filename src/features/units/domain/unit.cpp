#include "features/units/domain/unit.h"

#include <QSet>

#include "core/json/json_fields.h"

namespace kv {
namespace {

QString textOf(const Json& object, const char* language) {
    const auto it = object.find(language);
    if (it == object.end() || !it->is_string()) return {};
    return QString::fromStdString(it->get<std::string>());
}

}  // namespace

Unit Unit::read(const Json& object, ErrorKind kind) {
    const json::Fields f(object, QStringLiteral("Unreadable unit"), kind);
    Unit u;
    u.id = f.integer("id");
    const Json& name = f.raw("name");
    if (!name.is_null() && !name.is_object() && !name.is_string()) f.fail("name", "must be a text or texts");
    u.name = name;
    u.code = f.optionalText("code").value_or(QString());
    u.baseUnitId = f.optionalInteger("base_unit_id");
    u.baseUnitName = f.raw("base_unit_name").is_object() ? f.raw("base_unit_name") : Json();
    u.op = f.optionalText("operator");
    u.operatorValue = f.optionalNumber("operator_value") ? f.raw("operator_value") : Json();
    if (f.hasValue("is_active")) u.isActive = f.boolean("is_active", false);
    return u;
}

QString localizedName(const Unit& unit, const QString& language) {
    if (unit.name.is_string()) return QString::fromStdString(unit.name.get<std::string>());
    if (!unit.name.is_object()) return {};
    for (const QString& lang : {language, QStringLiteral("en"), QStringLiteral("fr")}) {
        const QString text = textOf(unit.name, lang.toUtf8().constData());
        if (!text.isEmpty()) return text;
    }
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
