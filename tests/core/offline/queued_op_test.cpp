/*
 * Checks the JSON form of one queued write in both directions: toJson is compared with exact text
 * or single keys, and fromJson has to give back an equal operation. The tests start mostly from
 * one valid element and change a key at a time, so that a refusal can be traced to that key. Some
 * unset fields, such as requestId and before, get no key at all, while remoteId, remoteStringId
 * and imagePath are written as null. Wrong types are refused with an exception rather than
 * replaced by a default.
 */
#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "core/offline/queued_op.h"

using namespace kv;

namespace {

Json goodElement() {
    return Json{
        {"id", "1768471200000_0"},
        {"entity", "product"},
        {"operation", "update"},
        {"remoteId", 101},
        {"remoteStringId", nullptr},
        {"payload", {{"price", 12.5}}},
        {"imagePath", "/pics/tea.png"},
        {"createdAt", "2026-01-15T10:00:00.250"},
        {"retryCount", 2},
    };
}

}  // namespace

TEST(QueuedOp, ItsJsonUsesTheFieldNamesAndReadsBackTheSame) {
    const QueuedOp op{
        .id = "1768471200000_3",
        .entity = "purchase_order",
        .operation = "record_payment",
        .remoteId = std::nullopt,
        .remoteStringId = "PO-2026-001",
        .payload = Json{{"amount", 150.0}, {"method", "cash"}},
        .imagePath = std::nullopt,
        .createdAt = QDateTime(QDate(2026, 1, 15), QTime(11, 30, 5, 42)),
        .retryCount = 1,
    };

    const Json json = op.toJson();

    // The exact text pins the key order, 150.0 keeping its decimal and 42 ms being padded to .042.
    EXPECT_EQ(
        json.dump(),
        R"({"id":"1768471200000_3","entity":"purchase_order","operation":"record_payment","remoteId":null,)"
        R"("remoteStringId":"PO-2026-001","payload":{"amount":150.0,"method":"cash"},"imagePath":null,)"
        R"("createdAt":"2026-01-15T11:30:05.042","retryCount":1})");
    EXPECT_EQ(QueuedOp::fromJson(json), op);
}

TEST(QueuedOp, ARequestIdAndAParkedReasonAreWrittenOnlyWhenThereAreSome) {
    QueuedOp op = QueuedOp::fromJson(goodElement());
    EXPECT_FALSE(op.toJson().contains("requestId"));
    EXPECT_FALSE(op.toJson().contains("parkedReason"));
    EXPECT_FALSE(op.toJson().contains("mayBeTaken"));

    op.requestId = "0b9c6c1e-5d43-4a55-9a53-3c1f0d8b1a77";
    op.mayBeTaken = true;
    op.parkedReason = "The email has already been taken.";
    const Json json = op.toJson();
    EXPECT_EQ(json["requestId"], "0b9c6c1e-5d43-4a55-9a53-3c1f0d8b1a77");
    EXPECT_EQ(json["mayBeTaken"], true);
    EXPECT_EQ(json["parkedReason"], "The email has already been taken.");
    EXPECT_EQ(QueuedOp::fromJson(json), op);
    EXPECT_TRUE(QueuedOp::fromJson(json).isParked());
}

TEST(QueuedOp, ReadsTheFormsOtherWritersLeave) {
    // retryCount, remoteStringId and imagePath may be missing: the count then reads as 0 and the
    // path as unset.
    Json noRetries = goodElement();
    noRetries.erase("retryCount");
    noRetries.erase("remoteStringId");
    noRetries.erase("imagePath");
    EXPECT_EQ(QueuedOp::fromJson(noRetries).retryCount, 0);
    EXPECT_EQ(QueuedOp::fromJson(noRetries).imagePath, std::nullopt);

    // Without a suffix the time is local, with Z it is UTC. Fractions finer than a millisecond are
    // cut, so .123456 gives 123 ms.
    const std::pair<const char*, QDateTime> times[] = {
        {"2026-01-15T10:00:00", QDateTime(QDate(2026, 1, 15), QTime(10, 0))},
        {"2026-01-15T10:00:00.123456", QDateTime(QDate(2026, 1, 15), QTime(10, 0, 0, 123))},
        {"2026-01-15T10:00:00.000Z", QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC)},
    };
    for (const auto& [text, time] : times) {
        Json element = goodElement();
        element["createdAt"] = text;
        EXPECT_EQ(QueuedOp::fromJson(element).createdAt, time) << text;
    }
}

