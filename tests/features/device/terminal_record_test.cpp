/*
 * Follows the stored terminal record through its two readers. The data source parses the text into
 * a TerminalDto and throws on a problem, while the repository turns that into a Terminal and
 * answers with nothing whenever the data source fails. Tests put text straight into an in-memory
 * store and often ask both, so the difference stays visible. The rest fixes the written JSON, the
 * wording of the errors, and the rule that the API token shows up in no text form, error or log
 * line.
 */
#include <QDebug>

#include <gtest/gtest.h>

#include <sstream>

#include "core/errors/exceptions.h"
#include "features/device/data/device_local_data_source_impl.h"
#include "features/device/data/device_repository_impl.h"
#include "memory_secure_store.h"

using namespace kv;

namespace {

// Has to match the token inside fullRecord(); if the two drift apart, the searches for it would
// pass without checking anything.
const char* const kToken = "tok_8Hq2-secret";

// A full record as the back office hands it out, with a key this terminal does not know.
Json fullRecord() {
    return Json::parse(R"({"id": "3", "device_name": "Till 1", "tenant_id": "7", "branch_id": "12",
                           "api_token": "tok_8Hq2-secret", "last_sync_at": "2026-03-01T08:30:00.000Z",
                           "business_type": "restaurant", "email": "till1@shop.example", "phone": "+212 600",
                           "country": "MA", "firmware": "x"})");
}

// Takes the record by value, so the caller's copy stays whole and calls can be nested to change
// several keys.
Json with(Json record, const std::string& key, Json value) {
    record[key] = std::move(value);
    return record;
}

// Removes the key altogether, which the reader may treat differently from a null set through
// with().
Json without(Json record, const std::string& key) {
    record.erase(key);
    return record;
}

class TerminalRecordTest : public ::testing::Test {
protected:
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    // The members build on each other in this order: store, data source, repository. All three see
    // the same entries, so a test can change the store between two reads.
    std::shared_ptr<DeviceLocalDataSourceImpl> local = std::make_shared<DeviceLocalDataSourceImpl>(store);
    DeviceRepositoryImpl repository{local};

    // Takes any text, so that broken JSON can be stored too.
    void put(const QString& text) { store->entries["cached_terminal"] = text; }
    void put(const Json& json) { put(QString::fromStdString(json.dump())); }
};

}  // namespace

TEST_F(TerminalRecordTest, AFullRecordReadsFieldByFieldAndIgnoresUnknownKeys) {
    put(fullRecord());
    const auto terminal = repository.getLocalTerminal();
    ASSERT_TRUE(terminal);
    EXPECT_EQ(terminal->id, "3");
    EXPECT_EQ(terminal->deviceName, "Till 1");
    EXPECT_EQ(terminal->tenantId, "7");
    EXPECT_EQ(terminal->branchId, "12");
    EXPECT_EQ(terminal->apiToken, kToken);
    // The "Z" in the stored time is honoured: 08:30 is read as UTC, not as local time.
    EXPECT_EQ(terminal->lastSyncAt, QDateTime(QDate(2026, 3, 1), QTime(8, 30), Qt::UTC));
    EXPECT_EQ(terminal->businessType, "restaurant");
    EXPECT_EQ(terminal->email, "till1@shop.example");
    EXPECT_EQ(terminal->phone, "+212 600");
    EXPECT_EQ(terminal->country, "MA");
    // The repository adds nothing of its own to what the data source read.
    EXPECT_EQ(*terminal, local->getTerminal()->toDomain());
}

TEST_F(TerminalRecordTest, OptionalKeysMayBeAbsentOrNull) {
    // An empty tenant id is accepted: the required keys must be present and be text, but the text
    // may be empty.
    const Json minimal = Json::parse(R"({"device_name": "Till 2", "tenant_id": "", "branch_id": "1"})");
    put(minimal);
    auto terminal = repository.getLocalTerminal();
    ASSERT_TRUE(terminal);
    // The business type is the one optional key here that falls back to a value; the others stay
    // unset.
    EXPECT_EQ(terminal->businessType, "retail");
    EXPECT_FALSE(terminal->id || terminal->apiToken || terminal->lastSyncAt || terminal->email);

    // The same two rules for a null in place of a missing key.
    put(with(with(fullRecord(), "api_token", nullptr), "business_type", nullptr));
    terminal = repository.getLocalTerminal();
    ASSERT_TRUE(terminal);
    EXPECT_FALSE(terminal->apiToken);
    EXPECT_EQ(terminal->businessType, "retail");
}

