// A gallery of the back office's kit parts, shot in English and Arabic at 1366x768 for review by
// eye: a management page (compact side navigation, header and toolbar actions, search field, stat
// cards, filter pills, the record table with every cell kind), the load area in each of its states
// (the tabs' empty and loading states among them), the sliding detail panel with detail and margin
// rows, an editor frame with a declarative form (sections, fields, drop-down, date field, toggle
// rows, choice chips, a validation message) and its busy layer, the staff editor's role cards over a
// staff table, the date and period pickers, and a settings-like page (row navigation, section cards,
// toggle tiles, choice chips).
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/kit_gallery OUT_DIR
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "core/collections/record_table_model.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/ui/action_buttons.h"
#include "core/ui/choice_chip.h"
#include "core/ui/color_roles.h"
#include "core/ui/date_picker.h"
#include "core/ui/detail_row.h"
#include "core/ui/dialog.h"
#include "core/ui/drop_down.h"
#include "core/ui/editor_dialog.h"
#include "core/ui/filter_pills.h"
#include "core/ui/form.h"
#include "core/ui/labels.h"
#include "core/ui/load_area.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/record_table_view.h"
#include "core/ui/role_card.h"
#include "core/ui/search_field.h"
#include "core/ui/section_card.h"
#include "core/ui/side_nav_page.h"
#include "core/ui/sliding_panel.h"
#include "core/ui/stat_card.h"
#include "core/ui/status_badge.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "core/ui/toggle.h"

using namespace kv;
using ui::color;
namespace roles = ui::roles;

