// The sync endpoints: the catalogue pull (everything, or what changed after `since`) and the order
// push.
//
// A record's change time is its "updated_at" (ISO-8601 text); a record without one counts as
// changed when the routes were installed, that is when the shop was seeded. Routes that change a
// catalogue record or a customer should stamp its "updated_at" so that the next delta pull carries
// it. Deleted records are not announced: a terminal learns of them at its next full pull.
#include <QDateTime>
#include <QString>

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "route_kit.h"

namespace kv::fake {
namespace {

std::optional<QDateTime> parseTime(const QString& text) {
    for (const auto form : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime t = QDateTime::fromString(text, form);
        if (t.isValid()) return t;
    }
    return std::nullopt;
}

QDateTime changedAt(const Json& record, const QDateTime& seededAt) {
    if (record.is_object()) {
        const auto it = record.find("updated_at");
        if (it != record.end() && it->is_string()) {
            if (auto t = parseTime(QString::fromStdString(it->get<std::string>()))) return *t;
        }
    }
    return seededAt;
}

// The records of a collection changed after `since` (all of them without it), without the
// bookkeeping field.
Json changedRecords(const Json& collection, const std::optional<QDateTime>& since,
                    const QDateTime& seededAt) {
    Json out = Json::array();
    for (const auto& record : collection) {
        if (since && changedAt(record, seededAt) <= *since) continue;
        Json copy = record;
        if (copy.is_object()) copy.erase("updated_at");
        out.push_back(std::move(copy));
    }
    return out;
}

FakeReply pull(FakeBackOffice& server, const RecordedRequest& request, const QDateTime& seededAt) {
    std::optional<QDateTime> since;
    if (request.query.hasQueryItem("since")) {
        since = parseTime(request.query.queryItemValue("since", QUrl::FullyDecoded));
        if (!since) {
            return FakeReply::json(
                Json{{"success", false},
                     {"message", "The since field must be a valid date."},
                     {"errors", Json{{"since", Json::array({"The since field must be a valid date."})}}}},
                422);
        }
    }
    DemoShop& shop = server.shop();
    Json settings = shop.data.contains("settings") && shop.data["settings"].is_object()
                        ? shop.data["settings"]
                        : Json::object();
    return FakeReply::ok(Json{
        {"categories", changedRecords(shop.collection("categories"), since, seededAt)},
        {"products", changedRecords(shop.collection("products"), since, seededAt)},
        {"customers", changedRecords(shop.collection("customers"), since, seededAt)},
        {"settings", settings},
    });
}

QString referenceFor(long long id) {
    return QStringLiteral("ORD-%1").arg(id, 6, 10, QLatin1Char('0'));
}

// What a stored order changes on its customer's account: a sale (or edit) left partly unpaid adds
// what is due ("due" of the payment details; the whole total for a credit sale that names none), a
// refund settled on the account takes it off. The customer is the order's "customer_id", or the one
// its payment details name.
void chargeCustomer(DemoShop& shop, const Json& order) {
    const Json details = paymentDetailsOf(order);
    const Json customerId = order.contains("customer_id") && !order["customer_id"].is_null()
                                ? order["customer_id"]
                                : details.value("customer_id", Json());
    if (!customerId.is_number_integer()) return;
    double due = 0;
    if (details.contains("due") && details["due"].is_number()) {
        due = details["due"].get<double>();
    } else if (order.value("payment_method", Json()) == "credit" &&
               order.value("total_amount", Json()).is_number()) {
        due = order["total_amount"].get<double>();
    }
    if (due == 0) return;
    Json* customer = shop.edit("customers", customerId);
    if (!customer) return;  // a customer the server does not know: the sale stands, no account moves
    const double change = details.value("mode", Json()) == "refund" ? -std::abs(due) : due;
    (*customer)["balance"] = cents(customer->value("balance", 0.0) + change);
    (*customer)["updated_at"] = nowIso();
}

// A name as customers are told apart by it: its words (separated by any run of spaces), case folded.
QString nameKey(const std::string& name) {
    return QString::fromStdString(name).simplified().toCaseFolded();
}

// A phone as customers are told apart by it: its digits alone ("06 61-23 45 01" is "0661234501").
QString phoneKey(const Json& phone) {
    QString digits;
    if (!phone.is_string()) return digits;
    for (const QChar c : QString::fromStdString(phone.get<std::string>())) {
        if (c.isDigit()) digits.append(c);
    }
    return digits;
}

// The customer of a pushed order that names its customer by "customer_name" and "customer_phone"
// (one made at a till, which the server does not know yet): the customer with the same name and
// phone, whichever till or back-office user made them, else a new one. A name alone identifies no
// one (many people share one), so a customer without a phone is always a new one; the same order
// pushed again is answered from the stored order and makes none. Gives the customer's id.
long long customerOfOrder(DemoShop& shop, const Json& order) {
    const std::string name = order["customer_name"].get<std::string>();
    const Json phone = order.value("customer_phone", Json());
    const QString phoneDigits = phoneKey(phone);
    if (!phoneDigits.isEmpty()) {
        const QString key = nameKey(name);
        for (const auto& customer : shop.collection("customers")) {
            if (!customer.value("id", Json()).is_number_integer() ||
                !customer.value("name", Json()).is_string())
                continue;
            if (phoneKey(customer.value("phone", Json())) == phoneDigits &&
                nameKey(customer["name"].get<std::string>()) == key) {
                return customer["id"].get<long long>();
            }
        }
    }
    const long long id = shop.nextId("customers");
    shop.insert("customers", Json{
                                 {"id", id},
                                 {"name", QString::fromStdString(name).trimmed().toStdString()},
                                 {"phone", phone.is_string() ? phone : Json(nullptr)},
                                 {"email", nullptr},
                                 {"address", nullptr},
                                 {"city", nullptr},
                                 {"balance", 0.0},
                                 {"updated_at", nowIso()},
                             });
    return id;
}

// Whether the order names its customer by name (and phone) instead of by id: no "customer_id", and
// a "customer_name".
bool namesItsCustomer(const Json& order) {
    return !order.value("customer_id", Json()).is_number_integer() && order.contains("customer_name");
}

// Where each stored order of a list is, by its "uuid", so that a push is not a pass over every
// order stored before (a day's queue pushed in one go would make the server quadratic). The list is
// only appended to by the push; whenever it was changed in another way (its last indexed order no
// longer where it was), the index is made again. One index a list, on the server's thread.
class UuidIndex {
public:
    Json* find(Json& orders, const std::string& uuid) {
        follow(orders);
        const auto it = at_.find(uuid);
        if (it == at_.end()) return nullptr;
        Json& order = orders[it->second];
        return uuidOf(order) == uuid ? &order : nullptr;
    }

private:
    static std::string uuidOf(const Json& order) {
        const auto it = order.is_object() ? order.find("uuid") : order.end();
        return it != order.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
    void follow(Json& orders) {
        const bool unchanged =
            orders.size() >= covered_ && (covered_ == 0 || uuidOf(orders[covered_ - 1]) == lastUuid_);
        if (!unchanged) {
            at_.clear();
            covered_ = 0;
        }
        for (; covered_ < orders.size(); ++covered_) {
            const std::string uuid = uuidOf(orders[covered_]);
            if (!uuid.empty()) at_.insert_or_assign(uuid, covered_);  // the last one stored, as before
        }
        lastUuid_ = covered_ ? uuidOf(orders[covered_ - 1]) : std::string();
    }

    std::unordered_map<std::string, std::size_t> at_;
    std::size_t covered_ = 0;
    std::string lastUuid_;
};

Json* storedOrder(Json& orders, const std::string& uuid) {
    thread_local std::unordered_map<const Json*, UuidIndex> indexes;
    return indexes[&orders].find(orders, uuid);
}

// Stores each pushed order once (by its "uuid"), with every key it carries (the payment method and
// details, the customer and the cashier included), and answers with the server's reference of each
// and the id of its customer when it has one; a second push of the same order gets the answer it was
// given the first time and changes nothing. An order that names its customer by name and phone
// instead of by id is stored with the id of the customer found or made for them (customerOfOrder),
// and its account moves as for any customer.
FakeReply push(FakeBackOffice& server, const RecordedRequest& request) {
    const Json body = request.json();
    const auto invalid = [](const char* message) {
        return FakeReply::json(Json{{"success", false},
                                    {"message", message},
                                    {"errors", Json{{"orders", Json::array({message})}}}},
                               422);
    };
    if (!body.is_object() || !body.contains("orders") || !body["orders"].is_array() ||
        body["orders"].empty()) {
        return invalid("The orders field is required.");
    }
    for (const auto& order : body["orders"]) {
        if (!order.is_object() || !order.contains("uuid") || !order["uuid"].is_string() ||
            !order.contains("items") || !order["items"].is_array()) {
            return invalid("Each order needs a uuid and its items.");
        }
        if (namesItsCustomer(order)) {
            const Json& name = order["customer_name"];
            if (!name.is_string() || QString::fromStdString(name.get<std::string>()).trimmed().isEmpty())
                return invalid("The customer name must be a text that is not empty.");
            const Json phone = order.value("customer_phone", Json());
            if (!phone.is_null() && !phone.is_string()) return invalid("The customer phone must be a text.");
        }
    }

    DemoShop& shop = server.shop();
    Json synced = Json::array();
    for (const auto& order : body["orders"]) {
        const std::string uuid = order["uuid"].get<std::string>();
        Json* stored = storedOrder(shop.collection("orders"), uuid);
        if (!stored) {
            const long long id = shop.nextId("orders");
            Json record = order;
            record["id"] = id;
            record["reference"] = referenceFor(id).toStdString();
            record["received_at"] = nowIso();
            if (namesItsCustomer(record)) record["customer_id"] = customerOfOrder(shop, record);
            stored = &shop.insert("orders", std::move(record));
            chargeCustomer(shop, *stored);
        }
        Json answer{{"uuid", uuid}, {"reference", (*stored)["reference"]}};
        if (stored->value("customer_id", Json()).is_number_integer())
            answer["customer_id"] = (*stored)["customer_id"];
        synced.push_back(std::move(answer));
    }
    return FakeReply::ok(Json{{"synced_orders", synced}}, QStringLiteral("Orders synced"));
}

}  // namespace

void installSyncRoutes(FakeBackOffice& server) {
    const QDateTime seededAt = QDateTime::currentDateTimeUtc();
    server.route("GET", "/api/v1/sync/catalog/pull",
                 [&server, seededAt](const RecordedRequest& request, const auto&) {
                     return pull(server, request, seededAt);
                 });
    server.route("POST", "/api/v1/sync/orders/push",
                 [&server](const RecordedRequest& request, const auto&) { return push(server, request); });
    // Every order received, as stored, for whoever runs the demo (and tests) to read back.
    server.route("GET", "/demo/orders", [&server](const RecordedRequest&, const auto&) {
        return FakeReply::ok(server.shop().collection("orders"));
    });
}

}  // namespace kv::fake
