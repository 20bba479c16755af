// The wire records of purchasing: their defaults and strict reading, the writer's forms of numbers
// and date-times, the request bodies and the mappers both ways.
#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "features/purchases/data/purchase_dtos.h"

using namespace kv;

namespace {

// Holds just the keys an order cannot be read without. Tests add or spoil one key at a time, so a
// difference in the result comes from that key.
Json minimalOrder() {
    return Json{
        {"id", "po-1"}, {"orderNumber", "PO-000001"}, {"supplierId", "s-1"}, {"orderDate", "2025-03-01"}};
}

// The quantity is an integer on purpose: reading accepts it, and the writer must still give it
// back as a real.
Json line(const char* id) {
    return Json{{"id", id},     {"purchaseOrderId", "po-1"}, {"productId", "101"}, {"productName", "Tea"},
                {"sku", "TEA"}, {"orderedQuantity", 3},      {"unitCost", 4.5}};
}

}  // namespace

TEST(PurchaseDtosTest, AMinimalOrderTakesItsDefaultsAndMapsWithTheTimeOfMapping) {
    const PurchaseOrderDto dto = PurchaseOrderDto::fromJson(minimalOrder());
    EXPECT_EQ(dto.status, "draft");
    EXPECT_EQ(dto.paymentStatus, "unpaid");
    EXPECT_EQ(dto.total.toDouble(), 0);
    EXPECT_EQ(dto.dueAmount.toDouble(), 0);
    EXPECT_TRUE(dto.items.empty());
    EXPECT_TRUE(dto.payments.empty());
    // A date without a time is read as midnight in local time, not in UTC.
    EXPECT_EQ(dto.orderDate, QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    EXPECT_EQ(dto.orderDate.timeSpec(), Qt::LocalTime);

    // The time is passed in, so the test can compare exactly without depending on the clock.
    const QDateTime now(QDate(2026, 1, 2), QTime(10, 30));
    const PurchaseOrder order = dto.toEntity(now);
    // The record has no createdAt or updatedAt, so both take the time of mapping. Other absent
    // fields, such as approvedAt, stay empty.
    EXPECT_EQ(order.createdAt, now);
    EXPECT_EQ(order.updatedAt, now);
    EXPECT_FALSE(order.approvedAt);
    EXPECT_FALSE(order.createdBy);
}

TEST(PurchaseDtosTest, LinesSuppliersAndPaymentsTakeTheirDefaults) {
    const PurchaseOrderItemDto item = PurchaseOrderItemDto::fromJson(line("l-1"));
    EXPECT_EQ(item.unitType, "single");
    EXPECT_FALSE(item.conversionFactor);
    EXPECT_EQ(item.orderedQuantity, 3);
    EXPECT_EQ(item.receivedQuantity, 0);

    const struct {
        Json terms;
        int days;
    } supplierCases[] = {{30.9, 30}, {nullptr, 0}, {12, 12}};
    for (const auto& c : supplierCases) {
        const SupplierDto s =
            SupplierDto::fromJson(Json{{"id", "s-1"}, {"name", "Souss"}, {"paymentTermDays", c.terms}});
        EXPECT_EQ(s.paymentTermDays, c.days) << c.terms.dump();
        EXPECT_EQ(s.status, "active");
    }

    const PurchasePaymentDto p = PurchasePaymentDto::fromJson(Json{
        {"id", "p-1"}, {"purchaseOrderId", "po-1"}, {"paymentDate", "2025-03-02T10:00:00Z"}, {"amount", 50}});
    EXPECT_EQ(p.paymentMethod, "cash");
    // The Z at the end makes this a UTC time, unlike the date-only form above, which is local.
    EXPECT_EQ(p.paymentDate.timeSpec(), Qt::UTC);
}

TEST(PurchaseDtosTest, AReadFailsOnAWrongTypeAMissingKeyOrABadDate) {
    // Each case starts from a valid order and changes one thing, so the exception can only come
    // from that change. The lambdas are called on the spot to build the records inside the table.
    const struct {
        const char* what;
        Json order;
    } cases[] = {
        {"numeric id",
         [] {
             Json o = minimalOrder();
             o["id"] = 7;
             return o;
         }()},
        {"no supplier",
         [] {
             Json o = minimalOrder();
             o.erase("supplierId");
             return o;
         }()},
        {"bad date",
         [] {
             Json o = minimalOrder();
             // Day-first dates are refused; a guess could swap day and month without notice.
             o["orderDate"] = "01/03/2025";
             return o;
         }()},
        {"amount as text",
         [] {
             Json o = minimalOrder();
             // Text that looks like a number is not converted.
             o["total"] = "12";
             return o;
         }()},
        {"one bad line",
         [] {
             Json o = minimalOrder();
             // The first line is complete and the second has only an id. The whole order fails;
             // the bad line is not dropped, which would leave an order with fewer lines than were
             // sent.
             o["items"] = Json::array({line("l-1"), Json{{"id", "l-2"}}});
             return o;
         }()},
        {"line id as number",
         [] {
             Json o = minimalOrder();
             Json l = line("l-1");
             // The type check on ids reaches into the lines, not just the order itself.
             l["id"] = 3;
             o["items"] = Json::array({l});
             return o;
         }()},
    };
    for (const auto& c : cases) EXPECT_THROW(PurchaseOrderDto::fromJson(c.order), Exception) << c.what;
}

TEST(PurchaseDtosTest, TheWriterKeepsEveryKeyInOrderWithRealsAndMillisecondDates) {
    Json input = minimalOrder();
    // With orderDate this covers three forms of date: local without a zone, UTC, and an offset.
    // 10:00 at +02:00 is 08:00 UTC, which is what the writer gives.
    input["expectedDeliveryDate"] = "2025-03-01T08:00:00Z";
    input["receivedDate"] = "2025-03-05T10:00:00+02:00";
    input["shippingCost"] = 3;
    input["items"] = Json::array({line("l-1")});
    const Json written = PurchaseOrderDto::fromJson(input).toJson();

    EXPECT_EQ(written["orderDate"], "2025-03-01T00:00:00.000");
    EXPECT_EQ(written["expectedDeliveryDate"], "2025-03-01T08:00:00.000Z");
    EXPECT_EQ(written["receivedDate"], "2025-03-05T08:00:00.000Z");  // an offset is written in UTC
    // The input was the integer 3. The test compares the dumped text because a numeric comparison
    // would accept 3 as well as 3.0.
    EXPECT_EQ(written["shippingCost"].dump(), "3.0");
    EXPECT_EQ(written["items"][0]["orderedQuantity"].dump(), "3.0");
    // An absent value is written as null and its key is kept, so the key list below is complete
    // even for a minimal order.
    EXPECT_TRUE(written["approvedAt"].is_null());
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items()) keys.push_back(key);
    // The order is not alphabetical, so this also relies on Json keeping keys as they were
    // inserted.
    EXPECT_EQ(keys, (std::vector<std::string>{"id",           "orderNumber", "supplierId",
                                              "supplierName", "orderDate",   "expectedDeliveryDate",
                                              "receivedDate", "status",      "paymentStatus",
                                              "subtotal",     "taxAmount",   "discountAmount",
                                              "shippingCost", "total",       "paidAmount",
                                              "dueAmount",    "notes",       "terms",
                                              "items",        "payments",    "approvedAt",
                                              "approvedBy",   "createdAt",   "updatedAt",
                                              "createdBy"}));
    // What was written reads back to the same record.
    EXPECT_EQ(PurchaseOrderDto::fromJson(written), PurchaseOrderDto::fromJson(input));

    const Json supplier =
        SupplierDto::fromJson(Json{{"id", "s"}, {"name", "n"}, {"paymentTermDays", 30.9}}).toJson();
    // Whole days are written as an integer, without the .0 that amounts get.
    EXPECT_EQ(supplier["paymentTermDays"].dump(), "30");
    EXPECT_EQ(supplier["balance"].dump(), "0.0");
}

