// The purchase orders: "/api/v1/purchase-orders" (list, a page of it when asked, create), "/api/v1/purchase-orders/<id>"
// (update, delete) and its actions "/approve", "/receive", "/payments" and "/cancel", served from the
// DemoShop's "purchase_orders" as purchasing speaks: camel case keys, text ids (UUIDs), the order
// under "data" without the envelope.
//
// How an order moves: it is saved "draft", "pending" or "ordered"; a "pending" one is approved; an
// "approved" or "partial" one receives goods, line by line, never more than a line still waits for
// (each received unit adds to the product's stock), and is "received" once every line is complete.
// Payments go to any order that is not cancelled, never above what is due. Any order not received
// can be cancelled; only a draft can be deleted. An update changes only what it sends; an order that
// has received goods keeps its lines (their quantities may change, not below what came) and cannot go
// back to draft, pending or ordered. A line an update names by its "id" keeps it. The server works
// out every amount.
#include <algorithm>
#include <set>

#include "purchase_documents.h"

namespace kv::fake {
namespace {

using Null = Rules::Null;
constexpr Shape kShape = Shape::plain;
// Half a cent, the slack for comparing amounts held as doubles. checkOrder also uses it when it
// compares quantities.
constexpr double kCent = 0.005;

const std::vector<std::string> kUnitTypes{"single", "box", "pack", "carton", "dozen"};
const std::vector<std::string> kPaymentMethods{"cash", "bank_transfer", "cheque", "credit"};

// A result above zero is how checkOrder and write both decide that an order has received goods.
// They must keep the same test, because write then matches lines by position and relies on
// checkOrder having compared them.
double receivedOf(const Json& order) {
    double received = 0;
    for (const auto& line : order["items"]) received += line.value("receivedQuantity", 0.0);
    return received;
}

// Each line is checked by its own Rules under a prefix such as "items.0.", then merged, so an
// error names the line and field it belongs to. A null from itemsToCheck leaves no lines to look
// at.
void checkOrderLines(DemoShop& shop, const Json& fields, Rules& rules) {
    const Json* list = itemsToCheck(fields, rules);
    if (!list) return;
    const Json& items = *list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string at = "items." + std::to_string(i);
        // An entry that is no object is reported and skipped, since the rules below look for keys
        // inside it.
        if (!items[i].is_object()) {
            rules.check(at, false, "Each line must be an object.");
            continue;
        }
        const Json& item = items[i];
        Rules line(item, at + ".");
        line.required("productId").required("quantity").required("unitCost");
        line.text("productId", Null::refused).text("variantId").text("parentProductId").text("notes");
        line.number("quantity", Null::refused, 0, true).number("unitCost", Null::refused, 0);
        line.number("taxRate", Null::allowed, 0).number("conversionFactor", Null::allowed, 0, true);
        line.oneOf("unitType", kUnitTypes);
        // The variant is searched for inside the product found, so the product has to be known
        // first. A variant id that belongs to another product is reported as not existing.
        if (!line.failed("productId")) {
            Json* product = productOf(shop, item["productId"]);
            line.exists("productId", product != nullptr);
            if (product && line.given("variantId") && !line.failed("variantId")) {
                line.exists("variantId", variantOf(*product, item["variantId"]) != nullptr);
            }
        }
        rules.merge(line);
    }
}

// Works in two stages. The first checks the request on its own, for create and update alike; the
// second, for updates only, compares it with the stored order. Returns the errors, empty when the
// request may be written.
Json checkOrder(DemoShop& shop, const Json& fields, const Json* order) {
    Rules rules(fields);
    if (!order) rules.required("supplierId").required("orderDate").required("items");
    rules.text("supplierId", Null::refused).dateTime("orderDate").dateTime("expectedDeliveryDate");
    rules.number("shippingCost", Null::allowed, 0).text("notes").text("terms");
    // A new order cannot start out cancelled. "approved", "partial" and "received" are in neither
    // list, so a request cannot set them directly; they come from the approve and receive actions.
    rules.oneOf("status", order ? std::vector<std::string>{"draft", "pending", "ordered", "cancelled"}
                                : std::vector<std::string>{"draft", "pending", "ordered"});
    if (fields.contains("status")) rules.required("status");
    if (rules.given("supplierId") && !rules.failed("supplierId")) {
        rules.exists("supplierId", shop.find("suppliers", fields["supplierId"]) != nullptr);
    }
    checkOrderLines(shop, fields, rules);
    // The second stage reads product ids and quantities without testing them again, so it may run
    // only on a request that passed the first.
    if (!order || !rules.passed()) return rules.errors();

    // What an order that has received goods may no longer do.
    const bool received = receivedOf(*order) > 0;
    // An empty string stands for "no status sent", which the checks below let through.
    const std::string status =
        fields.value("status", Json()).is_string() ? fields["status"].get<std::string>() : "";
    if (status == "cancelled" && (*order)["status"] == "received") {
        rules.check("status", false, "A received order cannot be cancelled.");
    } else if (received && !status.empty() && status != "cancelled") {
        // A partly received order may still be cancelled, but sending "ordered" for it is an
        // error, as that would hide the goods that came.
        rules.check("status", false, "An order that has received goods cannot go back to " + status + ".");
    }
    if (received && fields.contains("items")) {
        const Json& items = fields["items"];
        const Json& lines = (*order)["items"];
        // The lines count as the same when their number matches and each position holds the same
        // product and variant. Sending the same lines in another order therefore counts as
        // replacing them.
        bool same = items.size() == lines.size();
        for (std::size_t i = 0; same && i < items.size(); ++i) {
            // A missing variantId reads as null on both sides, so leaving it out equals sending
            // null.
            same = items[i]["productId"] == lines[i]["productId"] &&
                   items[i].value("variantId", Json()) == lines[i].value("variantId", Json());
            // With 4 units received, a new quantity of 4 passes and 3 is refused. This error
            // leaves `same` true, so the reply does not also claim that the lines were replaced.
            if (same &&
                items[i]["quantity"].get<double>() < lines[i].value("receivedQuantity", 0.0) - kCent) {
                rules.check("items." + std::to_string(i) + ".quantity", false,
                            "The quantity may not be less than what was received.");
            }
        }
        if (!same)
            rules.check("items", false, "The lines of an order that has received goods cannot be replaced.");
    }
    return rules.errors();
}

// Sets an order's fields from a checked request.
void write(DemoShop& shop, Json& order, const Json& fields) {
    // The supplier's name is copied into the order beside its id. The result of find is used
    // without a null test because checkOrder has already made sure that the supplier exists.
    if (fields.contains("supplierId")) {
        order["supplierId"] = fields["supplierId"];
        order["supplierName"] = shop.find("suppliers", fields["supplierId"])->value("name", Json());
    }
    for (const char* key : {"orderDate", "expectedDeliveryDate", "status", "notes", "terms"}) {
        if (fields.contains(key)) order[key] = fields[key];
    }
    // A null shipping cost is allowed in a request but stored as 0.0, so the order keeps a number
    // there.
    if (fields.contains("shippingCost"))
        order["shippingCost"] = fields["shippingCost"].is_null() ? Json(0.0) : fields["shippingCost"];
    if (fields.contains("items")) {
        // Once goods have come, the stored lines are changed in place, because building new ones
        // would lose their received quantities. Until then the list can be rebuilt from the
        // request.
        if (receivedOf(order) > 0) {
            // The same lines: new quantities and costs, what came stays.
            for (std::size_t i = 0; i < fields["items"].size(); ++i) {
                const Json& item = fields["items"][i];
                // Pairing by index holds because checkOrder refused any request whose lines differ
                // in number, product or variant from the stored ones. The line's id and
                // receivedQuantity are left alone.
                Json& line = order["items"][i];
                // The request says "quantity" where the stored line says "orderedQuantity".
                line["orderedQuantity"] = item["quantity"];
                line["unitCost"] = item["unitCost"];
                for (const char* key :
                     {"taxRate", "unitType", "conversionFactor", "parentProductId", "notes"}) {
                    // An optional key that was not sent keeps the line's present value.
                    if (item.contains(key)) line[key] = item[key];
                }
            }
        } else {
            // A line the update names by its id keeps that id; any other line gets a new one.
            std::set<std::string> kept;
            // Holds the ids of the stored lines that no line of the request has claimed yet.
            for (const auto& line : order["items"]) kept.insert(line["id"].get<std::string>());
            Json lines = Json::array();
            for (const auto& item : fields["items"]) {
                const Json id = item.value("id", Json());
                // The erase both tests and claims the id. If two lines of a request name the same
                // id, the first erase returns 1 and that line keeps it; the second returns 0 and
                // that line gets a new id, so ids stay unique within the order.
                const bool known = id.is_string() && kept.erase(id.get<std::string>()) > 0;
                lines.push_back(purchaseLine(shop, order["id"], item,
                                             known ? id.get<std::string>() : DemoShop::newTextId()));
            }
            order["items"] = std::move(lines);
        }
    }
    // Runs after the lines and shipping cost are in place. update reads dueAmount right after this
    // call to see whether the new total is still acceptable.
    purchaseTotals(order);
    order["updatedAt"] = nowIso();
}

// Text that is not in the form of an id gives null, just like an id that no order has.
const Json* orderOf(DemoShop& shop, const Args& args) {
    return isTextId(args.value(0)) ? shop.find("purchase_orders", Json(args.value(0).toStdString()))
                                   : nullptr;
}

FakeReply create(DemoShop& shop, const RecordedRequest& request) {
    const Json fields = bodyOf(request);
    if (Json errors = checkOrder(shop, fields, nullptr); !errors.empty()) return invalid(errors, kShape);
    // The order gets its id before write runs, because each new line is built with the id of its
    // order.
    Json order = newPurchaseOrder(shop, DemoShop::newTextId());
    write(shop, order, fields);
    return okReply(kShape, shop.insert("purchase_orders", std::move(order)));
}

// Whether an update would change nothing but cancel an order that is cancelled already (a cancel
// made offline, replayed as an update).
bool cancelsAgain(const Json& order, const Json& fields) {
    // Lets a repeated cancel succeed instead of meeting the refusal that other updates of a
    // cancelled order get.
    if (order["status"] != "cancelled") return false;
    // Each key must be harmless: "status" only with the value "cancelled", and besides it only
    // "cancel_reason". A single other key, such as "notes", makes it a real change. With no keys
    // at all the answer is true, as nothing would change.
    for (const auto& [key, value] : fields.items()) {
        if (key == "status" ? value != "cancelled" : key != "cancel_reason") return false;
    }
    return true;
}

FakeReply update(DemoShop& shop, const RecordedRequest& request, const Args& args) {
    const Json* order = orderOf(shop, args);
    if (!order) return notFound("Purchase order", kShape);
    const Json fields = bodyOf(request);
    // Has to come before the refusal below, which would otherwise turn the replay into an error.
    if (cancelsAgain(*order, fields)) return okReply(kShape, *order);
    if ((*order)["status"] == "cancelled") {
        return invalid(Json{{"status", Json::array({"A cancelled order cannot be changed."})}}, kShape);
    }
    if (Json errors = checkOrder(shop, fields, order); !errors.empty()) return invalid(errors, kShape);
    // The new due amount is known only after write has run, so the work is done on a copy. With
    // 100 paid and the lines cut to a total of 80, the copy's due amount is -20, the update is
    // refused, and the stored order is untouched.
    Json changed = *order;
    write(shop, changed, fields);
    if (changed["dueAmount"].get<double>() < -kCent) {
        return invalid(Json{{"items", Json::array({"The order's total may not fall below what was paid."})}},
                       kShape);
    }
    // The finished copy replaces the stored order as a whole.
    Json* kept = shop.edit("purchase_orders", (*order)["id"]);
    *kept = std::move(changed);
    return okReply(kShape, *kept);
}

FakeReply remove(DemoShop& shop, const Args& args) {
    const Json* order = orderOf(shop, args);
    if (!order) return notFound("Purchase order", kShape);
    if ((*order)["status"] != "draft") return refused(422, "Only a draft order can be deleted.", kShape);
    shop.remove("purchase_orders", (*order)["id"]);
    return okReply(kShape, nullptr);
}

FakeReply approve(DemoShop& shop, const Args& args) {
    const Json* order = orderOf(shop, args);
    if (!order) return notFound("Purchase order", kShape);
    // A "draft" or "ordered" order must first be updated to "pending". Approving twice is refused,
    // so the first approval's time and device name stay.
    if ((*order)["status"] != "pending") {
        return invalid(Json{{"status", Json::array({"Only a pending order can be approved."})}}, kShape);
    }
    Json* approved = shop.edit("purchase_orders", (*order)["id"]);
    (*approved)["status"] = "approved";
    (*approved)["approvedAt"] = nowIso();
    (*approved)["approvedBy"] = shop.terminal.value("device_name", Json());
    (*approved)["updatedAt"] = nowIso();
    return okReply(kShape, *approved);
}

// Works in two passes: the first checks every entry and sums the quantities by line, the second
// changes order and stock. One bad entry therefore stops the whole delivery before anything is
// written.
FakeReply receive(DemoShop& shop, const RecordedRequest& request, const Args& args) {
    const Json* order = orderOf(shop, args);
    if (!order) return notFound("Purchase order", kShape);
    const Json body = bodyOf(request);
    Rules rules(body);
    // The wrong status is recorded with the other errors instead of ending the check at once.
    if ((*order)["status"] != "approved" && (*order)["status"] != "partial") {
        rules.check("status", false, "Only an approved or partly received order can receive goods.");
    }
    rules.required("items").dateTime("receivedDate").text("notes");
    // Anything but an array becomes an empty list, so the loops below need no further test. The
    // reference is bound to a temporary, which it keeps alive to the end of the function.
    const Json& items = body.value("items", Json()).is_array() ? body["items"] : Json::array();
    if (!rules.failed("items") && items.empty())
        rules.check("items", false, "The items must be a list of at least one line.");
    std::map<std::string, double> coming;  // by line id, summed over the request
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string at = "items." + std::to_string(i);
        Rules item(items[i], at + ".");
        item.required("itemId").required("receivedQuantity");
        item.text("itemId", Null::refused).number("receivedQuantity", Null::refused, 0, true);
        if (!item.failed("itemId")) {
            const auto& lines = (*order)["items"];
            // Only this order's lines are searched, so the line id of another order counts as
            // unknown.
            const bool known = std::any_of(lines.begin(), lines.end(), [&](const Json& line) {
                return line["id"] == items[i]["itemId"];
            });
            item.exists("itemId", known);
        }
        if (item.passed()) {
            const std::string id = items[i]["itemId"].get<std::string>();
            // Added before the check, so entries for the same line are judged together. With 10
            // ordered and 4 received, 6 are left: an entry of 4 passes, and a second of 3 brings
            // the sum to 7 and is refused under its own index.
            coming[id] += items[i]["receivedQuantity"].get<double>();
            for (const auto& line : (*order)["items"]) {
                if (line["id"] != id) continue;
                const double left =
                    line["orderedQuantity"].get<double>() - line.value("receivedQuantity", 0.0);
                // The tiny margin allows for fractions in binary: 0.1 and 0.2 add up to slightly
                // more than 0.3 and must still fit a line that waits for 0.3.
                item.check("receivedQuantity", coming[id] <= left + 1e-9,
                           "The received quantity may not be greater than what is left to receive (" +
                               QString::number(left).toStdString() + ").");
            }
        }
        rules.merge(item);
    }
    if (!rules.passed()) return invalid(rules.errors(), kShape);

