#include "features/settings/presentation/printer_profile_editor.h"

#include <QVBoxLayout>

#include <iterator>

#include "core/i18n/app_translations.h"
#include "core/ui/choice_chip.h"
#include "core/ui/form.h"
#include "core/ui/radio_row.h"
#include "core/ui/row_list.h"
#include "features/settings/presentation/settings_pieces.h"

namespace kv {

using settings_ui::formText;
using ui::color;
namespace roles = ui::roles;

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
      original_(std::move(profile)),
      form_(PrinterProfileForm::from(original_)),
      printers_(printers),
      done_(std::move(done)) {
    setObjectName(QStringLiteral("PrinterProfileEditor"));
    fields_ = new ui::Form(this);
    formText(fields_, form_, &PrinterProfileForm::name, QStringLiteral("name"), kv::tr("label_profile_name"),
             kv::tr("hint_profile_name"))
        ->setObjectName(QStringLiteral("profileName"));

    // The chips' indexes are the enumerations' values.
    formats_ = new ui::ChoiceChips(0, this);
    for (const PaperFormatLook& f : kPaperFormatLooks)
        formats_->add(QString::fromLatin1(f.text),
                      {.color = color(f.color), .filled = false, .border = 1.5, .height = 38});
    connect(formats_, &ui::ChoiceChips::chosen, this, [this](int i) {
        form_.format = static_cast<ReceiptFormat>(i);
        choose();
    });
    fields_->row(QStringLiteral("format"), kv::tr("label_paper_format"), formats_);

    // Two by two: the modes' names are long in every language.
    modes_ = new ui::ChoiceChips(2, this);
    for (const PrinterModeLook& m : kPrinterModeLooks)
        modes_->add(kv::tr(m.key), {.textSize = 13, .height = 40}, m.icon);
    connect(modes_, &ui::ChoiceChips::chosen, this, [this](int i) {
        form_.mode = static_cast<PrinterConnectionMode>(i);
        choose();
    });
    fields_->row(QStringLiteral("mode"), kv::tr("label_connection_type"), modes_);

    const auto when = [this](PrinterConnectionMode mode) {
        return [this, mode] { return form_.mode == mode; };
    };
    installed_ = new ui::RowList(this);
    fields_->row(QStringLiteral("printer"), {}, installed_)
        .visibleWhen(when(PrinterConnectionMode::installed));
    formText(fields_, form_, &PrinterProfileForm::ip, QStringLiteral("ip"), kv::tr("label_printer_ip"),
             QStringLiteral("e.g. 192.168.1.100"), Qt::ImhFormattedNumbersOnly,
             when(PrinterConnectionMode::networkDirect));
    formText(fields_, form_, &PrinterProfileForm::port, QStringLiteral("port"), kv::tr("label_port_printer"),
             QStringLiteral("9100"), Qt::ImhDigitsOnly, when(PrinterConnectionMode::networkDirect));
    formText(fields_, form_, &PrinterProfileForm::serverPath, QStringLiteral("serverPath"),
             kv::tr("label_print_server_path"),
             QStringLiteral("e.g. \\\\SERVER\\PrinterName or //server/printer"), {},
             when(PrinterConnectionMode::printServer));
    formText(fields_, form_, &PrinterProfileForm::btMac, QStringLiteral("mac"), kv::tr("label_bluetooth_mac"),
             QStringLiteral("e.g. 00:11:22:33:44:55"), {}, when(PrinterConnectionMode::bluetooth));

    settings_ui::saveThrough(this, fields_, form_, original_, done_);
    subscription_ = printers_.listen([this](const PrinterTabState&) { renderInstalled(); });
    choose();
    renderInstalled();
}

QAbstractButton* PrinterProfileEditor::primaryButton() const {
    return saveButton();
}

void PrinterProfileEditor::choose() {
    formats_->setChosen(static_cast<int>(form_.format));
    modes_->setChosen(static_cast<int>(form_.mode));
    fields_->refresh();
    relayoutLater();
}

void PrinterProfileEditor::renderInstalled() {
    const std::optional<std::vector<HardwareDevice>>& installed = printers_.state().installed;
    fields_->setLabel(QStringLiteral("printer"),
                      installed && !installed->empty() ? kv::tr("label_select_os_printer") : QString());
    printerRows_.clear();
    if (!installed) installed_->showLoading();
    const auto rowOf = [this](const HardwareDevice& device) {
        auto* row = new ui::RadioRow(device.name);
        if (device.isDefault) row->setBadge(kv::tr("label_default"), color(roles::successStrong));
        row->setChecked(form_.selectedPrinterId == device.id);
        connect(row, &QAbstractButton::clicked, this, [this, row, id = device.id] {
            form_.selectedPrinterId = id;
            for (QAbstractButton* r : printerRows_) r->setChecked(r == row);
        });
        printerRows_.push_back(row);
        return row;
    };
    if (installed)
        installed_->setRowsOf(*installed, rowOf, "print_disabled", kv::tr("no_installed_printers"));
    relayoutLater();
}

}  // namespace kv
