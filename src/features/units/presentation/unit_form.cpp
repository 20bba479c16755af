/*
 * Carries a unit through its editor as plain values. of() spreads a record into editable texts,
 * the problem methods return an empty text when a rule is met or a translated message when it is
 * not, and result() gathers the fields for saving. result() does not check anything itself, so the
 * problem methods have to pass first.
 */
#include "features/units/presentation/unit_form.h"

#include "core/i18n/app_translations.h"

namespace kv {
namespace {

QString nameIn(const Json& name, const char* language) {
    if (!name.is_object()) return {};
    const auto it = name.find(language);
    return it != name.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}  // namespace

UnitForm UnitForm::of(const std::optional<Unit>& unit) {
    UnitForm form;
    if (!unit) return form;
    form.nameEn = nameIn(unit->name, "en");
    form.nameFr = nameIn(unit->name, "fr");
    form.nameAr = nameIn(unit->name, "ar");
    form.code = unit->code;
    form.baseUnitId = unit->baseUnitId;
    form.op = unit->op;
    // The JSON spelling is what the field shows: 1000 opens as "1000", which value() can read
    // back.
    form.operatorValue =
        unit->operatorValue.is_null() ? QString() : QString::fromStdString(unit->operatorValue.dump());
    form.isActive = unit->isActive.value_or(true);  // a record without the flag opens active
    return form;
}

QString UnitForm::nameProblem() const {
    const bool none = nameEn.trimmed().isEmpty() && nameFr.trimmed().isEmpty() && nameAr.trimmed().isEmpty();
    //% "At least one name required"
    return none ? tr("unit_name_required") : QString();
}

QString UnitForm::codeProblem() const {
    return code.trimmed().isEmpty() ? tr("code_required") : QString();
}

QString UnitForm::valueProblem() const {
    // Without both a base and an operator there is no conversion to judge, so whatever the value
    // field holds is accepted.
    if (!baseUnitId || !op) return {};
    const auto v = value();
    // An empty text, an unreadable one, 0 and a negative number all get the same message.
    return v && *v > 0 ? QString() : tr("unit_value_above_zero");
}

std::optional<double> UnitForm::value() const {
    bool ok = false;
    // Blanks around the number are allowed: " 12 " gives 12.
    const double v = operatorValue.trimmed().toDouble(&ok);
    if (!ok || operatorValue.trimmed().isEmpty()) return std::nullopt;
    return v;
}

UnitEditResult UnitForm::result() const {
    return UnitEditResult{
        languageTextsOf(nameEn, nameFr, nameAr), code.trimmed(), baseUnitId, op, value(), isActive};
}

}  // namespace kv