namespace {

// Every scene resizes its window to this, the size of the virtual screen in the command line
// above, so pictures of different scenes and languages can be laid side by side.
constexpr QSize kScreen(1366, 768);

// The layout direction stands in for the language: main sets it to right-to-left for "ar" alone,
// before any scene is built. A second right-to-left language would also be taken for Arabic here.
bool arabic() {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

// A fixed text in both languages (sample data the translation table does not hold).
QString pick(const char* en, const char* ar) {
    // The choice is made at the moment of the call, so sample data has to be built after main has
    // set the direction. Each run that is not right-to-left gets the first text, French included.
    // The literals are UTF-8, hence fromUtf8.
    return QString::fromUtf8(arabic() ? ar : en);
}

// Runs the event loop for about 600 ms (24 waits of 25 ms). main never calls exec(), so these
// waits are where layouts, paints and animations get their time; a longer animation would be
// caught half way in the picture.
void settle() {
    for (int i = 0; i < 24; ++i) QTest::qWait(25);
}

// The window with every dialog and panel over it.
void save(QWidget& window, const QString& path) {
    // Settling comes first because grab() draws the window as it stands at that moment. It draws
    // the window with its child widgets, so an overlay is in the picture only if it is a child of
    // this window.
    settle();
    window.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// ---- Sample records ----

struct Order {
    // A row of the sample table. An empty customer is a sale without one: the reference column
    // then has no initial and takes the neutral tone. The status is plain text, which the badge,
    // the delete condition and the pending filter each compare or show as it is.
    QString reference;
    QString customer;
    QString method;
    int items;
    double total;
    QDateTime created;
    QString status;
};

// Builds sixty orders by cycling through six patterns, so the same rows come out on every run and
// the pictures stay comparable. Customer names go through pick(), so the list must be made anew
// for each language.
std::vector<Order> orders() {
    const QDateTime t0(QDate(2026, 3, 14), QTime(9, 30));
    // Row i uses pattern i % 6. Patterns 0 and 3 are synced and pattern 1 is pending, which gives
    // 20 synced and 10 pending orders out of 60; the stat cards and filter pills of the management
    // page have these counts typed in, so change them together.
    std::vector<Order> list;
    const char* names[][2] = {{"Amina Haddad", "أمينة حداد"}, {"Youssef El Idrissi", "يوسف الإدريسي"},
                              {"Café Atlas", "مقهى الأطلس"},  {"", ""},
                              {"Karim Benali", "كريم بنعلي"}, {"Salma Ouazzani", "سلمى الوزاني"}};
    const char* methods[] = {"cash", "card", "credit", "cash", "virement", "card"};
    const char* statuses[] = {"synced", "pending", "refunded", "synced", "draft", "paid"};
    for (int i = 0; i < 60; ++i) {
        // The factors only spread the values. Row 1, for instance, is ORD-2026-1201 with 1 + 7 % 9
        // = 8 items, a total of 18.5 + 37 + 0.25 = 55.75, created 5400 seconds before t0, at
        // 08:00. Row 59 falls on 10 March at 17:00.
        const int k = i % 6;
        list.push_back({QStringLiteral("ORD-2026-%1").arg(1200 + i), pick(names[k][0], names[k][1]),
                        QString::fromLatin1(methods[k]), 1 + (i * 7) % 9,
                        18.5 + (i * 37) % 400 + 0.25 * (i % 4), t0.addSecs(-i * 5400),
                        QString::fromLatin1(statuses[k])});
    }
    return list;
}

// Amounts typed into the scenes pass through here, so they are written by MoneyFormat like an
// amount of the application and not as a bare number.
QString money(double v) {
    return MoneyFormat{}(v);
}

// The columns shared by the management and detail scenes. Each starts from a builder for its kind
// of cell and is then adjusted by setting fields on the result, so the adjustments must come
// before the columns are copied into the returned vector.
std::vector<Column<Order>> orderColumns() {
    using A = Column<Order>::Action;
    auto reference = columns::twoLine<Order>(
        "col_reference", [](const Order& o) { return o.reference; },
        [](const Order& o) { return o.customer; });
    // left(1) of an empty name is an empty string, so an order without a customer yields no
    // letter; the ink below makes the same distinction by tone.
    reference.initial = [](const Order& o) { return o.customer.left(1).toUpper(); };
    reference.ink = [](const Order& o) -> std::optional<std::uint32_t> {
        return o.customer.isEmpty() ? roles::tones::neutral.ink : roles::tones::accent.ink;
    };
    auto method = columns::text<Order>("col_payment", [](const Order& o) { return o.method.toUpper(); });
    // Starts as a text column and is switched to the chip kind afterwards: the text getter stays
    // and only the way the cell is drawn changes.
    method.kind = CellKind::chip;
    method.width = 130;
    auto items = columns::number<Order>("col_items", [](const Order& o) { return QVariant(o.items); });
    items.width = 90;
    auto total =
        columns::money<Order>("col_total", [](const Order& o) { return std::optional<double>(o.total); });
    total.width = 140;
    auto created = columns::date<Order>(
        "col_date", [](const Order& o) { return o.created; }, "dd/MM/yyyy HH:mm");
    created.width = 160;
    auto status = columns::badge<Order>("col_status", [](const Order& o) { return o.status; });
    status.width = 120;
    // An action may carry a condition on its record. View and print have none; the one on delete
    // is true for every status but "synced", so it is false for rows 0 and 3 of each group of six
    // and true for the other four.
    auto actions = columns::actions<Order>(
        "col_actions", {A{{"view", "visibility", "view_details_tooltip", 0}, {}},
                        A{{"print", "print", "reprint", roles::highlight}, {}},
                        A{{"delete", "delete_outline", "delete", roles::tones::danger.ink},
                          [](const Order& o) { return o.status != "synced"; }}});
    return {reference, method, items, total, created, status, actions};
}

// ---- Scenes ----

// The management page: compact navigation, header, toolbar, stats, pills and the record table.
void managementScene(const QString& out) {
    // The window lives on the stack and the scene's widgets hang below it, so they go when the
    // function returns and the next scene starts from nothing. The same holds for the other
    // scenes.
    QWidget window;
    window.resize(kScreen);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    // The compact style with a 76-pixel bar leaves the width to the table. The page's own content
    // header is turned off because this scene builds its header inside the orders page.
    ui::SideNavPage::Options nav;
    nav.style = ui::SideNavPage::NavStyle::compact;
    nav.sidebarWidth = 76;
    nav.contentHeader = false;
    auto* page = new ui::SideNavPage(nav, &window);
    row->addWidget(page);
    page->addNavAction("back", "arrow_back", kv::tr("back"));
    // The first text is the page's key and also its translation key, so a new entry needs a
    // translation under the same name. The second is the icon's name.
    const std::pair<const char*, const char*> tabs[] = {
        {"products", "shopping_bag"}, {"categories", "category"},      {"units", "straighten"},
        {"inventory", "inventory_2"}, {"orders", "receipt_long"},      {"quotes", "description"},
        {"invoices", "receipt"},      {"purchases", "local_shipping"}, {"users", "people"},
        {"shifts", "schedule"}};
    // Set when the loop reaches the "orders" entry. Everything below is built into this widget, so
    // that entry must stay in the table; the other pages are left blank, as they are never shown.
    QWidget* ordersPage = nullptr;
    for (const auto& [key, icon] : tabs) {
        auto* content = new QWidget;
        if (QString::fromLatin1(key) == "orders") ordersPage = content;
        page->addPage(key, icon, kv::tr(key), content);
    }
    page->setCurrent("orders");

    auto* column = new QVBoxLayout(ordersPage);
    column->setContentsMargins(24, 18, 24, 18);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    auto* tile = new ui::IconTile(40, 10, ordersPage);
    tile->set("settings", 22, Qt::white, color(roles::tones::accent.ink));
    header->addWidget(tile);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(
        ui::textLabel(kv::tr("branch_management"), 20, QFont::Bold, color(roles::onSurface), ordersPage));
    titles->addWidget(
        ui::textLabel(pick("Casablanca Maarif — branch manager", "الدار البيضاء المعاريف — مدير الفرع"), 12,
                      QFont::Normal, color(roles::onSurfaceMuted), ordersPage));
    // The stretch of 1 gives the titles the free width and pushes the refresh button to the far
    // edge, which is the left one in Arabic.
    header->addLayout(titles, 1);
    header->addWidget(ui::headerAction("refresh", kv::tr("refresh"), ordersPage));
    column->addLayout(header);

    auto* toolbar = new QHBoxLayout;
    auto* search = new ui::SearchField(ordersPage);
    search->setPlaceholderText(kv::tr("search_verb") + " " + kv::tr("orders").toLower() + "...");
    search->setMaximumWidth(400);
    search->setText(pick("ord-2026", "ord-2026"));
    toolbar->addWidget(search, 1);
    toolbar->addStretch(1);
    toolbar->addWidget(
        ui::primaryAction("refresh", kv::tr("refresh"), color(roles::tones::neutral.ink), ordersPage));
    toolbar->addWidget(
        ui::primaryAction("add", kv::tr("new_product"), color(roles::tones::accent.ink), ordersPage));
    column->addLayout(toolbar);

    auto* stats = new QHBoxLayout;
    stats->setSpacing(10);
    // The figures on these cards are typed in, not counted from the model. 60, 20 and 10 agree
    // with what orders() generates; the revenue is just a sample amount.
    stats->addWidget(new ui::StatCard("receipt_long", "60", kv::tr("orders"), color(roles::tones::accent.ink),
                                      ordersPage));
    stats->addWidget(
        new ui::StatCard("cloud_done", "20", kv::tr("synced"), color(roles::tones::success.ink), ordersPage));
    stats->addWidget(new ui::StatCard("cloud_upload", "10", kv::tr("pending"),
                                      color(roles::tones::warning.ink), ordersPage));
    stats->addWidget(new ui::StatCard("payments", money(14230.75), kv::tr("revenue"),
                                      color(roles::tones::info.ink), ordersPage));
    stats->addStretch(1);
    column->addLayout(stats);

    auto* pills = new ui::FilterPills(ordersPage);
    // Each option is a key, its label and a count. The keys are chosen here and only name the
    // pill; the filtering further down is done on the proxy.
    pills->setOptions({{"all", kv::tr("filter_all"), 60},
                       {"synced", kv::tr("filter_synced"), 20},
                       {"pending", kv::tr("filter_pending"), 10}});
    pills->setCurrent("all");
    column->addWidget(pills);

    // The model is held by this function and declared after the window, so it is destroyed before
    // the window and the proxy and table in it. That order is why the source is detached at the
    // end of the scene.
    auto model = std::make_shared<RecordTableModel<Order>>(orderColumns());
    model->setRecords(orders());
    auto* proxy = new RecordFilterProxy(&window);
    proxy->setSourceModel(model.get());
    auto* table = new ui::RecordTableView(ordersPage);
    // The table reads the proxy and not the model, so a filter or search set on the proxy later
    // narrows the rows without touching the records.
    table->setRecordModel(proxy);
    column->addWidget(table, 1);
    window.show();
    save(window, out + "_management.png");

    // The status pill and the search narrow the same table.
    pills->setCurrent("pending");
    // Nothing connects the pills or the search field to the table in this scene, so the proxy is
    // narrowed by hand to match the pill just chosen. The condition is written on an Order;
    // recordPredicate turns it into one the proxy can use on the model's rows. It picks the ten
    // pending orders: rows 1, 7, 13 and so on up to 55.
    proxy->setFilter("status",
                     recordPredicate<Order>(*model, [](const Order& o) { return o.status == "pending"; }));
    // The references run from 1200 to 1259, so all sixty share this beginning apart from letter
    // case: the search is shown working together with the status filter rather than removing rows
    // of its own.
    proxy->setSearchText("ord-2026-12");
    // Posts the notice of a removal that was queued, so the second picture also shows a notice
    // over the page. No record is removed from the model.
    ui::postOutcome(&window, {ListAction::remove, ListOutcome::Kind::queued, {}}, {});
    save(window, out + "_management_filtered.png");
    // Lets go of the model while it still exists. The proxy belongs to the window and outlives the
    // local shared pointer, and the status filter set on it was made from this model.
    proxy->setSourceModel(nullptr);
}

// The load area in each of its states, side by side.
void statesScene(const QString& out) {
    // Eight load areas in a grid of two rows by four columns, each brought into its state by a
    // small function, so one picture compares them all.
    QWidget window;
    window.resize(kScreen);
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(12);
    // Builds one cell: a frame, an area around its own four rows of content, and then the state.
    // The state function runs last because it needs the finished area.
    auto make = [&](int r, int c, const std::function<void(ui::LoadArea*)>& state) {
        auto* frame = new QWidget(&window);
        // A plain child widget does not paint its palette's background unless told to; without
        // this the surface colour set below would not show.
        frame->setAutoFillBackground(true);
        QPalette p = frame->palette();
        p.setColor(QPalette::Window, color(roles::surface));
        frame->setPalette(p);
        auto* inner = new QVBoxLayout(frame);
        auto* content = new QWidget;
        auto* contentColumn = new QVBoxLayout(content);
        for (int i = 0; i < 4; ++i)
            contentColumn->addWidget(new ui::DetailRow(pick("Kilogram", "كيلوغرام"), QStringLiteral("kg")));
        contentColumn->addStretch(1);
        auto* area = new ui::LoadArea(content, frame);
        inner->addWidget(area);
        state(area);
        grid->addWidget(frame, r, c);
    };
    make(0, 0, [](ui::LoadArea* a) { a->showLoading(); });
    make(0, 1, [](ui::LoadArea* a) { a->showEmpty("shopping_bag", kv::tr("no_products")); });
    make(0, 2, [](ui::LoadArea* a) { a->showEmpty("straighten", kv::tr("no_units_empty")); });
    make(0, 3, [](ui::LoadArea* a) { a->showEmpty("description", kv::tr("load_quotes_hint")); });
    make(1, 0,
         [](ui::LoadArea* a) { a->showMessage("Saved offline — will sync automatically when connected."); });
    // This message and the next are given a callback as well, unlike the one before, so both forms
    // of showMessage are in the picture. The callbacks do nothing, as nobody clicks here.
    make(1, 1, [](ui::LoadArea* a) { a->showMessage("Unable to reach server. Working offline.", [] {}); });
    make(1, 2, [](ui::LoadArea* a) { a->showMessage("Validation error: the code is taken", [] {}); });
    // The one cell that shows its content, as a reference for the others: the four detail rows
    // built in make.
    make(1, 3, [](ui::LoadArea* a) { a->showContent(true); });
    window.show();
    save(window, out + "_states.png");
}

// An order history page with its detail panel slid in.
void detailScene(const QString& out) {
    QWidget window;
    window.resize(kScreen);
    // The window is top-level, so it paints this colour by itself, without the autoFillBackground
    // a child needs.
    QPalette p = window.palette();
    p.setColor(QPalette::Window, color(roles::surfacePage));
    window.setPalette(p);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(24, 24, 24, 24);
    auto model = std::make_shared<RecordTableModel<Order>>(orderColumns());
    model->setRecords(orders());
    auto* proxy = new RecordFilterProxy(&window);
    proxy->setSourceModel(model.get());
    auto* table = new ui::RecordTableView(&window);
    table->setRecordModel(proxy);
    column->addWidget(table);
    window.show();
    // The panel is a child of the window but is not added to its layout, so it lies over the table
    // instead of taking room from it. It is made once the window is shown at its full size.
    auto* panel = new ui::SlidingPanel(&window, 440);
    // The title and the customer below are those of row 1 of orders(), so the panel reads as the
    // detail of a row in the table behind it. The amounts are samples of their own.
    panel->setTitle(QStringLiteral("ORD-2026-1201"));
    auto* badges = new QHBoxLayout;
    badges->addWidget(ui::StatusBadge::fromStatus("pending"));
    badges->addWidget(ui::StatusBadge::fromStatus("converted"));
    badges->addWidget(ui::StatusBadge::fromStatus("overdue"));
    badges->addStretch(1);
    panel->body()->addLayout(badges);
    panel->body()->addWidget(
        new ui::DetailRow(kv::tr("doc_customer"), pick("Youssef El Idrissi", "يوسف الإدريسي")));
    panel->body()->addWidget(new ui::DetailRow(kv::tr("subtotal"), money(180.42)));
    panel->body()->addWidget(new ui::DetailRow(kv::tr("tax"), money(36.08)));
    panel->body()->addWidget(new ui::DetailRow(kv::tr("total"), money(216.50)));
    // A style with a fixed label width of 100 pixels, so the values of the rows that use it start
    // at the same place however long their labels are. The rows above keep the default style.
    ui::DetailRow::Style fixed;
    fixed.labelWidth = 100;
    fixed.labelSize = 12;
    fixed.labelWeight = QFont::DemiBold;
    fixed.valueWeight = QFont::Normal;
    panel->body()->addWidget(new ui::DetailRow("ID", "1201", fixed));
    panel->body()->addWidget(new ui::DetailRow("Name (AR)", QString::fromUtf8("طلبية المقهى"), fixed));
    auto* margins =
        new ui::SectionCard("analytics", kv::tr("section_margin_analysis"), color(roles::tones::success.ink));
    margins->body()->addWidget(
        new ui::MarginRow(kv::tr("margin_brute"), money(36.00), color(roles::tones::success.ink)));
    margins->body()->addWidget(
        new ui::MarginRow(kv::tr("margin_taux_marge"), "25.0 %", color(roles::tones::success.ink)));
    margins->body()->addWidget(
        new ui::MarginRow(kv::tr("margin_taux_marque"), "20.0 %", color(roles::tones::success.ink)));
    margins->body()->addWidget(
        new ui::MarginRow(kv::tr("margin_coefficient"), "0.95", color(roles::tones::danger.ink)));
    panel->body()->addWidget(margins);
    panel->body()->addStretch(1);
    // Opened after the body is filled, so the panel slides in complete; the settling inside save()
    // gives the slide time to end before the picture.
    panel->open();
    save(window, out + "_detail_panel.png");
}

// A product editor made of the kit: sections of form rows, toggles, chips; then busy.
void editorScene(const QString& out) {
    QWidget window;
    window.resize(kScreen);
    // The window is shown empty before the editor is made: it is only the ground the dialog opens
    // over.
    window.show();
    auto* editor = new ui::EditorDialog(&window, {.title = kv::tr("edit_product"), .width = 720});
    auto* form = new ui::Form;

    auto* type =
        new ui::SectionCard("category", kv::tr("section_product_type"), color(roles::tones::accent.ink));
    auto* chips = new QHBoxLayout;
    const char* types[][2] = {{"Standard Product", "منتج عادي"},
                              {"Variable Product", "منتج متغير"},
                              {"Service (No Stock)", "خدمة (بدون مخزون)"},
                              {"Box / Bundle", "علبة / حزمة"}};
    for (int i = 0; i < 4; ++i) {
        // Outlined chips with a check mark, the other look of ChoiceChip; the settings scene shows
        // the default style. Only the first is checked.
        ui::ChoiceChip::Style style;
        style.color = color(roles::tones::accent.ink);
        style.filled = false;
        style.showCheck = true;
        style.textSize = 13;
        auto* chip = new ui::ChoiceChip(pick(types[i][0], types[i][1]), style);
        chip->setChecked(i == 0);
        chips->addWidget(chip);
    }
    type->body()->addLayout(chips);
    form->layout()->addWidget(type);

    auto* identity =
        new ui::SectionCard("badge", kv::tr("section_product_identity"), color(roles::highlight));
    form->layout()->addWidget(identity);
    auto* name = new ui::TextField;
    name->setText(pick("Olive oil 1 L", "زيت الزيتون 1 لتر"));
    auto* sku = new ui::TextField;
    // A check returns the message to show, or an empty string when the value is good. The text is
    // trimmed first, so a name made only of spaces counts as missing.
    form->row("name", kv::tr("label_product_name_req"), name, identity->body()).validate([name] {
        return name->text().trimmed().isEmpty() ? kv::tr("product_name_required") : QString();
    });
    // The SKU is left empty on purpose: its check is the one that fails, which puts a validation
    // message in the picture. besidePrevious() places the field on the line of the row added just
    // before it, so name and SKU share a line and the order of these calls matters.
    form->row("sku", kv::tr("label_sku_req"), sku, identity->body())
        .validate([sku] { return sku->text().trimmed().isEmpty() ? kv::tr("sku_required") : QString(); })
        .besidePrevious();
    auto* unit = new ui::DropDown;
    unit->addOption("pcs", pick("Piece (pcs)", "قطعة"));
    unit->addOption("kg", pick("Kilogram (kg)", "كيلوغرام"));
    auto* delivery = new ui::DateField(QStringLiteral("dd/MM/yyyy"));
    delivery->setDate(QDate(2026, 4, 2));
    form->row("unit", kv::tr("label_sale_unit"), unit, identity->body());
    form->row("date", kv::tr("field_expected_delivery"), delivery, identity->body()).besidePrevious();

    auto* channels =
        new ui::SectionCard("storefront", kv::tr("section_sales_channels"), color(roles::tones::success.ink));
    channels->body()->addWidget(new ui::ToggleRow("point_of_sale", kv::tr("toggle_pos_channel"),
                                                  kv::tr("subtitle_available_pos"), true,
                                                  color(roles::tones::success.ink)));
    channels->body()->addWidget(new ui::ToggleRow("language", kv::tr("toggle_website_channel"), {}, false,
                                                  color(roles::tones::success.ink)));
    form->layout()->addWidget(channels);

    editor->bodyLayout()->addWidget(form);
    // Placing the form in the body only makes it visible; this call is what tells the editor which
    // form is its own.
    editor->setForm(form);
    editor->open();
    // Nobody types or submits here, so the checks are run by hand. The name passes and the empty
    // SKU gives its "required" message.
    form->validateAll();
    save(window, out + "_editor.png");
    // The same editor again under its busy layer, with the validation message still in place, so
    // the two pictures differ by that layer alone.
    editor->setBusy(true);
    save(window, out + "_editor_busy.png");
    editor->setBusy(false);
    editor->reject();
}

// The staff editor's role cards beside the staff table, with a masked PIN column.
struct Staff {
    // pin tells only whether a PIN is set. The masked column is given this flag and never any
    // digits.
    QString name, email, role;
    bool pin;
};

void rolesScene(const QString& out) {
    QWidget window;
    window.resize(kScreen);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(24);
    auto* cards = new QVBoxLayout;
    cards->setSpacing(8);
    // These arrays and the two below are read with the same index, so a role has to be added at
    // the same position in all four and the loop's limit of 5 raised with them.
    const char* keys[] = {"cashier", "waiter", "branch_manager", "branch_admin", "branch_owner"};
    const char* icons[] = {"point_of_sale", "room_service", "manage_accounts", "admin_panel_settings",
                           "workspace_premium"};
    const char* labels[] = {"role_cashier", "role_waiter", "role_manager", "role_admin", "role_owner"};
    const char* descriptions[][2] = {
        {"Processes sales at the register", "يعالج المبيعات في الصندوق"},
        {"Takes orders and serves customers", "يأخذ الطلبات ويخدم الزبائن"},
        {"Manages staff, inventory and daily ops", "يدير الموظفين والمخزون والعمليات"},
        {"Full branch access excluding ownership", "وصول كامل للفرع باستثناء الملكية"},
        {"Owner-level — managed via web panel only", "مستوى المالك — يُدار من لوحة الويب فقط"}};
    for (int i = 0; i < 5; ++i) {
        auto* card =
            new ui::RoleCard({keys[i], kv::tr(labels[i]), pick(descriptions[i][0], descriptions[i][1]),
                              icons[i], color(roles::staffRoleCard(keys[i]))});
        // One card, the branch manager's, is checked, so the chosen and the plain look are seen
        // together.
        card->setChecked(i == 2);
        cards->addWidget(card);
    }
    cards->addStretch(1);
    // The cards get a fixed width of 380 pixels and the table, added with a stretch of 1, takes
    // what is left. setLayout() also makes the cards children of this widget.
    auto* left = new QWidget(&window);
    left->setFixedWidth(380);
    left->setLayout(cards);
    row->addWidget(left);

    std::vector<Column<Staff>> cols;
    // The two-line cell is used for its initial; the second line is empty for every member of
    // staff.
    auto name = columns::twoLine<Staff>(
        "name", [](const Staff& s) { return s.name; }, [](const Staff&) { return QString(); });
    name.initial = [](const Staff& s) { return s.name.left(1).toUpper(); };
    // The initial and the role badge take their ink from the same lookup by role, so both marks of
    // a row keep one tone. toStdString() is there because the lookup does not take a QString.
    name.ink = [](const Staff& s) -> std::optional<std::uint32_t> {
        return roles::staffRole(s.role.toStdString()).ink;
    };
    cols.push_back(name);
    cols.push_back(columns::mono<Staff>("email", [](const Staff& s) { return s.email; }));
    auto role = columns::badge<Staff>("role", [](const Staff& s) { return s.role; });
    role.ink = [](const Staff& s) -> std::optional<std::uint32_t> {
        return roles::staffRole(s.role.toStdString()).ink;
    };
    role.ground = [](const Staff& s) -> std::optional<std::uint32_t> {
        return roles::staffRole(s.role.toStdString()).badge;
    };
    cols.push_back(role);
    auto pin = columns::masked<Staff>("PIN", [](const Staff& s) { return s.pin; });
    pin.width = 90;
    cols.push_back(pin);
    auto model = std::make_shared<RecordTableModel<Staff>>(cols);
    // One row for each of the five roles on the cards, three with a PIN and two without, so every
    // role tone and both states of the masked cell are in the picture.
    model->setRecords(std::vector<Staff>{
        {pick("Amina Haddad", "أمينة حداد"), "amina@atlas.ma", "branch_owner", true},
        {pick("Youssef El Idrissi", "يوسف الإدريسي"), "youssef@atlas.ma", "branch_manager", true},
        {pick("Fatima Zahra", "فاطمة الزهراء"), "fatima@atlas.ma", "cashier", false},
        {pick("Karim", "كريم"), "karim@atlas.ma", "waiter", true},
        {pick("Salma", "سلمى"), "salma@atlas.ma", "branch_admin", false}});
    auto* proxy = new RecordFilterProxy(&window);
    proxy->setSourceModel(model.get());
    auto* table = new ui::RecordTableView(&window);
    table->setRecordModel(proxy);
    row->addWidget(table, 1);
    window.show();
    save(window, out + "_roles.png");
}

// Opens the two pickers one after the other over an empty window. Their callbacks ignore the
// choice, since the scene never confirms one.
void pickersScene(const QString& out) {
    QWidget window;
    window.resize(kScreen);
    window.show();
    ui::Dialog* single = ui::pickDate(&window, {QDate(2026, 3, 14), QDate(2026, 3, 1), {}, {}}, [](auto) {});
    save(window, out + "_date_picker.png");
    // The first picker is closed and given time to go away, otherwise it could still be in the
    // picture of the period picker. The second is left open because the scene ends right after its
    // picture.
    single->reject();
    settle();
    ui::pickDateRange(&window, {ui::DateRange{QDate(2026, 3, 3), QDate(2026, 3, 12)}, {}, {}, {}},
                      [](auto) {});
    save(window, out + "_period_picker.png");
}

// A settings-like page: row navigation, section cards with toggle tiles and choice chips.
void settingsScene(const QString& out) {
    QWidget window;
    window.resize(kScreen);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    // Default options give the wide navigation with its labels, the counterpart of the compact bar
    // in the management scene.
    auto* page = new ui::SideNavPage({}, &window);
    row->addWidget(page);
    page->sidebarTop()->addWidget(
        ui::textLabel(QStringLiteral("KORTIVA"), 15, QFont::Black, Qt::white, page));
    page->sidebarTop()->addSpacing(12);
    // Filled in first and handed to the page only in the loop at the end, under the key "general".
    auto* general = new QWidget;
    auto* column = new QVBoxLayout(general);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    auto* language = new ui::SectionCard("language", kv::tr("language"), color(roles::highlight),
                                         {.titleSize = 15, .divider = true});
    auto* chips = new QHBoxLayout;
    const char* names[][2] = {{"English", "🇬🇧"}, {"Français", "🇫🇷"}, {"العربية", "🇸🇦"}};
    for (int i = 0; i < 3; ++i) {
        auto* chip = new ui::ChoiceChip(QString::fromUtf8(names[i][0]), {});
        chip->setLeading(QString::fromUtf8(names[i][1]));
        chip->setChecked(arabic() ? i == 2 : i == 0);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    language->body()->addLayout(chips);
    column->addWidget(language);
    auto* devices = new ui::SectionCard("devices", kv::tr("peripheral_devices"), color(roles::violet),
                                        {.titleSize = 15, .divider = true});
    devices->setTrailing(ui::actionIcon("refresh", kv::tr("refresh"), color(roles::violet), nullptr, true));
    devices->body()->addWidget(new ui::ToggleRow("qr_code_scanner", kv::tr("title_barcode_scanner"),
                                                 kv::tr("subtitle_barcode_scanner"), true,
                                                 color(roles::highlight), nullptr, true));
    devices->body()->addWidget(new ui::ToggleRow("point_of_sale", kv::tr("title_cash_drawer"),
                                                 kv::tr("subtitle_cash_drawer"), false,
                                                 color(roles::highlight), nullptr, true));
    column->addWidget(devices);
    column->addStretch(1);
    const std::pair<const char*, const char*> tabs[] = {
        {"general", "tune"}, {"receipt", "receipt_long"},   {"printers", "print"}, {"hardware", "devices"},
        {"scale", "scale"},  {"terminal", "point_of_sale"}, {"about", "info"}};
    // The key is a plain C string, so one side is made a std::string to compare the characters and
    // not the pointers. The other tabs get an empty page, as only the general one is looked at.
    for (const auto& [key, icon] : tabs)
        page->addPage(key, icon, kv::tr(key), key == std::string("general") ? general : new QWidget);
    window.show();
    save(window, out + "_side_navigation.png");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("kit_gallery");
    QDir().mkpath(dir);
    // The scheme must be set before the two lines below, which read the palette and the style
    // sheet from it, and before any widget is built, as the scenes take their colours while
    // building.
    ui::setCurrentScheme(ui::ColorScheme::fromSeed(ui::tokens::accent(0)));
    app.setPalette(ui::currentScheme().palette());
    app.setStyleSheet(ui::currentScheme().styleSheet());
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ar")}) {
        // The hook, the layout direction and the default locale are set together before the
        // scenes, because texts are translated and sample data picked while the widgets are built.
        // The language is captured by value, so the hook stays valid after this turn of the loop.
        localeHook() = [language] { return std::optional<QString>(language); };
        QGuiApplication::setLayoutDirection(language == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
        QLocale::setDefault(QLocale(language));
        // A file name prefix, not a folder: with the default directory the first picture is
        // kit_gallery/en_management.png. Each language adds ten pictures, thirty in all.
        const QString out = dir + "/" + language;
        managementScene(out);
        statesScene(out);
        detailScene(out);
        editorScene(out);
        rolesScene(out);
        pickersScene(out);
        settingsScene(out);
    }
    return 0;
}
