/*
 * Builds a dialog that edits a PrinterProfileForm, made from the given profile or from none for a
 * new one. The rows are tied to fields of form_, and the chosen connection mode decides which of
 * the rows below it are shown. The list of installed printers comes from the printers cubit
 * instead and is drawn again by renderInstalled() when that cubit publishes a state. saveThrough()
 * receives the form, the old profile and the callback for saving.
 */
#include "features/settings/presentation/printer_profile_editor.h"

#include <iterator>

#include "core/i18n/app_translations.h"
#include "core/ui/choice_chip.h"
#include "core/ui/form.h"
#include "core/ui/radio_row.h"
#include "features/settings/presentation/settings_pieces.h"

namespace kv {

using namespace settings_ui;

// The looks are indexed by the enumerations' values: one look for each value.
static_assert(static_cast<std::size_t>(PrinterConnectionMode::bluetooth) + 1 ==
                  std::size(kPrinterModeLooks) &&
              static_cast<std::size_t>(ReceiptFormat::a5) + 1 == std::size(kPaperFormatLooks));

PrinterProfileEditor::PrinterProfileEditor(QWidget* host, std::optional<PrinterProfile> profile,
                                           PrinterSettingsCubit& printers, Done done)
    : ui::EditorDialog(host,
                       {.title = profile ? kv::tr("edit_printer_profile") : kv::tr("new_printer_profile"),
                        .width = 520,
                        .saveText = profile ? kv::tr("save_changes") : kv::tr("label_create_profile")}),
      form_(PrinterProfileForm::from(profile)),
      printers_(printers) {
    setObjectName(QStringLiteral("PrinterProfileEditor"));
    fields_ = new ui::Form(this);
    formText(fields_, form_, &PrinterProfileForm::name, QStringLiteral("name"), kv::tr("label_profile_name"),
             kv::tr("hint_profile_name"))
        ->setObjectName(QStringLiteral("profileName"));

    // The chips' indexes are the enumerations' values.
    auto* formats = new ui::ChoiceChips(0, this);
    for (const PaperFormatLook& f : kPaperFormatLooks)
        formats->add(kv::tr(f.key), {.color = color(f.color), .filled = false, .border = 1.5, .height = 38});
    formChoice(fields_, form_, &PrinterProfileForm::format, QStringLiteral("format"),
               kv::tr("label_paper_format"), formats);
    // Two by two: the modes' names are long in every language.
    auto* modes = new ui::ChoiceChips(2, this);
    for (const PrinterModeLook& m : kPrinterModeLooks)
        modes->add(kv::tr(m.key), {.textSize = 13, .height = 40}, m.icon);
    formChoice(fields_, form_, &PrinterProfileForm::mode, QStringLiteral("mode"),
               kv::tr("label_connection_type"), modes);

    // Makes a row's visibility test. It reads form_.mode at the time of the call, so the answer
    // follows the chosen chip: with networkDirect the address and port rows pass and the printer,
    // path and MAC rows do not.
    const auto when = [this](PrinterConnectionMode mode) {
        return [this, mode] { return form_.mode == mode; };
    };
    installed_ = new ui::RadioList(this);
    // The radio list is not bound by formText() or formChoice(), so its choice is written into the
    // form here.
    connect(installed_, &ui::RadioList::chosen, this,
            [this](const QString& id) { form_.selectedPrinterId = id; });
    // The label stays empty here; renderInstalled() sets it once there are printers to choose
    // from.
    fields_->row(QStringLiteral("printer"), {}, installed_)
        .visibleWhen(when(PrinterConnectionMode::installed));
    formText(fields_, form_, &PrinterProfileForm::ip, QStringLiteral("ip"), kv::tr("label_printer_ip"),
             //% "e.g. 192.168.1.100"
             kv::tr("printer_ip_hint"), Qt::ImhFormattedNumbersOnly,
             when(PrinterConnectionMode::networkDirect));
    formText(fields_, form_, &PrinterProfileForm::port, QStringLiteral("port"), kv::tr("label_port_printer"),
             QStringLiteral("9100"), Qt::ImhDigitsOnly, when(PrinterConnectionMode::networkDirect));
    formText(fields_, form_, &PrinterProfileForm::serverPath, QStringLiteral("serverPath"),
             kv::tr("label_print_server_path"),
             //% "e.g. \\\\SERVER\\PrinterName or //server/printer"
             kv::tr("print_server_path_hint"), {}, when(PrinterConnectionMode::printServer));
    formText(fields_, form_, &PrinterProfileForm::btMac, QStringLiteral("mac"), kv::tr("label_bluetooth_mac"),
             //% "e.g. 00:11:22:33:44:55"
             kv::tr("bluetooth_mac_hint"), {}, when(PrinterConnectionMode::bluetooth));

    // profile is moved away here, so whatever reads it, such as the title and form_, must come
    // before.
    saveThrough(this, fields_, form_, std::move(profile), std::move(done));
    subscription_ = printers_.listen([this](const PrinterTabState&) { renderInstalled(); });
    renderInstalled();
}

std::vector<QAbstractButton*> PrinterProfileEditor::printerRows() const {
    return installed_->buttons();
}

QAbstractButton* PrinterProfileEditor::primaryButton() const {
    return saveButton();
}

// Three cases: no list yet shows the loading state, an empty list shows the no_installed_printers
// text without a label, and a filled one shows a choice for each device, the default one marked.
void PrinterProfileEditor::renderInstalled() {
    const std::optional<std::vector<HardwareDevice>>& installed = printers_.state().installed;
    fields_->setLabel(QStringLiteral("printer"),
                      installed && !installed->empty() ? kv::tr("label_select_os_printer") : QString());
    if (!installed) return installed_->showLoading();
    std::vector<ui::RadioList::Choice> choices;
    for (const HardwareDevice& d : *installed)
        choices.push_back(
            {d.id, d.name, d.isDefault ? kv::tr("label_default") : QString(), color(roles::successStrong)});
    // The choice is passed in again from the form, so it is kept when a new state rebuilds the
    // list.
    installed_->setChoices(choices, form_.selectedPrinterId, "print_disabled",
                           kv::tr("no_installed_printers"));
    // The number of rows may have changed, and with it the height the dialog needs.
    relayoutLater();
}

}  // namespace kv
