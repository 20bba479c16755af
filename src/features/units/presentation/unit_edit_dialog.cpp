/*
 * Builds the unit editor's fields and turns them into an answer for the opener. UnitForm is the
 * exchange format in both directions: the constructor fills the widgets from UnitForm::of, and
 * form() reads them back into a new UnitForm whenever a check or a save needs one. The rules
 * themselves stay in UnitForm, while the rows here only say where a problem appears and when a row
 * is visible. A save request is checked first and then answered with a result; finishing the
 * dialog answers with none.
 */
#include "features/units/presentation/unit_edit_dialog.h"

#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/ui/drop_down.h"
#include "core/ui/form.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "core/ui/toggle.h"

namespace kv {

UnitEditDialog::UnitEditDialog(QWidget* host, std::optional<Unit> unit, const std::vector<Unit>& units,
                               Answer onAnswer)
    : ui::EditorDialog(host, {.title = unit ? kv::tr("edit_unit") : kv::tr("new_unit"),
                              .width = 480,
                              .saveText = unit ? kv::tr("save_changes_label") : kv::tr("create_unit_label"),
                              .cancelText = kv::tr("cancel"),
                              .outsideClickCloses = false}),
      answer_(std::move(onAnswer)) {
    setObjectName(QStringLiteral("unitEditDialog"));
    const UnitForm start = UnitForm::of(unit);
    rows_ = new ui::Form(this);
    bodyLayout()->addWidget(rows_);

    const auto field = [this](const QString& text, const char* name) {
        auto* f = new ui::TextField(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setText(text);
        return f;
    };
    nameEn_ = field(start.nameEn, "nameEn");
    nameFr_ = field(start.nameFr, "nameFr");
    nameAr_ = field(start.nameAr, "nameAr");
    nameAr_->setLayoutDirection(Qt::RightToLeft);
    code_ = field(start.code, "code");
    //% "e.g. kg, pcs, l"
    code_->setPlaceholderText(kv::tr("unit_code_hint"));
    value_ = field(start.operatorValue, "operatorValue");
    // Only a hint to the input method: other text can still arrive by keyboard or paste, so
    // valueProblem() checks the value as well.
    value_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    base_ = new ui::DropDown(this);
    base_->setObjectName(QStringLiteral("baseUnit"));
    // The empty option value stands for no base. hasBase tests for it and form() turns it back
    // into an absent id.
    base_->addOption({}, kv::tr("none_option"));
    // Never the unit itself nor one that converts to it: a base unit never leads back.
    for (const Unit& u : baseUnitChoices(units, unit ? std::optional(unit->id) : std::nullopt))
        base_->addOption(QString::number(u.id),
                         choiceName(u) + QStringLiteral(" (") + u.code + QLatin1Char(')'));
    // Uses the same QString::number spelling as the options above, since an option is selected by
    // its text value.
    base_->setValue(start.baseUnitId ? QString::number(*start.baseUnitId) : QString());

    operator_ = new ui::DropDown(this);
    operator_->setObjectName(QStringLiteral("operator"));
    operator_->addOption({}, kv::tr("none_option"));
    operator_->addOption(QStringLiteral("*"), kv::tr("multiply_label"));
    operator_->addOption(QStringLiteral("/"), kv::tr("divide_label"));
    // An absent operator becomes the empty value, which is the "none" option's own.
    operator_->setValue(start.op.value_or(QString()));

    active_ = new ui::ToggleRow("check_circle", kv::tr("active"), {}, start.isActive,
                                ui::color(ui::roles::tones::success.ink), this);
    active_->setObjectName(QStringLiteral("active"));

    // The rule spans all three names but is attached to this row alone. The check calls form()
    // afresh, so a name typed only in French or Arabic satisfies it.
    rows_->row(QStringLiteral("nameEn"), kv::tr("name_english_label"), nameEn_).validate([this] {
        return form().nameProblem();
    });
    rows_->row(QStringLiteral("nameFr"), kv::tr("name_french_label"), nameFr_);
    rows_->row(QStringLiteral("nameAr"), kv::tr("name_arabic_label"), nameAr_);
    rows_->row(QStringLiteral("code"), kv::tr("code_label") + QStringLiteral(" *"), code_).validate([this] {
        return form().codeProblem();
    });
    rows_->row(QStringLiteral("base"), kv::tr("base_unit_optional_label"), base_);
    const auto hasBase = [this] { return !base_->value().isEmpty(); };
    // Without a base the operator and value rows are hidden, not cleared. valueProblem() passes
    // when there is no base, so a value left in a hidden field cannot block a save.
    rows_->row(QStringLiteral("operator"), kv::tr("operator_label"), operator_).visibleWhen(hasBase);
    rows_->row(QStringLiteral("value"), kv::tr("value_label"), value_)
        .visibleWhen(hasBase)
        .besidePrevious()
        .validate([this] { return form().valueProblem(); });
    rows_->row(QStringLiteral("active"), {}, active_);
    setForm(rows_);

    // The visibility of the conversion rows hangs on the base, and the value's check on both the
    // base and the operator, so a change of either refreshes the form.
    connect(base_, &ui::DropDown::valueChanged, rows_, &ui::Form::refresh);
    connect(operator_, &ui::DropDown::valueChanged, rows_, &ui::Form::refresh);
    connect(this, &ui::EditorDialog::saveRequested, this, [this] {
        // An invalid form gives no answer at all; the opener hears only of results that passed
        // each row's check.
        if (!rows_->validateAll()) return;
        this->answer_(form().result());
    });
    // The empty answer tells the opener that the dialog has ended, as opposed to a save, which
    // carries a result.
    connect(this, &ui::Dialog::finished, this, [this] { this->answer_(std::nullopt); });
}

UnitEditDialog::~UnitEditDialog() = default;

UnitEditDialog* UnitEditDialog::open(QWidget* host, std::optional<Unit> unit, const std::vector<Unit>& units,
                                     Answer answer) {
    auto* dialog = new UnitEditDialog(host, std::move(unit), units, std::move(answer));
    // The static open() of this class hides the inherited one, so the base's must be named in
    // full.
    dialog->ui::Dialog::open();
    return dialog;
}

UnitForm UnitEditDialog::form() const {
    UnitForm f;
    f.nameEn = nameEn_->text();
    f.nameFr = nameFr_->text();
    f.nameAr = nameAr_->text();
    f.code = code_->text();
    const QString base = base_->value();
    // The options hold only ids written by QString::number or the empty text, so "12" comes back
    // as 12 and the conversion needs no check of its own.
    f.baseUnitId = base.isEmpty() ? std::nullopt : std::optional(base.toLongLong());
    const QString op = operator_->value();
    f.op = op.isEmpty() ? std::nullopt : std::optional(op);
    f.operatorValue = value_->text();
    f.isActive = active_->isChecked();
    return f;
}

}  // namespace kv