    Json* changed = shop.edit("purchase_orders", (*order)["id"]);
    bool complete = true;
    // Goes through all lines, also those the request does not name, because the order is complete
    // only when each of them is.
    for (auto& line : (*changed)["items"]) {
        const auto it = coming.find(line["id"].get<std::string>());
        if (it != coming.end()) {
            line["receivedQuantity"] = line.value("receivedQuantity", 0.0) + it->second;
            // When the product is no longer found, the line still counts as received and only the
            // stock step is skipped.
            if (Json* product = productOf(shop, line["productId"])) {
                shop.edit("products", (*product)["id"]);
                // Lines count in their own unit and stock in single units: if unitsPer gives 12,
                // receiving 2 adds 24 to the stock.
                const double units = it->second * unitsPer(line);
                Json* variant = variantOf(*product, line.value("variantId", Json()));
                Json& holder = variant ? *variant : *product;
                holder["stock_quantity"] = holder.value("stock_quantity", 0.0) + units;
                // For a variant, `holder` is the variant, so the product's own figure has to be
                // raised as well. Without a variant `holder` is the product already, and the test
                // keeps it from being raised twice.
                if (variant) (*product)["stock_quantity"] = product->value("stock_quantity", 0.0) + units;
                (*product)["updated_at"] = nowIso();
            }
        }
        // Uses the same margin as the check above, so a line filled up by fractions is not left
        // open by a rounding remainder.
        complete = complete &&
                   line["receivedQuantity"].get<double>() >= line["orderedQuantity"].get<double>() - 1e-9;
    }
    (*changed)["status"] = complete ? "received" : "partial";
    // Only the delivery that completes the order sets the date, with the current time when the
    // request gives none.
    if (complete)
        (*changed)["receivedDate"] = rules.given("receivedDate") ? body["receivedDate"] : Json(nowIso());
    (*changed)["updatedAt"] = nowIso();
    return okReply(kShape, *changed);
}