// The order is given more than a create request may carry, to show what the mapper leaves out and
// what it renames.
TEST(PurchaseDtosTest, ACreateRequestSendsNoTemporaryLineIdsAndKeepsTheServersOnes) {
    PurchaseOrder order;
    order.id = "po-1";
    order.orderNumber = "PO-000001";
    order.supplierId = "s-1";
    order.orderDate = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
    order.status = "pending";
    order.paymentStatus = "partial";
    order.shippingCost = Money::fromDouble(15);
    // The two lines differ in the kind of id: new-1 must not reach the body, while line-7 must be
    // sent as it is.
    PurchaseOrderItem a{.id = "new-1",
                        .productId = "101",
                        .productName = "Tea",
                        .orderedQuantity = 3,
                        .unitCost = ExactAmount::of(4)};
    PurchaseOrderItem b{.id = "line-7",
                        .productId = "102",
                        .productName = "Mint",
                        .orderedQuantity = 1,
                        .unitCost = ExactAmount::of(2)};
    order.items = {a, b};

    const Json body = PurchaseOrderMapper::toCreateDto(order).toJson();
    EXPECT_EQ(body["status"], "pending");
    // The order does have a payment status, partial, so its absence here is the mapper's choice
    // and not an unset field.
    EXPECT_FALSE(body.contains("paymentStatus"));
    EXPECT_FALSE(body.contains("id"));
    EXPECT_EQ(body["shippingCost"].dump(), "15.0");
    EXPECT_FALSE(body["items"][0].contains("id"));
    // The line's orderedQuantity is sent under the shorter key quantity.
    EXPECT_EQ(body["items"][0]["quantity"].dump(), "3.0");
    EXPECT_EQ(body["items"][1]["id"], "line-7");
    // An unset variantId is sent as null, whereas id and productName are left out altogether; the
    // two are different on the wire.
    EXPECT_TRUE(body["items"][0]["variantId"].is_null());
    EXPECT_FALSE(body["items"][0].contains("productName"));
}