TEST(QueuedOp, AMalformedElementIsRefused) {
    // Nothing is converted: the text "101" is no remoteId and 101.5 no whole number. createdAt
    // fails both as a wrong type and as text that is no date, and the payload has to be an object.
    const std::pair<const char*, Json> changes[] = {
        {"id", 17},
        {"entity", nullptr},
        {"operation", Json::array()},
        {"createdAt", nullptr},
        {"createdAt", "yesterday"},
        {"payload", nullptr},
        {"payload", Json::array({1})},
        {"remoteId", "101"},
        {"remoteId", 101.5},
        {"remoteStringId", 7},
        {"imagePath", false},
        {"requestId", 12},
        {"parkedReason", Json::object()},
        {"mayBeTaken", "yes"},
        {"retryCount", "2"},
    };
    for (const auto& [key, value] : changes) {
        // A fresh element each round keeps one fault from hiding the next.
        Json element = goodElement();
        element[key] = value;
        EXPECT_ANY_THROW(QueuedOp::fromJson(element)) << key << " = " << value.dump();
    }
    // These five have no default, unlike the three keys left out in the test above.
    for (const char* key : {"id", "entity", "operation", "createdAt", "payload"}) {
        Json element = goodElement();
        element.erase(key);
        EXPECT_ANY_THROW(QueuedOp::fromJson(element)) << "without " << key;
    }
    EXPECT_ANY_THROW(QueuedOp::fromJson(Json::array()));
}

TEST(QueuedOp, TheServersFieldMessagesAndTheShownRecordAreKeptOnlyWhenThereAreSome) {
    QueuedOp op = QueuedOp::fromJson(goodElement());
    EXPECT_FALSE(op.toJson().contains("parkedDetails"));
    EXPECT_FALSE(op.toJson().contains("shown"));
    EXPECT_EQ(op.refusalText(), QString()) << "not refused";

    op.parkedReason = "The given data was invalid.";
    EXPECT_EQ(op.refusalText(), "The given data was invalid.");
    op.parkedDetails = {"The price is locked.", "The name is taken."};
    op.shown = Json{{"customer_name", "Omar"}};
    const Json json = op.toJson();
    EXPECT_EQ(json["parkedDetails"], (Json::array({"The price is locked.", "The name is taken."})));
    EXPECT_EQ(QueuedOp::fromJson(json), op);
    // Joined with a space, they replace the general reason, which was the whole text while
    // parkedDetails was empty.
    EXPECT_EQ(op.refusalText(), "The price is locked. The name is taken.") << "the fields' messages first";

    Json wrong = json;
    wrong["parkedDetails"] = Json::array({1});
    EXPECT_THROW(QueuedOp::fromJson(wrong), Exception);
    // Back to the valid JSON first; otherwise the bad parkedDetails would still be there and cause
    // the throw whatever shown holds.
    wrong = json;
    wrong["shown"] = "text";
    EXPECT_THROW(QueuedOp::fromJson(wrong), Exception);
}

TEST(QueuedOp, WhatAnOfflineUpdateChangedFromIsKeptOnlyWhenGiven) {
    QueuedOp op = QueuedOp::fromJson(goodElement());
    EXPECT_FALSE(op.toJson().contains("before"));
    // A null old value is kept as such, so it stays distinct from a key that is not in before.
    op.before = Json{{"price", 6.5}, {"barcode", nullptr}};
    const Json json = op.toJson();
    EXPECT_EQ(json["before"], (Json{{"price", 6.5}, {"barcode", nullptr}}));
    EXPECT_EQ(QueuedOp::fromJson(json), op);
    Json wrong = json;
    wrong["before"] = Json::array({6.5});
    EXPECT_THROW(QueuedOp::fromJson(wrong), Exception);
}
