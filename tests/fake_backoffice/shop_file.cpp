/*
 * Keeps a DemoShop in an SQLite database and rebuilds it from there. saveAll writes the whole
 * shop, while save writes only what the shop has noted as changed; both go through the same put
 * methods, inside one transaction. The shop's list of changes is cleared only after the commit, so
 * a write that throws leaves it in place for another save. load gives nothing until a first save
 * has filled shop_values.
 */
#include "shop_file.h"

#include <array>

namespace kv::fake {
namespace {

// Runs on opening a file that may already be filled, hence IF NOT EXISTS. "seq" holds the order of
// the records, and "id" is the id's JSON text, so the number 5 and the text "5" are different
// records.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS records (
  seq INTEGER PRIMARY KEY,
  collection TEXT NOT NULL,
  id TEXT NOT NULL,
  body TEXT NOT NULL,
  UNIQUE (collection, id)
);
CREATE TABLE IF NOT EXISTS shop_values (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS files (location TEXT PRIMARY KEY, content_type TEXT NOT NULL, bytes TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS replies (
  key TEXT PRIMARY KEY,
  method TEXT NOT NULL,
  path TEXT NOT NULL,
  status INTEGER NOT NULL,
  content_type TEXT NOT NULL,
  body TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS reply_requests (key TEXT PRIMARY KEY, request TEXT NOT NULL);
)sql";

std::string base64(const QByteArray& bytes) {
    return bytes.toBase64().toStdString();
}

// Copies the bytes, so the result outlives the row the view was read from.
QByteArray bytesOf(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray unbase64(std::string_view text) {
    return QByteArray::fromBase64(bytesOf(text));
}

}  // namespace

ShopFile::ShopFile(const QString& path)
    : db_(path, [](db::SqliteConnection& c) { c.executeScript(kSchema); }, {.trackRows = false}) {}

std::optional<DemoShop> ShopFile::load() {
    const auto values = db_.select("SELECT key, value FROM shop_values");
    // putValues writes its two rows on every saveAll, so an empty table means that no shop has
    // been saved here.
    if (values.empty()) return std::nullopt;
    DemoShop shop;
    for (const auto& row : values) {
        const std::string key(row.text(0));
        const Json value = parseJsonOrDiscarded(std::string(row.text(1)));
        if (key == "settings") shop.data["settings"] = value;
        if (key == "issued_ids" && value.is_object()) {
            for (const auto& [name, id] : value.items()) shop.issuedIds[name] = id.get<long long>();
        }
    }
    db_.query("SELECT collection, body FROM records ORDER BY seq", {}, [&shop](const db::RowReader& row) {
        const std::string collection(row.text(0));
        // Records of a collection that DemoShop does not name are passed over.
        if (!DemoShop::collectionNames().contains(collection)) return;
        shop.collection(collection).push_back(parseJsonOrDiscarded(std::string(row.text(1))));
    });
    db_.query("SELECT location, content_type, bytes FROM files", {}, [&shop](const db::RowReader& row) {
        shop.files[std::string(row.text(0))] = {unbase64(row.text(2)), bytesOf(row.text(1))};
    });
    db_.query("SELECT key, method, path, status, content_type, body FROM replies", {},
              [&shop](const db::RowReader& row) {
                  shop.keptReplies[std::string(row.text(0))] = {
                      std::string(row.text(1)), std::string(row.text(2)), static_cast<int>(row.int64(3)),
                      bytesOf(row.text(4)), unbase64(row.text(5))};
              });
    // Has to follow the query above, since it fills in replies already loaded. A request without
    // its reply is ignored, and a reply without a request row keeps its default.
    db_.query("SELECT key, request FROM reply_requests", {}, [&shop](const db::RowReader& row) {
        const auto kept = shop.keptReplies.find(std::string(row.text(0)));
        if (kept != shop.keptReplies.end()) kept->second.request = std::string(row.text(1));
    });
    return shop;
}

// Emptying the tables first removes what the shop no longer has and numbers the records anew in
// the shop's order. shop_values needs no delete because putValues replaces both of its rows.
void ShopFile::saveAll(DemoShop& shop) {
    db::Transaction transaction(db_);
    db_.execute("DELETE FROM records");
    db_.execute("DELETE FROM files");
    db_.execute("DELETE FROM replies");
    db_.execute("DELETE FROM reply_requests");
    for (const auto& name : DemoShop::collectionNames()) {
        for (const auto& record : shop.collection(name)) putRecord(name, record);
    }
    for (const auto& [location, file] : shop.files) putFile(location, file);
    for (const auto& [key, reply] : shop.keptReplies) putReply(key, reply);
    putValues(shop);
    transaction.commit();
    shop.clearChanges();
}

void ShopFile::save(DemoShop& shop) {
    const DemoShop::Changes& changes = shop.changes();
    db::Transaction transaction(db_);
    // A change names only the record, not what happened to it: if the shop still has it, it is
    // written, otherwise its row is deleted. idText is the id's JSON text, which find needs parsed
    // and the "id" column holds as it is.
    for (const auto& [collection, idText] : changes.records) {
        if (const Json* record = shop.find(collection, parseJsonOrDiscarded(idText))) {
            putRecord(collection, *record);
        } else {
            const std::array<db::SqlValue, 2> args{collection, idText};
            db_.execute("DELETE FROM records WHERE collection = ? AND id = ?", args);
        }
    }
    for (const auto& location : changes.files) {
        if (const auto it = shop.files.find(location); it != shop.files.end()) putFile(location, it->second);
    }
    // at() throws for a key without a kept reply, so a reply noted as changed must still be in the
    // shop when it is saved.
    for (const auto& key : changes.replies) putReply(key, shop.keptReplies.at(key));
    if (changes.ids) putValues(shop);
    transaction.commit();
    shop.clearChanges();
}

// Reads the database, not a shop in memory, so it shows only orders already saved, oldest row
// first, and an empty array when there are none.
Json ShopFile::orders() {
    Json orders = Json::array();
    db_.query("SELECT body FROM records WHERE collection = 'orders' ORDER BY seq", {},
              [&orders](const db::RowReader& row) {
                  orders.push_back(parseJsonOrDiscarded(std::string(row.text(0))));
              });
    return orders;
}

// The upsert keeps the row's "seq", so an edited record stays in its place on the next load.
// INSERT OR REPLACE would delete the row and add it again under a new number, moving the record to
// the end.
void ShopFile::putRecord(const std::string& collection, const Json& record) {
    const std::array<db::SqlValue, 3> args{collection, record["id"].dump(), record.dump()};
    db_.execute(
        "INSERT INTO records (collection, id, body) VALUES (?, ?, ?) "
        "ON CONFLICT (collection, id) DO UPDATE SET body = excluded.body",
        args);
}

// The shop must have "settings": at() throws without them.
void ShopFile::putValues(const DemoShop& shop) {
    Json ids = Json::object();
    for (const auto& [name, id] : shop.issuedIds) ids[name] = id;
    for (const auto& [key, value] :
         {std::pair{"settings", shop.data.at("settings")}, std::pair{"issued_ids", ids}}) {
        const std::array<db::SqlValue, 2> args{std::string(key), value.dump()};
        db_.execute("INSERT OR REPLACE INTO shop_values (key, value) VALUES (?, ?)", args);
    }
}

void ShopFile::putFile(const std::string& location, const DemoShop::File& file) {
    const std::array<db::SqlValue, 3> args{location, file.contentType.toStdString(), base64(file.bytes)};
    db_.execute("INSERT OR REPLACE INTO files (location, content_type, bytes) VALUES (?, ?, ?)", args);
}

// Writes two rows for one reply, and both callers hold a transaction so that the pair is stored
// together. The body is kept as base64 because it may be any bytes and the column is text.
void ShopFile::putReply(const std::string& key, const DemoShop::KeptReply& reply) {
    const std::array<db::SqlValue, 6> args{key,
                                           reply.method,
                                           reply.path,
                                           std::int64_t{reply.status},
                                           reply.contentType.toStdString(),
                                           base64(reply.body)};
    db_.execute(
        "INSERT OR REPLACE INTO replies (key, method, path, status, content_type, body) VALUES (?, ?, ?, ?, "
        "?, ?)",
        args);
    const std::array<db::SqlValue, 2> request{key, reply.request};
    db_.execute("INSERT OR REPLACE INTO reply_requests (key, request) VALUES (?, ?)", request);
}

}  // namespace kv::fake
