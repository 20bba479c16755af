// The demo shop's paperwork: suppliers, quotes, invoices (one partly paid) and a purchase order in
// every status, so that the back-office screens have something to show. Amounts are worked out by the
// same code as the routes'; dates are counted from today, ids are fixed, so the shop is the same on
// every run of a day.
#include <QDate>
#include <QUuid>

#include "purchase_documents.h"
#include "sales_documents.h"

namespace kv::fake {
namespace {

// A fixed text id for the demo's record of that name.
std::string seedId(const char* name) {
    // A version 5 UUID is computed from this namespace and the name, so a name yields the same id
    // on every run. Changing the namespace or a key changes the ids derived from it.
    static const QUuid space(QStringLiteral("6f1c0d52-3b8e-4f0a-9a63-0c1f3c2d7e10"));
    return QUuid::createUuidV5(space, QString::fromLatin1(name)).toString(QUuid::WithoutBraces).toStdString();
}

// A date as yyyy-MM-dd, counted from the current day: negative numbers lie in the past, positive
// ones ahead.
std::string day(int fromToday) {
    return QDate::currentDate().addDays(fromToday).toString(Qt::ISODate).toStdString();
}

// A local time of that day, as purchasing writes it.
std::string dayAt(int fromToday, const char* time = "09:00:00.000") {
    // The text carries no zone suffix, which is what makes it a local time.
    return day(fromToday) + "T" + time;
}

// --- Suppliers -------------------------------------------------------------------------------------

struct SupplierRow {
    // Fed to seedId for the record's id; purchase orders refer to their supplier by this same key.
    const char* key;
    const char* name;
    const char* code;
    const char* email;
    const char* phone;
    const char* address;
    const char* taxNumber;
    const char* contact;
    double creditLimit;
    int termDays;
};

// Each supplier key used in addPurchaseOrders must appear here, because the record found there is
// dereferenced without a check.
constexpr SupplierRow kSuppliers[] = {
    {"supplier-1", "Coopérative Agricole Souss", "SUP-001", "commandes@souss-coop.example", "0528221100",
     "Zone industrielle, Agadir", "IF-41002231", "Brahim Ait Lahcen", 50000, 30},
    {"supplier-2", "Huileries de Meknès", "SUP-002", "ventes@huileries-meknes.example", "0535512233",
     "Route de Fès km 4, Meknès", "IF-35110876", "Laila Bennis", 30000, 45},
    {"supplier-3", "Atlas Emballages et Entretien", "SUP-003", "contact@atlas-emballages.example",
     "0522608844", "Quartier Aïn Sebaâ, Casablanca", "IF-22014590", "Youness Kabbaj", 15000, 15},
};

// Supplier records use camelCase keys, as purchase orders do, unlike the snake_case of quotes and
// invoices. Their ids are UUID texts rather than numbers from the shop's counter.
void addSuppliers(DemoShop& shop) {
    for (const auto& row : kSuppliers) {
        shop.insert("suppliers", Json{
                                     {"id", seedId(row.key)},
                                     {"name", row.name},
                                     {"code", row.code},
                                     {"email", row.email},
                                     {"phone", row.phone},
                                     {"address", row.address},
                                     {"taxNumber", row.taxNumber},
                                     {"contactPerson", row.contact},
                                     {"balance", 0.0},
                                     {"creditLimit", row.creditLimit},
                                     {"paymentTermDays", row.termDays},
                                     {"status", "active"},
                                     {"notes", nullptr},
                                     {"createdAt", dayAt(-90)},
                                     {"updatedAt", dayAt(-90)},
                                 });
    }
}

// --- Quotes and invoices ------------------------------------------------------------------------------

// A request line: product, variant (0: none), quantity, unit price, discount, tax rate.
Json line(int product, int variant, double quantity, double price, const char* discountType, double discount,
          double taxRate) {
    // Shaped like a line sent by a client, so that linesOf can take it as it takes a request's.
    // Ids are numbers here, and variant 0 turns into null.
    return Json{
        {"product_id", product},         {"variant_id", variant ? Json(variant) : Json(nullptr)},
        {"quantity", quantity},          {"unit_price", price},
        {"discount_type", discountType}, {"discount_value", discount},
        {"tax_rate", taxRate},
    };
}

// Wraps the id as a request body would carry it. Customer ids count the rows of kCustomers from 1,
// so 3 is the third row; reordering that table changes who the documents belong to.
void setCustomerOf(DemoShop& shop, Json& document, int customerId) {
    setCustomer(shop, document, Json{{"customer_id", customerId}});
}

// Adds one sent quote and one that keeps the status newQuote gives it. The customers and products
// must already be in the shop, since both are referred to by id.
void addQuotes(DemoShop& shop) {
    Json sent = newQuote(shop);
    setCustomerOf(shop, sent, 3);
    sent["quote_date"] = day(-5);
    sent["valid_until"] = day(25);
    sent["status"] = "sent";
    sent["notes"] = "Monthly order for the riad's kitchen.";
    sent["terms"] = "Prices valid 30 days. Delivery in Marrakech included.";
    // Before discounts the lines come to 5 x 35 = 175, 10 x 45 = 450 and 2 x 160 = 320. Variant 15
    // is the fifteenth row of kVariants, the 1 L teapot, whose price there is also 160.
    sent["items"] =
        linesOf(shop,
                Json::array({line(201, 0, 5, 35, "percent", 5, 10), line(207, 0, 10, 45, "amount", 20, 20),
                             line(705, 15, 2, 160, "percent", 0, 20)}),
                "quote_items");
    sent["created_at"] = dayAt(-5);
    // Called once the items are in place, because the amounts depend on them.
    total(sent);
    shop.insert("quotes", std::move(sent));

    Json draft = newQuote(shop);
    setCustomerOf(shop, draft, 1);
    draft["quote_date"] = day(0);
    draft["valid_until"] = day(15);
    draft["items"] = linesOf(
        shop, Json::array({line(603, 0, 12, 16, "percent", 0, 10), line(611, 0, 3, 65, "percent", 10, 20)}),
        "quote_items");
    draft["created_at"] = dayAt(0);
    total(draft);
    shop.insert("quotes", std::move(draft));
}

// Adds one invoice with a part payment that falls due in 10 days, and one without payments that
// fell due 15 days ago.
void addInvoices(DemoShop& shop) {
    Json partial = newInvoice(shop);
    setCustomerOf(shop, partial, 2);
    partial["invoice_date"] = day(-20);
    partial["due_date"] = day(10);
    partial["terms"] = "Payable within 30 days.";
    partial["items"] = linesOf(
        shop, Json::array({line(801, 16, 2, 150, "amount", 20, 20), line(504, 0, 6, 18, "percent", 0, 20)}),
        "invoice_items");
    partial["created_at"] = dayAt(-20);
    total(partial);
    // The lines come to 2 x 150 + 6 x 18 = 408 before discounts, so this payment of 200 leaves a
    // part open.
    partial["payments"].push_back(Json{
        {"id", shop.nextId("invoice_payments")},
        {"payment_date", day(-12)},
        {"amount", 200.0},
        {"payment_method", "cash"},
        {"reference", nullptr},
        {"notes", "First instalment"},
    });
    // Has to follow both the total and the payment, as what remains due depends on the two.
    settle(partial);
    shop.insert("invoices", std::move(partial));

    Json overdue = newInvoice(shop);
    setCustomerOf(shop, overdue, 5);
    overdue["invoice_date"] = day(-45);
    overdue["due_date"] = day(-15);
    overdue["items"] = linesOf(shop, Json::array({line(606, 0, 4, 35, "percent", 0, 0)}), "invoice_items");
    overdue["created_at"] = dayAt(-45);
    total(overdue);
    // Called even though no payment was added: the whole 4 x 35 = 140, untaxed and undiscounted,
    // is still owed.
    settle(overdue);
    shop.insert("invoices", std::move(overdue));
}

// --- Purchase orders ---------------------------------------------------------------------------------

// A line of a purchase order: product (and variant, 0 for none), quantity, unit cost, tax rate, unit
// type, and how much of it has come.
struct PurchaseLineRow {
    int product;
    int variant;
    // Counted in `unitType`, as is the unit cost: 4 with "carton" and 150 means four cartons at
    // 150 each.
    double quantity;
    double unitCost;
    double taxRate;
    const char* unitType;
    // In the same unit as `quantity`: three dozen that have fully arrived are 3, not 36.
    double received;
};

struct PurchaseOrderRow {
    // Seeds the order's id, and for a paid order also the payment's id and reference, so it must
    // be unique among the rows.
    const char* key;
    const char* supplier;
    const char* status;
    // A positive count; the other dates of the order are offsets from this day.
    int orderedDaysAgo;
    double shipping;
    double paid;  // one payment of this amount, when above 0
    std::vector<PurchaseLineRow> lines;
};

// Builds each order from its row: header first, then lines, approval, receipt and payment, with
// the totals last. Relies on addSuppliers having run and on the catalogue being loaded.
void addPurchaseOrders(DemoShop& shop) {
    const std::vector<PurchaseOrderRow> rows{
        {"po-draft",
         "supplier-3",
         "draft",
         1,
         0,
         0,
         {{701, 0, 24, 8.5, 20, "single", 0}, {706, 0, 12, 7, 20, "single", 0}}},
        {"po-pending",
         "supplier-1",
         "pending",
         3,
         50,
         0,
         {{101, 0, 60, 4, 0, "single", 0}, {106, 0, 80, 5.5, 0, "single", 0}}},
        {"po-ordered", "supplier-2", "ordered", 5, 0, 0, {{602, 0, 4, 150, 10, "carton", 0}}},
        {"po-approved",
         "supplier-2",
         "approved",
         8,
         80,
         0,
         {{601, 7, 40, 30, 10, "single", 0}, {601, 8, 20, 58, 10, "single", 0}}},
        {"po-partial",
         "supplier-1",
         "partial",
         12,
         50,
         500,
         {{201, 0, 30, 24, 10, "single", 18}, {206, 0, 5, 110, 20, "single", 5}}},
        {"po-received",
         "supplier-3",
         "received",
         20,
         0,
         0,
         {{703, 0, 3, 60, 20, "dozen", 3}, {702, 0, 20, 17, 20, "single", 20}}},
        {"po-cancelled", "supplier-1", "cancelled", 30, 0, 0, {{110, 0, 10, 85, 0, "single", 0}}},
    };
    // Runs on across the orders so that no two lines share an id: the first order takes po-line-1
    // and po-line-2, the next starts at po-line-3. A line added in the middle shifts the ids of
    // those after it.
    int lineNumber = 0;
    for (const auto& row : rows) {
        Json order = newPurchaseOrder(shop, seedId(row.key));
        // Fails if the supplier is not in the shop yet. Its name is copied into the order next to
        // the id.
        const Json supplier = *shop.find("suppliers", Json(seedId(row.supplier)));
        order["supplierId"] = supplier["id"];
        order["supplierName"] = supplier["name"];
        order["orderDate"] = dayAt(-row.orderedDaysAgo);
        // A week after ordering: an order placed 1 day ago is expected in 6 days, one placed 20
        // days ago was expected 13 days ago.
        order["expectedDeliveryDate"] = dayAt(-row.orderedDaysAgo + 7);
        order["status"] = row.status;
        order["shippingCost"] = row.shipping;
        order["createdAt"] = dayAt(-row.orderedDaysAgo);
        order["updatedAt"] = dayAt(-row.orderedDaysAgo);
        for (const auto& l : row.lines) {
            const std::string lineKey = "po-line-" + std::to_string(++lineNumber);
            // Purchasing takes product and variant ids as text, so 601 with variant 7 goes in as
            // "601" and "7".
            Json item{{"productId", std::to_string(l.product)},
                      {"variantId", l.variant ? Json(std::to_string(l.variant)) : Json(nullptr)},
                      {"quantity", l.quantity},
                      {"unitCost", l.unitCost},
                      {"taxRate", l.taxRate},
                      {"unitType", l.unitType}};
            Json purchase = purchaseLine(shop, order["id"], item, seedId(lineKey.c_str()));
            // Set on the finished line, as the item handed to purchaseLine says nothing about
            // goods received.
            purchase["receivedQuantity"] = l.received;
            order["items"].push_back(std::move(purchase));
        }
        const std::string status = row.status;
        // The day after ordering. Orders in the other statuses get no approval set here, cancelled
        // ones included.
        if (status == "approved" || status == "partial" || status == "received") {
            order["approvedAt"] = dayAt(-row.orderedDaysAgo + 1);
            order["approvedBy"] = "Salma Benali";
        }
        // For the order placed 20 days ago this is 14 days ago, one day ahead of the expected
        // delivery.
        if (status == "received") order["receivedDate"] = dayAt(-row.orderedDaysAgo + 6);
        // Only "po-partial" has an amount: 500, paid two days after ordering, under the reference
        // "VIR-po-partial".
        if (row.paid > 0) {
            const std::string paymentKey = std::string(row.key) + "-payment";
            order["payments"].push_back(Json{
                {"id", seedId(paymentKey.c_str())},
                {"purchaseOrderId", order["id"]},
                {"paymentDate", dayAt(-row.orderedDaysAgo + 2)},
                {"amount", row.paid},
                {"paymentMethod", "bank_transfer"},
                {"reference", "VIR-" + std::string(row.key)},
                {"notes", nullptr},
                {"createdAt", dayAt(-row.orderedDaysAgo + 2)},
                {"createdBy", "Salma Benali"},
            });
        }
        // Left until shipping cost, lines and payment are all set, so the totals are worked out on
        // the complete order.
        purchaseTotals(order);
        shop.insert("purchase_orders", std::move(order));
    }
}

}  // namespace

// Called by DemoShop::demo() once the catalogue and the customers are in.
void addDemoDocuments(DemoShop& shop) {
    // Must come before addPurchaseOrders, which looks the suppliers up. DemoShop::demo() clears
    // the shop's changes after this function returns, so seeding does not count as a change.
    addSuppliers(shop);
    addQuotes(shop);
    addInvoices(shop);
    addPurchaseOrders(shop);
}

}  // namespace kv::fake