// Checks everything first and then appends one payment, so a refused request leaves the order as
// it was. The method is optional and is stored as "cash" when not given.
FakeReply pay(DemoShop& shop, const RecordedRequest& request, const Args& args) {
    const Json* order = orderOf(shop, args);
    if (!order) return notFound("Purchase order", kShape);
    const Json body = bodyOf(request);
    Rules rules(body);
    if ((*order)["status"] == "cancelled")
        rules.check("status", false, "A cancelled order takes no payment.");
    rules.required("amount").required("paymentDate");
    rules.number("amount", Null::refused, 0, true)
        .dateTime("paymentDate")
        .oneOf("paymentMethod", kPaymentMethods);
    rules.text("reference").text("notes");
    if (!rules.failed("amount")) {
        const double due = order->value("dueAmount", 0.0);
        // With 50.00 due, 50.00 passes and 50.01 is refused. An order without a dueAmount counts
        // as owing nothing.
        rules.check("amount", body["amount"].get<double>() <= due + kCent,
                    "The amount may not be greater than what is due (" +
                        QString::number(due, 'f', 2).toStdString() + ").");
    }
    if (!rules.passed()) return invalid(rules.errors(), kShape);

    Json* paid = shop.edit("purchase_orders", (*order)["id"]);
    (*paid)["payments"].push_back(Json{
        {"id", DemoShop::newTextId()},
        {"purchaseOrderId", (*paid)["id"]},
        {"paymentDate", body["paymentDate"]},
        {"amount", cents(body["amount"].get<double>())},
        {"paymentMethod", rules.given("paymentMethod") ? body["paymentMethod"] : Json("cash")},
        {"reference", body.value("reference", Json())},
        {"notes", body.value("notes", Json())},
        {"createdAt", nowIso()},
        {"createdBy", nullptr},
    });
    // Works out the order's amounts again now that the payment is in the list; the next payment is
    // checked against the dueAmount this leaves.
    purchaseTotals(*paid);
    (*paid)["updatedAt"] = nowIso();
    return okReply(kShape, *paid);
}

