// The shift endpoints: opening, closing, cash movements and the summary, kept in the "shifts" and
// "cash_transactions" collections of the shop.

#include <QDateTime>

#include <cmath>
#include <optional>
#include <string>

#include "route_kit.h"

namespace kv::fake {

namespace {

// A terminal id kept as text ("1") or as a number, as an integer; `fallback` when it is neither.
long long idOf(const Json& value, long long fallback) {
    // Both 12 and "12" give 12; "abc", 1.5, null and an empty text give the fallback.
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_string()) {
        bool ok = false;
        const long long id = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
        if (ok) return id;
    }
    return fallback;
}

// Reports a single field. The shift routes stop at the first problem they find and do not gather
// several.
FakeReply invalidField(const std::string& field, const std::string& problem) {
    return invalid(Json{{field, Json::array({problem})}});
}

// The tests run from left to right: indexing a constant object by a key it lacks is not allowed,
// so `contains` must come first.
bool isNumber(const Json& body, const char* key) {
    return body.is_object() && body.contains(key) && body[key].is_number();
}

// A field left out is as good as null; only a value of another type fails.
bool isTextOrNull(const Json& body, const char* key) {
    return !body.contains(key) || body[key].is_null() || body[key].is_string();
}

const Json* shiftOf(DemoShop& shop, const Args& args) {
    const auto id = integerIdOf(args.value(0));
    return id ? shop.find("shifts", *id) : nullptr;
}

// Gives no time for null, for a value that is not text and for text that cannot be parsed, so a
// shift's null "closed_at" reads as "not closed yet".
std::optional<QDateTime> timeOf(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const QDateTime t =
        QDateTime::fromString(QString::fromStdString(value.get<std::string>()), Qt::ISODateWithMs);
    return t.isValid() ? std::optional(t) : std::nullopt;
}

double numberOr(const Json& object, const char* key, double fallback) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

// Whether a pushed order belongs to the shift: it names the shift ("shift_id"); or else it was made
// while the shift was open (its "created_at", the till's local time) by the shift's user, when it
// names its cashier.
bool ofShift(const Json& order, const Json& shift) {
    // An order that names a shift is decided by that alone, whatever its time or cashier. Ids are
    // compared as integers, so "7" matches 7.
    if (order.contains("shift_id") && !order["shift_id"].is_null())
        return idOf(order["shift_id"], 0) == shift["id"];
    const Json details = paymentDetailsOf(order);
    // The order's own cashier goes before the one in its payment details. When neither names one,
    // time alone decides.
    const Json cashier =
        order.contains("cashier_id") ? order["cashier_id"] : details.value("cashier_id", Json());
    if (!cashier.is_null() && idOf(cashier, 0) != shift.value("user_id", 0LL)) return false;
    const auto made = timeOf(order.value("created_at", Json()));
    const auto opened = timeOf(shift["opened_at"]);
    // Without a readable time on both sides the order cannot be placed and is left out.
    if (!made || !opened || *made < *opened) return false;
    const auto closed = timeOf(shift["closed_at"]);
    // An open shift has no upper limit. Both ends count as inside, so an order made at the very
    // moment of closing belongs to the shift.
    return !closed || *made <= *closed;
}

// The money of a shift as the server counts it: the orders pushed for it (cash kept, cash given
// back, what each payment method took) and the cash movements the terminal sent (drops and payouts
// by their size; sale and refund movements in and out).
struct Figures {
    // cashRefunds, drops and payouts are kept as positive sizes that expectedCash subtracts. The
    // sales figures add signed amounts, so a refund with a negative total lowers totalSales,
    // cardSales and creditSales.
    double cashSales = 0, cashRefunds = 0, drops = 0, payouts = 0, totalSales = 0, cardSales = 0,
           creditSales = 0;
    int orders = 0, movements = 0;
    Json byMethod = Json::object();
};

// Counts afresh from the shop's orders and cash movements on each call and stores nothing, so an
// order that arrives later is in the next result.
Figures shiftFiguresOf(DemoShop& shop, const Json& shift) {
    Figures f;
    for (const auto& order : shop.collection("orders")) {
        if (!ofShift(order, shift)) continue;
        const Json details = paymentDetailsOf(order);
        const double total = numberOr(order, "total_amount", 0);
        const std::string method = order.value("payment_method", Json()).is_string()
                                       ? order["payment_method"].get<std::string>()
                                       : "unknown";
        // Either sign is enough: the mode in the payment details or a negative total.
        const bool refund = details.value("mode", Json()) == "refund" || total < 0;
        ++f.orders;
        f.totalSales += total;
        Json& bucket = f.byMethod[method];
        // Indexing with a new method creates a null entry, which is turned into an empty bucket
        // before it is counted in.
        if (!bucket.is_object()) bucket = Json{{"count", 0}, {"total", 0.0}};
        bucket["count"] = bucket.value("count", 0) + 1;
        bucket["total"] = cents(bucket.value("total", 0.0) + total);
        if (method == "cash") {
            // Takes the cash paid, or the order total when no "paid" number is there. The size is
            // used and the refund flag picks the side: a refund of -20 adds 20 to cashRefunds.
            const double cash = std::abs(numberOr(details, "paid", total));
            (refund ? f.cashRefunds : f.cashSales) += cash;
        } else if (method == "card") {
            f.cardSales += total;
        } else if (method == "credit") {
            f.creditSales += total;
        }
    }
    for (const auto& t : shop.collection("cash_transactions")) {
        if (t.value("shift_id", Json()) != shift["id"]) continue;
        // Every movement of the shift is counted, also one whose type is none of the four below
        // and so adds no money.
        ++f.movements;
        const std::string type = t.value("type", std::string());
        const double amount = numberOr(t, "amount", 0);
        // A drop sent as 50 or as -50 takes 50 from the drawer. Only a "sale" keeps its sign, so a
        // negative one lowers cashSales.
        if (type == "drop") f.drops += std::abs(amount);
        if (type == "payout") f.payouts += std::abs(amount);
        if (type == "sale") f.cashSales += amount;
        if (type == "refund") f.cashRefunds += std::abs(amount);
    }
    return f;
}

// What should lie in the drawer: opening with 100, 250 cash sales, 20 refunds, 150 dropped and 10
// paid out leave 170. Card and credit sales do not enter.
double expectedCash(const Json& shift, const Figures& f) {
    return cents(numberOr(shift, "opening_amount", 0) + f.cashSales - f.cashRefunds - f.drops - f.payouts);
}

// For a closed shift too, expected_cash is counted now, so it can differ from the stored
// expected_closing_amount if orders for the shift came in after closing.
Json summaryOf(DemoShop& shop, const Json& shift) {
    const Figures f = shiftFiguresOf(shop, shift);
    const auto opened = timeOf(shift["opened_at"]);
    // An open shift is measured up to the present. The duration is in whole minutes, so 119
    // seconds give 1, and it is never below 0.
    const QDateTime end = timeOf(shift["closed_at"]).value_or(QDateTime::currentDateTimeUtc());
    return Json{
        {"cashier", shift["cashier_name"].is_string() ? shift["cashier_name"] : Json("Unknown")},
        {"opened_at", shift["opened_at"]},
        {"closed_at", shift["closed_at"]},
        {"duration_minutes", opened ? std::max<long long>(0, opened->secsTo(end) / 60) : 0},
        {"opening_amount", shift["opening_amount"]},
        {"expected_cash", expectedCash(shift, f)},
        {"total_sales", cents(f.totalSales)},
        {"order_count", f.orders},
        {"cash_sales", cents(f.cashSales)},
        {"cash_refunds", cents(f.cashRefunds)},
        {"cash_drops", cents(f.drops)},
        {"cash_payouts", cents(f.payouts)},
        {"card_sales", cents(f.cardSales)},
        {"credit_sales", cents(f.creditSales)},
        {"orders_by_payment_method", f.byMethod},
        {"transaction_count", f.movements},
    };
}

}  // namespace