// Each text is read twice, once by each layer, so the table shows both the exception and the empty
// answer it becomes.
TEST_F(TerminalRecordTest, TheReaderIsStrictAndTheRepositoryTurnsEveryProblemIntoNone) {
    // Numbers are not converted: a branch id of 12 is refused although "12" would be fine.
    // Optional keys are just as strict, since they may be absent or null but not of another type.
    // A wrong value is not replaced by the default either, as the business type row shows.
    const std::vector<std::pair<const char*, QString>> unreadable = {
        {"not JSON", "{\"device_name\": \"Till 1\","},
        {"not an object", "[1, 2]"},
        {"a JSON text", "\"cached\""},
        {"device name missing", QString::fromStdString(without(fullRecord(), "device_name").dump())},
        {"tenant id null", QString::fromStdString(with(fullRecord(), "tenant_id", nullptr).dump())},
        {"branch id missing", QString::fromStdString(without(fullRecord(), "branch_id").dump())},
        {"branch id a number", QString::fromStdString(with(fullRecord(), "branch_id", 12).dump())},
        {"tenant id a number", QString::fromStdString(with(fullRecord(), "tenant_id", 7).dump())},
        {"id a number", QString::fromStdString(with(fullRecord(), "id", 3).dump())},
        {"token a number", QString::fromStdString(with(fullRecord(), "api_token", 1234).dump())},
        {"business type a bool", QString::fromStdString(with(fullRecord(), "business_type", true).dump())},
        {"email an object", QString::fromStdString(with(fullRecord(), "email", Json::object()).dump())},
        {"sync time not a date",
         QString::fromStdString(with(fullRecord(), "last_sync_at", "yesterday").dump())},
        {"sync time a number", QString::fromStdString(with(fullRecord(), "last_sync_at", 1700000000).dump())},
    };
    for (const auto& [name, text] : unreadable) {
        SCOPED_TRACE(name);
        put(text);
        EXPECT_THROW(local->getTerminal(), Exception);
        EXPECT_EQ(repository.getLocalTerminal(), std::nullopt);
    }
}

// For the data source an absent record is a normal answer and a failed read is an exception. The
// repository gives the same empty answer to both, so its callers cannot tell them apart.
TEST_F(TerminalRecordTest, AbsentRecordIsNoneWithoutErrorAndStoreFailuresReachOnlyTheDataSource) {
    EXPECT_EQ(local->getTerminal(), std::nullopt);
    EXPECT_EQ(repository.getLocalTerminal(), std::nullopt);

    put(fullRecord());
    store->failReads.insert("cached_terminal");
    EXPECT_THROW(local->getTerminal(), SecureStoreError);
    EXPECT_EQ(repository.getLocalTerminal(), std::nullopt);

    store->failReads.clear();  // read afresh: nothing was remembered
    EXPECT_TRUE(repository.getLocalTerminal());
}

TEST_F(TerminalRecordTest, TheWrittenFormHasEveryKeyInOrderWithNullsAndReadsBackEqual) {
    // Without the email the written form has to bring the key back as null.
    put(without(fullRecord(), "email"));
    const TerminalDto dto = *local->getTerminal();
    const Json written = dto.toJson();
    std::vector<std::string> keys;
    // The expected order is not alphabetical, so this holds only while Json keeps keys in the
    // order they were inserted.
    for (const auto& item : written.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "device_name", "tenant_id", "branch_id", "api_token",
                                              "last_sync_at", "business_type", "email", "phone", "country"}));
    EXPECT_TRUE(written["email"].is_null());
    // Written back in UTC with milliseconds, exactly as it was read.
    EXPECT_EQ(written["last_sync_at"], "2026-03-01T08:30:00.000Z");
    EXPECT_EQ(TerminalDto::fromJson(written), dto);
}