// Changes only the status and the time: received quantities, stock and payments stay as they are.
FakeReply cancel(DemoShop& shop, const Args& args) {
    const Json* order = orderOf(shop, args);
    if (!order) return notFound("Purchase order", kShape);
    // Cancelling again succeeds and returns the order unchanged, with its old updatedAt, so a
    // repeated call does no harm.
    if ((*order)["status"] == "cancelled") return okReply(kShape, *order);
    // The same rule that checkOrder applies to a cancel sent as an update; the two must stay in
    // step.
    if ((*order)["status"] == "received") {
        return invalid(Json{{"status", Json::array({"A received order cannot be cancelled."})}}, kShape);
    }
    Json* cancelled = shop.edit("purchase_orders", (*order)["id"]);
    (*cancelled)["status"] = "cancelled";
    (*cancelled)["updatedAt"] = nowIso();
    return okReply(kShape, *cancelled);
}

}  // namespace

// The handlers capture the shop by reference and share its collections, so goods received here
// show up in the stock of the shop's products.
void installPurchaseOrderRoutes(FakeBackOffice& server) {
    DemoShop& shop = server.shop();
    const QString base = QStringLiteral("/api/v1/purchase-orders");
    server.route("GET", base, [&shop](const RecordedRequest& r, const Args&) {
        return listReply(kShape, r, shop.collection("purchase_orders"));
    });
    server.route("POST", base, [&shop](const RecordedRequest& r, const Args&) { return create(shop, r); });
    server.route("PUT", base + "/<arg>",
                 [&shop](const RecordedRequest& r, const Args& a) { return update(shop, r, a); });
    server.route("DELETE", base + "/<arg>",
                 [&shop](const RecordedRequest&, const Args& a) { return remove(shop, a); });
    server.route("POST", base + "/<arg>/approve",
                 [&shop](const RecordedRequest&, const Args& a) { return approve(shop, a); });
    server.route("POST", base + "/<arg>/receive",
                 [&shop](const RecordedRequest& r, const Args& a) { return receive(shop, r, a); });
    server.route("POST", base + "/<arg>/payments",
                 [&shop](const RecordedRequest& r, const Args& a) { return pay(shop, r, a); });
    server.route("POST", base + "/<arg>/cancel",
                 [&shop](const RecordedRequest&, const Args& a) { return cancel(shop, a); });
}

}  // namespace kv::fake