void installShiftRoutes(FakeBackOffice& server) {
    DemoShop& shop = server.shop();

    server.route("POST", "/api/v1/shifts/open", [&shop](const RecordedRequest& r, const Args&) {
        const Json body = r.json();
        if (!body.is_object() || !body.contains("user_id") || !body["user_id"].is_number_integer()) {
            return invalidField("user_id", "The user id field is required.");
        }
        if (!isNumber(body, "opening_amount"))
            return invalidField("opening_amount", "The opening amount must be a number.");

        const long long userId = body["user_id"].get<long long>();
        // An unknown user does not stop the shift from opening; cashier_name is then null and the
        // summary shows "Unknown".
        const Json* user = shop.find("users", userId);
        // The closing fields start as null and are filled by the close route. The null closed_at
        // is what lets ofShift count orders up to the present.
        Json shift{
            {"id", shop.nextId("shifts")},
            {"branch_id", idOf(shop.terminal.value("branch_id", Json()), 1)},
            {"user_id", userId},
            {"terminal_license_id",
             shop.terminal.contains("id") ? Json(idOf(shop.terminal["id"], 1)) : Json()},
            {"status", "open"},
            {"opened_at", nowIso()},
            {"closed_at", nullptr},
            {"opening_amount", body["opening_amount"]},
            {"expected_closing_amount", nullptr},
            {"actual_closing_amount", nullptr},
            {"difference", nullptr},
            {"notes", nullptr},
            {"cashier_name", user && (*user)["name"].is_string() ? (*user)["name"] : Json()},
        };
        return FakeReply::ok(shop.insert("shifts", std::move(shift)), "Shift opened");
    });

    server.route("POST", "/api/v1/shifts/<arg>/close", [&shop](const RecordedRequest& r, const Args& a) {
        const Json* open = shiftOf(shop, a);
        if (!open) return FakeReply::error(404, "Shift not found");
        // Closing twice is refused, so the first count and its difference are not overwritten.
        if ((*open)["status"] != "open") return FakeReply::error(422, "Shift is already closed");
        const Json body = r.json();
        if (!isNumber(body, "actual_closing_amount")) {
            return invalidField("actual_closing_amount", "The actual closing amount must be a number.");
        }
        // Comes after isNumber, which has already refused a body that is no object; reading
        // "notes" below relies on that.
        if (!isTextOrNull(body, "notes")) return invalidField("notes", "The notes must be a string.");

        // Worked out while the shift is still open, before closed_at is set. Counting 165 where
        // 170 is expected stores a difference of -5, so a negative value means cash is short.
        const double expected = expectedCash(*open, shiftFiguresOf(shop, *open));
        const double counted = body["actual_closing_amount"].get<double>();
        Json* shift = shop.edit("shifts", (*open)["id"]);
        (*shift)["status"] = "closed";
        (*shift)["closed_at"] = nowIso();
        (*shift)["expected_closing_amount"] = expected;
        (*shift)["actual_closing_amount"] = counted;
        (*shift)["difference"] = cents(counted - expected);
        (*shift)["notes"] = body.value("notes", Json());
        return FakeReply::ok(*shift, "Shift closed");
    });

    server.route("POST", "/api/v1/shifts/<arg>/cash-transactions",
                 [&shop](const RecordedRequest& r, const Args& a) {
                     const Json* shift = shiftOf(shop, a);
                     if (!shift) return FakeReply::error(404, "Shift not found");
                     // A closed shift takes no more movements, since its expected amount and
                     // difference are already fixed.
                     if ((*shift)["status"] != "open") return FakeReply::error(422, "Shift is closed");
                     const Json body = r.json();
                     if (!body.is_object() || !body.contains("type") || !body["type"].is_string()) {
                         return invalidField("type", "The type field is required.");
                     }
                     if (!isNumber(body, "amount"))
                         return invalidField("amount", "The amount must be a number.");
                     if (!isTextOrNull(body, "description")) {
                         return invalidField("description", "The description must be a string.");
                     }
                     // The movement is booked on the shift's own user, not on one named in the
                     // body. It keeps the shift's id in the form shiftFiguresOf compares directly.
                     Json transaction{
                         {"id", shop.nextId("cash_transactions")},
                         {"shift_id", (*shift)["id"]},
                         {"user_id", (*shift)["user_id"]},
                         {"type", body["type"]},
                         {"amount", body["amount"]},
                         {"description", body.value("description", Json())},
                         {"created_at", nowIso()},
                     };
                     return FakeReply::ok(shop.insert("cash_transactions", std::move(transaction)),
                                          "Cash transaction recorded");
                 });

    server.route("GET", "/api/v1/shifts/<arg>/summary", [&shop](const RecordedRequest&, const Args& a) {
        const Json* shift = shiftOf(shop, a);
        if (!shift) return FakeReply::error(404, "Shift not found");
        // The summary is added to a copy, so it goes out with the reply but is not stored in the
        // shift.
        Json reply = *shift;
        reply["summary"] = summaryOf(shop, *shift);
        return FakeReply::ok(reply);
    });
}

}  // namespace kv::fake