// Whole bodies are compared as text, which fixes the key order, the real-number form and the
// explicit nulls together.
TEST(PurchaseDtosTest, PaymentAndReceiptBodiesAlwaysCarryNotesAsNull) {
    const Json payment =
        AddPurchasePaymentDto{.amount = Money::fromDouble(50),
                              .paymentDate = QDateTime(QDate(2025, 3, 2), QTime(10, 0), Qt::UTC),
                              .paymentMethod = "cheque",
                              .reference = std::nullopt}
            .toJson();
    EXPECT_EQ(
        payment.dump(),
        R"({"amount":50.0,"paymentDate":"2025-03-02T10:00:00.000Z","paymentMethod":"cheque","reference":null,"notes":null})");
    // This date is local, so it is written without a Z and the expected text is the same in
    // whatever zone the test runs.
    const Json receipt = ReceivePurchaseItemsDto{.items = {{.itemId = "l-1", .receivedQuantity = 5}},
                                                 .receivedDate = QDateTime(QDate(2025, 3, 2), QTime(10, 0))}
                             .toJson();
    EXPECT_EQ(
        receipt.dump(),
        R"({"items":[{"itemId":"l-1","receivedQuantity":5.0}],"receivedDate":"2025-03-02T10:00:00.000","notes":null})");
}

// Amounts are kept to the cent as they are read (the list file writes them so), a unit cost as the
// decimal it was written as; the record the screens use holds the same figures.
TEST(PurchaseDtosTest, AmountsAreKeptToTheCentAndAUnitCostAsWritten) {
    Json o = minimalOrder();
    // Amounts round to the nearest cent, halves upwards: 135.555 becomes 13556 cents and 0.125
    // becomes 13. The line total 12.374 goes down to 1237.
    o["total"] = 135.555;
    o["dueAmount"] = 0.125;
    o["items"] = Json::array({line("l-1")});
    // Three decimals must survive here; kept as an amount in cents this would turn into 4.13.
    o["items"][0]["unitCost"] = 4.125;
    o["items"][0]["total"] = 12.374;
    // Both times are set so that toEntity has no gap to fill. Otherwise the time of mapping would
    // appear in the order and the last comparison with written would fail.
    o["createdAt"] = o["updatedAt"] = "2025-03-01T08:00:00.000Z";
    const PurchaseOrderDto dto = PurchaseOrderDto::fromJson(o);
    EXPECT_EQ(dto.total, Money::fromCents(13556));
    EXPECT_EQ(dto.dueAmount, Money::fromCents(13));
    EXPECT_EQ(dto.items[0].unitCost.toString(), "4.125");
    EXPECT_EQ(dto.items[0].total, Money::fromCents(1237));
    const Json written = dto.toJson();
    EXPECT_EQ(written["total"].dump(), "135.56");
    EXPECT_EQ(written["dueAmount"].dump(), "0.13");
    EXPECT_EQ(written["items"][0]["unitCost"].dump(), "4.125");
    EXPECT_EQ(written["items"][0]["total"].dump(), "12.37");

    const PurchaseOrder order = dto.toEntity();
    EXPECT_EQ(order.total, dto.total);
    EXPECT_EQ(order.items[0].unitCost, dto.items[0].unitCost);
    // Back in the wire form each line carries its order's id again.
    const PurchaseOrderDto back = PurchaseOrderDto::of(order);
    EXPECT_EQ(back.items[0].purchaseOrderId, "po-1");
    // Equal JSON after going to the entity and back shows that the mapping loses no field and
    // rounds nothing a second time.
    EXPECT_EQ(back.toJson(), written);
}