// The token is replaced by "<hidden>", or by "<empty>" when it is set but has no characters, which
// helps to spot a bad record without showing the secret. Other unset values read as null.
TEST_F(TerminalRecordTest, TheTextFormAndTheRefusalsReadThus) {
    put(fullRecord());
    const TerminalDto dto = *local->getTerminal();
    EXPECT_EQ(dto.toDomain().toString(),
              "Terminal(id: 3, deviceName: Till 1, tenantId: 7, branchId: 12, apiToken: <hidden>, "
              "lastSyncAt: 2026-03-01T08:30:00.000Z, businessType: restaurant, email: till1@shop.example, "
              "phone: +212 600, country: MA)");
    // A copy, so that the changes below leave the first record as it was read.
    TerminalDto bare = dto;
    bare.apiToken = "";
    bare.id.reset();
    bare.lastSyncAt.reset();
    EXPECT_EQ(bare.toString(),
              "TerminalDto(id: null, deviceName: Till 1, tenantId: 7, branchId: 12, apiToken: <empty>, "
              "lastSyncAt: null, businessType: restaurant, email: till1@shop.example, phone: +212 600, "
              "country: MA)");
    // The messages name the key but not its value. The token row has 64 * 1024 + 1 = 65537
    // characters and is refused for its length.
    const std::pair<Json, const char*> cases[] = {
        {without(fullRecord(), "device_name"),
         "The terminal record is unreadable: \"device_name\" is missing"},
        {with(fullRecord(), "id", 3), "The terminal record is unreadable: \"id\" must be text or null"},
        {with(fullRecord(), "api_token", std::string(64 * 1024 + 1, 't')),
         "The terminal record is unreadable: \"api_token\" is too long"},
        {with(fullRecord(), "last_sync_at", "yesterday"),
         "The terminal record is unreadable: \"last_sync_at\" is not an ISO-8601 date-time"},
        {with(fullRecord(), "business_type", true),
         "The terminal record is unreadable: \"business_type\" must be text or null"},
    };
    for (const auto& [record, message] : cases) {
        // A try block instead of EXPECT_THROW, because the message and the kind are checked too;
        // ADD_FAILURE catches a record that is accepted by mistake.
        try {
            TerminalDto::fromJson(record);
            ADD_FAILURE() << message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message().toStdString(), message);
            EXPECT_EQ(e.kind(), ErrorKind::Cache);
        }
    }
}

TEST_F(TerminalRecordTest, NoTextFormOrLogLineShowsTheToken) {
    put(fullRecord());
    const TerminalDto dto = *local->getTerminal();
    const Terminal terminal = dto.toDomain();

    QString debugText;
    // The QDebug object is a temporary, so its text is complete in debugText once this statement
    // ends. QDebug and std::ostream use separate operators, and each could leak on its own.
    QDebug(&debugText) << terminal << dto;
    std::ostringstream streamed;
    streamed << terminal << dto;
    const QStringList texts = {terminal.toString(), dto.toString(), debugText,
                               QString::fromStdString(streamed.str())};
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains(kToken)) << text.toStdString();
        // Shows that the text was really produced; an empty one would pass the check for the
        // token.
        EXPECT_TRUE(text.contains("Till 1")) << text.toStdString();
    }

    // Unreadable records whose text holds the token: neither the error nor the warning repeats it.
    static QStringList lines;
    // The list is static because a lambda without captures is needed as a message handler, so
    // lines from a repeated run have to be cleared.
    lines.clear();
    const auto old = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { lines << message; });
    // The first text lacks a comma and the second is the bare token, so the JSON parser fails on
    // both, and parser errors tend to quote their input. The third parses but has a number as
    // branch id.
    for (const QString& broken :
         {QString(R"({"api_token": "tok_8Hq2-secret" "device_name": 1})"), QString(R"(tok_8Hq2-secret)"),
          QString::fromStdString(with(fullRecord(), "branch_id", 12).dump())}) {
        put(broken);
        try {
            local->getTerminal();
            ADD_FAILURE() << "read an unreadable record";
        } catch (const Exception& e) {
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(kToken)) << e.what();
        }
        // The repository swallows the error and logs a warning instead, which the handler above
        // collects.
        repository.getLocalTerminal();
    }
    // Put back before the assertions: a failing ASSERT returns at once and would leave the handler
    // installed for later tests.
    qInstallMessageHandler(old);
    // Without at least one line the loop below would check nothing.
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines) EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
}
