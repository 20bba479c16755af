// The shift endpoints: opening, closing, cash movements and the summary, kept in the "shifts" and
// "cash_transactions" collections of the shop.

#include <QDateTime>

#include <cmath>
#include <string>

#include "fake_back_office.h"

namespace kv::fake {

namespace {

std::string nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// A terminal id kept as text ("1") or as a number, as an integer; `fallback` when it is neither.
long long idOf(const Json& value, long long fallback) {
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_string()) {
        bool ok = false;
        const long long id = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
        if (ok) return id;
    }
    return fallback;
}

FakeReply invalid(const std::string& field, const std::string& problem) {
    return FakeReply::json(Json{{"success", false},
                                {"message", "The given data was invalid."},
                                {"errors", {{field, Json::array({problem})}}}},
                           422);
}

bool isNumber(const Json& body, const char* key) {
    return body.is_object() && body.contains(key) && body[key].is_number();
}

bool isTextOrNull(const Json& body, const char* key) {
    return !body.contains(key) || body[key].is_null() || body[key].is_string();
}

Json* shiftOf(DemoShop& shop, const FakeBackOffice::Args& args) {
    bool ok = false;
    const long long id = args.value(0).toLongLong(&ok);
    return ok ? shop.find("shifts", id) : nullptr;
}

// The money of a shift as the server counts it: the movements the terminals sent, drops and payouts
// by their size, sales in and refunds out.
struct Figures {
    double sales = 0, refunds = 0, drops = 0, payouts = 0;
    int count = 0;
};

Figures figuresOf(DemoShop& shop, long long shiftId) {
    Figures f;
    for (const auto& t : shop.collection("cash_transactions")) {
        if (t.value("shift_id", 0LL) != shiftId) continue;
        ++f.count;
        const std::string type = t.value("type", std::string());
        const double amount = t.value("amount", 0.0);
        if (type == "drop") f.drops += std::abs(amount);
        if (type == "payout") f.payouts += std::abs(amount);
        if (type == "sale") f.sales += amount;
        if (type == "refund") f.refunds += std::abs(amount);
    }
    return f;
}

double expectedCash(const Json& shift, const Figures& f) {
    return shift.value("opening_amount", 0.0) + f.sales - f.refunds - f.drops - f.payouts;
}

Json summaryOf(DemoShop& shop, const Json& shift) {
    const Figures f = figuresOf(shop, shift["id"].get<long long>());
    const QDateTime opened = QDateTime::fromString(
        QString::fromStdString(shift["opened_at"].get<std::string>()), Qt::ISODateWithMs);
    const QDateTime end =
        shift["closed_at"].is_string()
            ? QDateTime::fromString(QString::fromStdString(shift["closed_at"].get<std::string>()),
                                    Qt::ISODateWithMs)
            : QDateTime::currentDateTimeUtc();
    return Json{
        {"cashier", shift["cashier_name"].is_string() ? shift["cashier_name"] : Json("Unknown")},
        {"opened_at", shift["opened_at"]},
        {"closed_at", shift["closed_at"]},
        {"duration_minutes", std::max<long long>(0, opened.secsTo(end) / 60)},
        {"opening_amount", shift["opening_amount"]},
        {"expected_cash", expectedCash(shift, f)},
        {"total_sales", f.sales},
        {"order_count", 0},
        {"cash_sales", f.sales},
        {"cash_refunds", f.refunds},
        {"cash_drops", f.drops},
        {"cash_payouts", f.payouts},
        {"orders_by_payment_method", Json::object()},
        {"transaction_count", f.count},
    };
}

}  // namespace

void installShiftRoutes(FakeBackOffice& server) {
    DemoShop& shop = server.shop();

    server.route(
        "POST", "/api/v1/shifts/open", [&shop](const RecordedRequest& r, const FakeBackOffice::Args&) {
            const Json body = r.json();
            if (!body.is_object() || !body.contains("user_id") || !body["user_id"].is_number_integer()) {
                return invalid("user_id", "The user id field is required.");
            }
            if (!isNumber(body, "opening_amount"))
                return invalid("opening_amount", "The opening amount must be a number.");

            const long long userId = body["user_id"].get<long long>();
            const Json* user = shop.find("users", userId);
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
            shop.collection("shifts").push_back(shift);
            return FakeReply::ok(shift, "Shift opened");
        });

    server.route(
        "POST", "/api/v1/shifts/<arg>/close",
        [&shop](const RecordedRequest& r, const FakeBackOffice::Args& a) {
            Json* shift = shiftOf(shop, a);
            if (!shift) return FakeReply::error(404, "Shift not found");
            if ((*shift)["status"] != "open") return FakeReply::error(422, "Shift is already closed");
            const Json body = r.json();
            if (!isNumber(body, "actual_closing_amount")) {
                return invalid("actual_closing_amount", "The actual closing amount must be a number.");
            }
            if (!isTextOrNull(body, "notes")) return invalid("notes", "The notes must be a string.");

            const double expected = expectedCash(*shift, figuresOf(shop, (*shift)["id"].get<long long>()));
            const double counted = body["actual_closing_amount"].get<double>();
            (*shift)["status"] = "closed";
            (*shift)["closed_at"] = nowIso();
            (*shift)["expected_closing_amount"] = expected;
            (*shift)["actual_closing_amount"] = counted;
            (*shift)["difference"] = counted - expected;
            (*shift)["notes"] = body.value("notes", Json());
            return FakeReply::ok(*shift, "Shift closed");
        });

    server.route("POST", "/api/v1/shifts/<arg>/cash-transactions",
                 [&shop](const RecordedRequest& r, const FakeBackOffice::Args& a) {
                     Json* shift = shiftOf(shop, a);
                     if (!shift) return FakeReply::error(404, "Shift not found");
                     if ((*shift)["status"] != "open") return FakeReply::error(422, "Shift is closed");
                     const Json body = r.json();
                     if (!body.is_object() || !body.contains("type") || !body["type"].is_string()) {
                         return invalid("type", "The type field is required.");
                     }
                     if (!isNumber(body, "amount")) return invalid("amount", "The amount must be a number.");
                     if (!isTextOrNull(body, "description")) {
                         return invalid("description", "The description must be a string.");
                     }
                     Json transaction{
                         {"id", shop.nextId("cash_transactions")},
                         {"shift_id", (*shift)["id"]},
                         {"user_id", (*shift)["user_id"]},
                         {"type", body["type"]},
                         {"amount", body["amount"]},
                         {"description", body.value("description", Json())},
                         {"created_at", nowIso()},
                     };
                     shop.collection("cash_transactions").push_back(transaction);
                     return FakeReply::ok(transaction, "Cash transaction recorded");
                 });

    server.route("GET", "/api/v1/shifts/<arg>/summary",
                 [&shop](const RecordedRequest&, const FakeBackOffice::Args& a) {
                     Json* shift = shiftOf(shop, a);
                     if (!shift) return FakeReply::error(404, "Shift not found");
                     Json reply = *shift;
                     reply["summary"] = summaryOf(shop, *shift);
                     return FakeReply::ok(reply);
                 });
}

}  // namespace kv::fake
