// The scale operations against fake scales on 127.0.0.1 that record every byte and answer from a
// scripted table.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/errors/exceptions.h"
#include "fake_device.h"
#include "features/device/hardware/device_socket.h"
#include "features/device/hardware/hardware_service_impl.h"
#include "memory_secure_store.h"
#include "test_env.h"

using namespace kv;
using test::closedPort;
using test::FakeDevice;

namespace {

using namespace std::chrono_literals;

// Runs product pushes, table read-backs and weight requests through a real HardwareServiceImpl
// over loopback TCP, then checks both the bytes the scale got and the outcome reported. A test
// scripts its replies first, builds a profile with scaleAt, awaits the operation, and only then
// looks at the fake's record. A push sorts its records into sent, failed and unconfirmed, while a
// reading that goes wrong throws. The delays in the scripts are chosen against the short limits
// set here, so a change to one side has to be checked against the other.
ScaleTimings quickTimings() {
    ScaleTimings t;
    t.weightConnect = 2000ms;
    t.weightSilence = 300ms;
    t.pushConnect = 2000ms;
    // Has to stay between the delays the scripts use: longer than the 40 ms gap of a reply split
    // in two, which must still be heard as one, and shorter than the 250 ms of the acknowledgement
    // that is meant to come too late.
    t.casReplySilence = 150ms;
    t.xmlReplySilence = 150ms;
    t.rawLabelPause = 1ms;
    t.casReadConnect = 2000ms;
    t.casReadSilence = 100ms;  // a reply under a loaded sanitizer run can take tens of ms
    t.xmlReadConnect = 2000ms;
    t.xmlReadSilence = 300ms;
    t.rawReadConnect = 2000ms;
    t.rawReadSilence = 200ms;
    // Caps a whole exchange however steadily bytes arrive, where the silence limits only cap the
    // gap between them. ATricklingScaleHoldsNoExchangeLongerThanItsTime repeats this value and
    // listRead as its allowed 1000 and 1500 ms, so they change together.
    t.exchange = 1000ms;
    t.listRead = 1500ms;
    // How long a push goes on listening after a reply before the next record goes out. The
    // stray-answer test needs it well under its 80 ms second answer, so that this answer arrives
    // when record 2 is already on its way.
    t.replySettle = 30ms;
    return t;
}

// isWeighed is what makes a push take the product. Tests that want one passed over build a Product
// without it.
Product weighed(std::int64_t id, const char* name, double price, QString sku = {}) {
    return Product{.id = id, .name = Json{{"en", name}}, .sku = sku, .price = price, .isWeighed = true};
}

// A port on which nothing listens.
class ScaleNetworkTest : public ::testing::Test {
protected:
    // Gives a profile that is valid in every field the service checks, so a test of a refusal
    // spoils just the one field it is about. The label turns up in the expected error messages.
    ScaleProfile scaleAt(const FakeDevice& device, ScaleProtocol protocol) const {
        ScaleProfile p;
        p.id = "deli";
        p.label = "Deli";
        p.connectionMode = ScaleConnectionMode::networkTcp;
        p.address = device.host();
        p.port = device.port();
        p.protocol = protocol;
        return p;
    }

    ScaleSyncResult push(const ScaleProfile& profile, std::vector<Product> products) {
        return test::await(service->syncPluToScale(profile, std::move(products)));
    }

    // The message of the kv::Exception an operation throws.
    template <class T>
    QString refusal(QCoro::Task<T>&& task) {
        // Catches kv::Exception alone, so an exception of another type still fails the test by
        // itself. When nothing is thrown the placeholder text comes back, and the comparison with
        // the expected message then fails with a readable difference.
        try {
            test::await(std::move(task));
        } catch (const Exception& e) {
            return e.message();
        }
        return "<no exception>";
    }

    // Must stay declared above service: members are initialised in order of declaration, and the
    // service's initialiser passes this store on. Tests that need other timings build a further
    // service on the same store.
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    std::unique_ptr<HardwareService> service =
        std::make_unique<HardwareServiceImpl>(store, HardwareParts{.scales = quickTimings()});
};

// ---- PLU push ----

TEST_F(ScaleNetworkTest, CasSendsOneLinePerWeighedProductAndJudgesEachReply) {
    FakeDevice scale;
    scale.on("W,PLU,42,", {"\x06\r\n"});
    scale.on("W,PLU,43,", {"NAK\r\n"});
    scale.on("W,PLU,44,", {"ack\r\n"});
    // PLU 45 gets no reply at all.

    const ScaleSyncResult result =
        push(scaleAt(scale, ScaleProtocol::casAscii),
             {weighed(42, "Tomatoes", 12.5), weighed(43, "Apples, red", 3), weighed(44, "Pears", 0.999),
              Product{.id = 46, .name = Json{{"en", "Bread"}}, .price = 2}, weighed(45, "Figs", 20)});

    // The price travels in thousandths, 12.5 as 12500 and 0.999 as 999, and the name is padded to
    // 20 characters. The comma in "Apples, red" is dropped, since a comma separates the fields and
    // would shift the price by one place.
    EXPECT_EQ(scale.received(), QByteArray("W,PLU,42,Tomatoes            ,12500,0\r\n"
                                           "W,PLU,43,Apples red          ,3000,0\r\n"
                                           "W,PLU,44,Pears               ,999,0\r\n"
                                           "W,PLU,45,Figs                ,20000,0\r\n"));
    EXPECT_EQ(result.sent, 2);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(result.unconfirmed, 1);
    EXPECT_GT(result.elapsed.count(), 0);
    // All records share one connection, which is why an answer that comes late can land on a later
    // record.
    EXPECT_EQ(scale.connectionCount(), 1);
}

// Each record is judged on its own whole reply: an error that happens to hold "ok" is a refusal, a
// reply that comes in two pieces is judged once whole, and a second answer to one record is dropped
// rather than taken for the next record's, so a record the scale refused never counts as sent.
TEST_F(ScaleNetworkTest, EachRecordIsJudgedOnItsOwnWholeReply) {
    // The scale's second answer comes 10 ms after its first: a loaded machine may hear it tens of ms
    // later, so the push waits longer for a scale to fall quiet here than the quick timings do.
    ScaleTimings timings = quickTimings();
    timings.replySettle = 200ms;
    // Replaces the fixture's service, because the timings are handed over when the service is
    // built.
    service = std::make_unique<HardwareServiceImpl>(store, HardwareParts{.scales = timings});
    struct Case {
        const char* name;
        ScaleProtocol protocol;
        std::vector<FakeDevice::Reply> replies;  // to records 1, 2, 3 in turn
        int sent, failed;
    };
    // The 40 ms gap between two halves is under the 150 ms silence limit, so the push keeps
    // waiting for the line end. In the last case the second ACK comes after 10 ms, inside the 200
    // ms settling time, and is dropped before record 2 goes out. The NAK then meets its own
    // record, giving 2 sent and 1 failed.
    const Case cases[] = {
        {"an XML error whose text holds ok",
         ScaleProtocol::xmlGeneric,
         {{"<Result>OK</Result>\r\n"}, {"<Error>Invalid token</Error>\r\n"}, {"<Result>OK</Result>\r\n"}},
         2,
         1},
        {"XML replies split in two",
         ScaleProtocol::xmlGeneric,
         {{.bytes = "<Result>", .then = "OK</Result>\r\n", .thenMs = 40},
          {.bytes = "<Error>Invalid", .then = " record</Error>\r\n", .thenMs = 40},
          {.bytes = "<Result>", .then = "OK</Result>\r\n", .thenMs = 40}},
         2,
         1},
        {"CAS replies split in two",
         ScaleProtocol::casAscii,
         {{.bytes = "AC", .then = "K\r\n", .thenMs = 40},
          {.bytes = "NA", .then = "K\r\n", .thenMs = 40},
          {.bytes = "AC", .then = "K\r\n", .thenMs = 40}},
         2,
         1},
        {"a second ACK to the first CAS record",
         ScaleProtocol::casAscii,
         {{.bytes = "\x06\r\n", .then = "\x06\r\n", .thenMs = 10},
          {.bytes = "NAK\r\n", .delayMs = 60},
          {"\x06\r\n"}},
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice scale;
        // The key runs from the start of the record to the separator after the number, so it names
        // exactly one PLU whatever name and price follow.
        const QByteArray start = c.protocol == ScaleProtocol::casAscii ? "W,PLU," : "<PLU><Number>";
        for (int i = 0; i < 3; ++i)
            scale.on(start + QByteArray::number(i + 1) + (c.protocol == ScaleProtocol::casAscii ? "," : "<"),
                     c.replies[i]);

        const ScaleSyncResult result =
            push(scaleAt(scale, c.protocol), {weighed(1, "A", 1), weighed(2, "B", 1), weighed(3, "C", 1)});

        EXPECT_EQ(result.sent, c.sent);
        EXPECT_EQ(result.failed, c.failed);
        EXPECT_EQ(result.unconfirmed, 0);
        EXPECT_EQ(scale.requests().size(), 3u);
    }
}

// A scale that answers a record twice, or late, puts its later replies out of step: the record
// that a stray answer landed on is not taken as loaded, and no refused record counts as sent.
TEST_F(ScaleNetworkTest, AStrayAnswerIsNeverTakenForTheNextRecordsAcceptance) {
    struct Case {
        const char* name;
        ScaleProtocol protocol;
        std::vector<FakeDevice::Reply> replies;  // to records 1, 2, 3 in turn
    };
    // The first two cases send the extra answer 80 ms after the first, past the 30 ms settling
    // time, so it reaches the push while record 2 waits for a refusal that takes 150 ms. In the
    // third case the ACK needs 250 ms, but record 1 is given up after 150 ms of silence.
    const QByteArray ack = "\x06\r\n", nak = "NAK\r\n";
    const QByteArray ok = "<Result>OK</Result>\r\n", error = "<Error>Bad record</Error>\r\n";
    // The second answer comes once record 2 has gone out, before the scale's slow refusals.
    const Case cases[] = {
        {"CAS: PLU 1 acknowledged twice, the rest refused",
         ScaleProtocol::casAscii,
         {{.bytes = ack, .then = ack, .thenMs = 80},
          {.bytes = nak, .delayMs = 150},
          {.bytes = nak, .delayMs = 150}}},
        {"XML: PLU 1 acknowledged twice, the rest refused",
         ScaleProtocol::xmlGeneric,
         {{.bytes = ok, .then = ok, .thenMs = 80},
          {.bytes = error, .delayMs = 150},
          {.bytes = error, .delayMs = 150}}},
        {"CAS: PLU 1 acknowledged too late, the rest refused",
         ScaleProtocol::casAscii,
         {{.bytes = ack, .delayMs = 250}, {.bytes = nak, .delayMs = 100}, {.bytes = nak, .delayMs = 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice scale;
        const bool cas = c.protocol == ScaleProtocol::casAscii;
        for (int i = 0; i < 3; ++i)
            scale.on((cas ? "W,PLU," : "<PLU><Number>") + QByteArray::number(i + 1) + (cas ? "," : "<"),
                     c.replies[i]);

        const ScaleSyncResult result =
            push(scaleAt(scale, c.protocol), {weighed(1, "A", 1), weighed(2, "B", 1), weighed(3, "C", 1)});

        // Record 1 may count as sent only if its own ACK came in time: 1 in the first two cases, 0
        // in the third.
        const bool onTime = c.replies[0].delayMs == 0;
        EXPECT_EQ(result.sent, onTime ? 1 : 0) << result.toString().toStdString();
        // How the other records divide into failed and unconfirmed is left open, as it depends on
        // where the stray answer falls. What must hold is that a refusal is noticed and that the
        // three counts add up to three records, none lost or counted twice.
        EXPECT_GE(result.failed, 1);
        EXPECT_EQ(result.sent + result.failed + result.unconfirmed, 3);
        EXPECT_EQ(scale.requests().size(), 3u);
    }
}

TEST_F(ScaleNetworkTest, CasScaleThatRefusesEveryRecordFailsEveryRecord) {
    FakeDevice scale;
    scale.otherwise({"NAK\r\n"});
    const ScaleSyncResult result = push(scaleAt(scale, ScaleProtocol::casAscii),
                                        {weighed(1, "A", 1), weighed(2, "B", 1), weighed(3, "C", 1)});
    EXPECT_EQ(result.failed, 3);
    EXPECT_EQ(result.sent + result.unconfirmed, 0);
    EXPECT_EQ(scale.requests().size(), 3u);
}

// Silence is neither acceptance nor refusal, so the record is unconfirmed. It does not end the
// push either: record 2 is also unconfirmed rather than failed, unlike the records that follow an
// exchange which used up its whole time.
TEST_F(ScaleNetworkTest, ASilentScaleConfirmsNothing) {
    FakeDevice scale;
    const ScaleSyncResult result =
        push(scaleAt(scale, ScaleProtocol::casAscii), {weighed(1, "A", 1), weighed(2, "B", 1)});
    EXPECT_EQ(result.sent, 0);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(result.unconfirmed, 2);
}

TEST_F(ScaleNetworkTest, XmlSendsOneElementPerProductAndLooksForOk) {
    FakeDevice scale;
    scale.on("<PLU><Number>1<", {"<Result>OK</Result>\r\n"});
    scale.on("<PLU><Number>2<", {"<Result>Ok</Result>\r\n"});
    scale.on("<PLU><Number>3<", {"\r\n"});

    const ScaleSyncResult result =
        push(scaleAt(scale, ScaleProtocol::xmlGeneric),
             {weighed(1, "Fish & Chips", 4.2), weighed(2, "Olives", 9), weighed(3, "Dates", 3.5)});

    // The name is padded before it is escaped: "Fish & Chips" is filled up as 12 characters, and
    // &amp; then makes that element four characters longer than the others. The price keeps two
    // decimals here, not the thousandths of the CAS record.
    EXPECT_EQ(
        scale.received(),
        QByteArray("<PLU><Number>1</Number><Name>Fish &amp; Chips                </Name><Price>4.20</Price>"
                   "<Unit>kg</Unit></PLU>\r\n"
                   "<PLU><Number>2</Number><Name>Olives                      </Name><Price>9.00</Price>"
                   "<Unit>kg</Unit></PLU>\r\n"
                   "<PLU><Number>3</Number><Name>Dates                       </Name><Price>3.50</Price>"
                   "<Unit>kg</Unit></PLU>\r\n"));
    // Only the reply spelt OK is an acceptance, so the match minds case, where the CAS push takes
    // "ack" as well. The other two replies, "Ok" and a bare line end, come out as one failure and
    // one unconfirmed record.
    EXPECT_EQ(result.sent, 1);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(result.unconfirmed, 1);
}

TEST_F(ScaleNetworkTest, RawLabelsGoOutUnansweredAndUnconfirmed) {
    FakeDevice scale;
    // A label holds several newlines and ends with a form feed. Without this the fake could not
    // tell where one label stops, and the count of two requests below would mean nothing.
    scale.setRequestEnd("\f");
    const ScaleSyncResult result = push(scaleAt(scale, ScaleProtocol::rawLabel),
                                        {weighed(42, "Tomatoes", 12.5), weighed(7, "Cheese", 4.2)});

    // The push waits for no answer to a label, so it can return before the fake has read the last
    // one.
    ASSERT_TRUE(test::spinUntil([&] { return scale.requests().size() == 2; }));
    // The 0 after the exclamation mark is a fixed part of the prefix and no padding of the number:
    // PLU 42 gives 042 and PLU 7 gives 07. The name is padded to 24 characters.
    EXPECT_EQ(scale.requests()[0], QByteArray("\x1b!042\nTomatoes                \n12.50\n\f"));
    EXPECT_EQ(scale.requests()[1], QByteArray("\x1b!07\nCheese                  \n4.20\n\f"));
    EXPECT_EQ(result.unconfirmed, 2);
    EXPECT_EQ(result.sent + result.failed, 0);
}

// With raw labels a connection that fails is reported in the counts, one failure per record, and
// nothing is thrown. The CAS and XML pushes throw DeviceIoError in the same situation, so a caller
// has to handle both.
TEST_F(ScaleNetworkTest, RawLabelToAnUnreachableScaleFailsEveryRecord) {
    ScaleProfile profile;
    profile.label = "Gone";
    profile.connectionMode = ScaleConnectionMode::networkTcp;
    profile.address = "127.0.0.1";
    profile.port = closedPort();
    profile.protocol = ScaleProtocol::rawLabel;

    const ScaleSyncResult result =
        push(profile, {weighed(1, "A", 1), weighed(2, "B", 1), weighed(3, "C", 1)});

    EXPECT_EQ(result.sent, 0);
    EXPECT_EQ(result.unconfirmed, 0);
    EXPECT_EQ(result.failed, 3);
}

TEST_F(ScaleNetworkTest, CasAndXmlToAnUnreachableScaleFail) {
    for (const auto protocol : {ScaleProtocol::casAscii, ScaleProtocol::xmlGeneric}) {
        ScaleProfile profile;
        profile.label = "Gone";
        profile.connectionMode = ScaleConnectionMode::networkTcp;
        profile.address = "127.0.0.1";
        profile.port = closedPort();
        profile.protocol = protocol;
        EXPECT_THROW(push(profile, {weighed(1, "A", 1)}), DeviceIoError);
    }
}

// Neither of the two products is sent, not even the first, and both count as failed. The clash
// does not stop the push: Kiwis, with a number of its own, still goes out.
TEST_F(ScaleNetworkTest, ProductsSharingAPluNumberAreNotSent) {
    FakeDevice scale;
    scale.otherwise({"\x06\r\n"});
    // 100005 has no PLU of its own and takes 5 from its sku, as product 5 does.
    const ScaleSyncResult result =
        push(scaleAt(scale, ScaleProtocol::casAscii),
             {weighed(5, "Lemons", 2), weighed(100005, "Limes", 3, "L-5"), weighed(6, "Kiwis", 4)});

    EXPECT_EQ(scale.received(), QByteArray("W,PLU,6,Kiwis               ,4000,0\r\n"));
    EXPECT_EQ(result.sent, 1);
    EXPECT_EQ(result.failed, 2);
}

// The connection is opened even though no product is left to send, and all three counts stay zero.
// The fake may notice the connection a little after the push returns, hence the wait.
TEST_F(ScaleNetworkTest, AnEmptySelectionConnectsAndSendsNothing) {
    FakeDevice scale;
    const ScaleSyncResult result =
        push(scaleAt(scale, ScaleProtocol::casAscii), {Product{.id = 1, .name = Json{{"en", "Bread"}}}});
    ASSERT_TRUE(test::spinUntil([&] { return scale.connectionCount() == 1; }));
    EXPECT_TRUE(scale.received().isEmpty());
    EXPECT_EQ(result.sent + result.failed + result.unconfirmed, 0);
}

TEST_F(ScaleNetworkTest, OnlyConfiguredNetworkScalesAreSpokenTo) {
    FakeDevice scale;
    // The embedded and serial profiles keep the fake's live address and port, so a service that
    // ignored the connection mode would really connect and be caught by the count at the end.
    ScaleProfile embedded = scaleAt(scale, ScaleProtocol::casAscii);
    embedded.connectionMode = ScaleConnectionMode::embeddedBarcode;
    ScaleProfile serial = embedded;
    serial.connectionMode = ScaleConnectionMode::serialCom;
    ScaleProfile noAddress = scaleAt(scale, ScaleProtocol::casAscii);
    noAddress.address = "";
    ScaleProfile badPort = scaleAt(scale, ScaleProtocol::casAscii);
    // TCP ports end at 65535, so this number fits the profile's field but can never be connected
    // to.
    badPort.port = 70000;

    EXPECT_EQ(refusal(service->syncPluToScale(embedded, {weighed(1, "A", 1)})),
              "PLU sync requires a Network TCP scale \u2014 \"Deli\" is embeddedBarcode");
    EXPECT_EQ(refusal(service->fetchPluFromScale(serial)),
              "PLU read-back requires a Network TCP scale \u2014 \"Deli\" is serialCom");
    EXPECT_EQ(refusal(service->readWeightFromTcp(embedded)), "Profile \"Deli\" is not a network TCP scale");
    // The push is given no products here and is still refused, so the address is checked whether
    // or not there is anything to send.
    for (auto&& message :
         {refusal(service->syncPluToScale(noAddress, {})), refusal(service->fetchPluFromScale(noAddress)),
          refusal(service->readWeightFromTcp(noAddress))}) {
        EXPECT_EQ(message, "No IP address configured for scale \"Deli\"");
    }
    EXPECT_EQ(refusal(service->readWeightFromTcp(badPort)),
              "The port 70000 of scale \"Deli\" is not a TCP port");
    // Gives a connection made by mistake time to show up at the fake before the count is read.
    test::spin(50);
    EXPECT_EQ(scale.connectionCount(), 0);
}

// ---- PLU read-back ----

TEST_F(ScaleNetworkTest, CasReadBackAsksOneNumberAtATimeAndStopsAfterTwentyMisses) {
    FakeDevice scale;
    // The key includes the line end, so the answer for PLU 1 cannot also match the requests for 10
    // to 19.
    scale.on("R,PLU,1\r\n", {"R,PLU,1,Bananas,12500,kg\r\n"});
    scale.on("R,PLU,2\r\n", {"NAK\r\n"});
    scale.on("R,PLU,3\r\n", {"R,PLU,3,Apples,999\r\n"});
    // Nothing from 4 on.

    const auto entries = test::await(service->fetchPluFromScale(scaleAt(scale, ScaleProtocol::casAscii)));

    // Prices come back in thousandths, so 12500 reads as 12.5 and 999 as 0.999. The reply for PLU
    // 3 has no unit, which then defaults to kg.
    EXPECT_EQ(entries, (std::vector<ScalePluEntry>{{1, "Bananas", 12.5, "kg"}, {3, "Apples", 0.999, "kg"}}));
    // The twenty misses must follow one another. The refusal of PLU 2 is one miss, but the hit on
    // 3 starts the count afresh, so 4 to 23 are the twenty and 23 requests go out. Without the
    // fresh start the reading would end at 22.
    ASSERT_EQ(scale.requests().size(), 23u);
    EXPECT_EQ(scale.requests().front(), "R,PLU,1\r\n");
    EXPECT_EQ(scale.requests().back(), "R,PLU,23\r\n");
}

TEST_F(ScaleNetworkTest, XmlReadBackAsksForEverythingOnce) {
    FakeDevice scale;
    scale.on(
        "<Request>",
        {"<PLUList><PLU><Number>4</Number><Name>Figs</Name><Price>2.5</Price></PLU>\r\n"
         "<PLU><Number>5</Number><Name>Dates</Name><Price>3</Price><Unit>pc</Unit></PLU></PLUList>\r\n"});

    const auto entries = test::await(service->fetchPluFromScale(scaleAt(scale, ScaleProtocol::xmlGeneric)));

    EXPECT_EQ(scale.received(), QByteArray("<Request><Command>READ_ALL_PLU</Command></Request>\r\n"));
    EXPECT_EQ(entries, (std::vector<ScalePluEntry>{{4, "Figs", 2.5, "kg"}, {5, "Dates", 3, "pc"}}));
}

TEST_F(ScaleNetworkTest, XmlReadBackReadsNoMoreThanItsBound) {
    FakeDevice scale;
    QByteArray reply = "<PLUList><PLU><Number>1</Number><Name>First</Name></PLU>";
    // Puts 1.5 MiB of blanks between the two records, so the second and the closing tag lie past
    // the bound. Reaching the bound ends the reading without an error, whereas a connection closed
    // before the closing tag makes it fail.
    reply += QByteArray(1536 * 1024, ' ');
    reply += "<PLU><Number>2</Number><Name>Beyond</Name></PLU>";
    scale.on("<Request>", {reply});

    const auto entries = test::await(service->fetchPluFromScale(scaleAt(scale, ScaleProtocol::xmlGeneric)));

    // The record has neither price nor unit, and is kept with price 0 and kg.
    EXPECT_EQ(entries, (std::vector<ScalePluEntry>{{1, "First", 0, "kg"}}));
}

TEST_F(ScaleNetworkTest, CasReadBackTakesALineOfUpTo4KiB) {
    const QString within(4000, QLatin1Char('A'));  // the whole line is 4019 bytes
    const QString beyond(5000, QLatin1Char('B'));
    FakeDevice scale;
    scale.on("R,PLU,1\r\n", {"R,PLU,1," + within.toLatin1() + ",12500,kg\r\n"});
    // The first 4096 bytes of this line are "R,PLU,2," and 4088 letters, with no price among them.
    // It counts as a miss, not as a reply cut short, so the reading goes on and still returns PLU
    // 1.
    scale.on("R,PLU,2\r\n", {"R,PLU,2," + beyond.toLatin1() + ",2000,kg\r\n"});

    const auto entries = test::await(service->fetchPluFromScale(scaleAt(scale, ScaleProtocol::casAscii)));

    // The longer line is cut at 4 KiB, which leaves it too few fields to be a record.
    EXPECT_EQ(entries, (std::vector<ScalePluEntry>{{1, within, 12.5, "kg"}}));
}

// A scale that keeps sending: the reading ends at its bound, never at the end of the stream.
TEST_F(ScaleNetworkTest, RawReadBackReadsNoMoreThan1MiB) {
    QByteArray reply;
    std::vector<QByteArray> lines;
    // Numbers the lines from 1 without gaps, so that entry i can be matched with lines[i] below.
    // The reply grows to at least 3 MiB, far past the bound.
    for (int plu = 1; reply.size() < 3 * 1024 * 1024; ++plu) {
        lines.push_back(QByteArray::number(plu) + ",Item " + QByteArray::number(plu) + ",1.50\r\n");
        reply += lines.back();
    }
    FakeDevice scale;
    scale.setRequestEnd("\x05");
    scale.on("\x05", {reply});

    const auto entries = test::await(service->fetchPluFromScale(scaleAt(scale, ScaleProtocol::rawLabel)));

    ASSERT_FALSE(entries.empty());
    ASSERT_LT(entries.size(), lines.size());
    qsizetype taken = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].plu, static_cast<std::int64_t>(i + 1));
        // Adds the full length of each line that became an entry. A line cut at the bound, such as
        // "7,Item 7,1.5", would still have three fields; were it taken as a record, its full
        // length would push the sum over 1 MiB.
        taken += lines[i].size();
    }
    EXPECT_LE(taken, 1024 * 1024);
}

TEST_F(ScaleNetworkTest, RawReadBackSendsEnqAndReadsTheLines) {
    FakeDevice scale;
    scale.setRequestEnd("\x05");
    // The scale closes after a whole line, which is a proper end for a raw list. "8,Ham" has no
    // price and is left out without spoiling the lines around it.
    scale.on("\x05", {"7,Cheese,4.20\r\n8,Ham\r\n9,Olives,1.5\r\n", true});

    const auto entries = test::await(service->fetchPluFromScale(scaleAt(scale, ScaleProtocol::rawLabel)));

    EXPECT_EQ(scale.received(), QByteArray("\x05"));
    EXPECT_EQ(entries, (std::vector<ScalePluEntry>{{7, "Cheese", 4.2, "kg"}, {9, "Olives", 1.5, "kg"}}));
}

TEST_F(ScaleNetworkTest, ReadBackFromAnUnreachableScaleFails) {
    ScaleProfile profile;
    profile.label = "Gone";
    profile.connectionMode = ScaleConnectionMode::networkTcp;
    profile.address = "127.0.0.1";
    profile.port = closedPort();
    EXPECT_THROW(test::await(service->fetchPluFromScale(profile)), DeviceIoError);
}

// A scale that answers one byte at a time, each within the silence allowed, never holds an exchange
// beyond its time (a weight, a PLU record, a CAS read-back request, a whole list), and is asked
// nothing more once it has run one out.
TEST_F(ScaleNetworkTest, ATricklingScaleHoldsNoExchangeLongerThanItsTime) {
    // 500 bytes, one every 10 ms, well within every silence allowed: 5 s if each byte bought time.
    const FakeDevice::Reply trickle{.bytes = QByteArray(500, '1'), .trickleMs = 10};
    ScaleTimings timings = quickTimings();
    // Raises every silence limit to 300 ms, thirty times the gap between bytes, so that even on a
    // slow machine it is the exchange's total time that ends the wait and not a pause.
    for (auto* silence : {&timings.weightSilence, &timings.casReplySilence, &timings.xmlReplySilence,
                          &timings.casReadSilence, &timings.xmlReadSilence, &timings.rawReadSilence})
        *silence = 300ms;
    timings.replySettle = 100ms;
    HardwareServiceImpl trickled(store, HardwareParts{.scales = timings});
    struct Case {
        const char* name;
        ScaleProtocol protocol;
        // What the fake takes as the end of a request: the weight request is a lone carriage
        // return and the raw one a lone ENQ, neither of which has a newline.
        QByteArray requestEnd;
        std::function<void(HardwareService&, const ScaleProfile&)> run;
        qint64 allowedMs;  // the exchange's time in these tests
        std::size_t requests;
    };
    const Case cases[] = {
        {"weight", ScaleProtocol::casAscii, "\r",
         [](HardwareService& s, const ScaleProfile& p) {
             EXPECT_THROW(test::await(s.readWeightFromTcp(p)), DeviceIoError);
         },
         1000, 1},
        {"PLU push", ScaleProtocol::casAscii, "\n",
         [](HardwareService& s, const ScaleProfile& p) {
             const auto result = test::await(
                 s.syncPluToScale(p, {weighed(1, "A", 1), weighed(2, "B", 1), weighed(3, "C", 1)}));
             EXPECT_EQ(result.sent, 0);
             // Record 1 went out but never got a whole reply, so its fate is unknown. Records 2
             // and 3 were never sent, which makes them failures.
             EXPECT_EQ(result.unconfirmed, 1);
             EXPECT_EQ(result.failed, 2) << "the records after it are not sent";
         },
         1000, 1},
        // A read-back that ran out of its time fails: it is no empty table.
        {"CAS read-back", ScaleProtocol::casAscii, "\n",
         [](HardwareService& s, const ScaleProfile& p) {
             EXPECT_THROW(test::await(s.fetchPluFromScale(p)), DeviceIoError);
         },
         1000, 1},
        {"XML read-back", ScaleProtocol::xmlGeneric, "\n",
         [](HardwareService& s, const ScaleProfile& p) {
             EXPECT_THROW(test::await(s.fetchPluFromScale(p)), DeviceIoError);
         },
         1500, 1},
        {"raw read-back", ScaleProtocol::rawLabel, "\x05",
         [](HardwareService& s, const ScaleProfile& p) {
             EXPECT_THROW(test::await(s.fetchPluFromScale(p)), DeviceIoError);
         },
         1500, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice scale;
        scale.setRequestEnd(c.requestEnd);
        scale.otherwise(trickle);
        QElapsedTimer took;
        took.start();
        c.run(trickled, scaleAt(scale, c.protocol));
        // The slack allows for a loaded machine yet keeps the limit at 2.5 or 3 s, clearly below
        // the 5 s that the full trickle lasts.
        EXPECT_LT(took.elapsed(), c.allowedMs + 1500) << "the exchange kept to its time";
        EXPECT_EQ(scale.requests().size(), c.requests);
    }
}

// A CAS scale that answers a request with a byte or two and falls silent left its line unfinished:
// the read-back fails there, rather than taking it for a miss and giving an empty table.
TEST_F(ScaleNetworkTest, CasReadBackFailsOnALineLeftUnfinished) {
    FakeDevice scale;
    // The two bytes come 60 ms apart, under the 100 ms silence limit, so both belong to one line
    // that never gets its end. Had no byte come at all, the request would have been a plain miss.
    scale.otherwise({.bytes = "12", .trickleMs = 60});
    try {
        test::await(service->fetchPluFromScale(scaleAt(scale, ScaleProtocol::casAscii)));
        ADD_FAILURE() << "an unfinished line gave a table";
    } catch (const DeviceIoError& e) {
        EXPECT_EQ(e.kind(), DeviceIoError::Kind::replyCut);
    }
    // The reading stops at the first broken line and does not go on to PLU 2.
    EXPECT_EQ(scale.requests().size(), 1u);
}

// A read-back that did not come to its end fails with what happened, whatever part of the table
// came before: cut by the scale closing the connection, or stopped half-way and silent. Only a
// silent raw-label scale may have nothing to say (its list has no end of its own).
TEST_F(ScaleNetworkTest, AReadBackCutShortFailsInsteadOfGivingAShorterTable) {
    using Kind = DeviceIoError::Kind;
    const QByteArray xmlStart =
        "<PLUList><PLU><Number>4</Number><Name>Figs</Name><Price>2.5</Price></PLU>\r\n";
    struct Case {
        const char* name;
        ScaleProtocol protocol;
        FakeDevice::Reply reply;  // to the list request, or to CAS PLU 2 (PLU 1 is whole)
        Kind kind;
    };
    // Any byte received before the end makes it replyCut; an XML list without a single byte is
    // readTimeout. The second case holds only whole records, and just the missing </PLUList> gives
    // it away. The last one has enough fields to pass for a record, and would yield a price of
    // 0.099 if the missing line end were ignored.
    const Case cases[] = {
        {"XML closed mid-record", ScaleProtocol::xmlGeneric, {xmlStart + "<PLU><Num", true}, Kind::replyCut},
        {"XML closed before its end tag", ScaleProtocol::xmlGeneric, {xmlStart, true}, Kind::replyCut},
        {"XML stopped mid-way", ScaleProtocol::xmlGeneric, {xmlStart + "<PLU><Number>5</Nu"}, Kind::replyCut},
        {"XML never answered", ScaleProtocol::xmlGeneric, {}, Kind::readTimeout},
        {"raw closed mid-line", ScaleProtocol::rawLabel, {"7,Cheese,4.20\r\n8,Oli", true}, Kind::replyCut},
        {"raw stopped mid-line", ScaleProtocol::rawLabel, {"7,Cheese,4.20\r\n8,Oli"}, Kind::replyCut},
        {"CAS closed mid-record", ScaleProtocol::casAscii, {"R,PLU,2,Ap", true}, Kind::replyCut},
        {"CAS stopped mid-record", ScaleProtocol::casAscii, {"R,PLU,2,Apples,99"}, Kind::replyCut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice scale;
        if (c.protocol == ScaleProtocol::rawLabel) scale.setRequestEnd("\x05");
        if (c.protocol == ScaleProtocol::casAscii) {
            // PLU 1 is answered in full, so the failure on PLU 2 shows that entries already read
            // are not handed back as a shorter table.
            scale.on("R,PLU,1\r\n", {"R,PLU,1,Bananas,12500,kg\r\n"});
            scale.on("R,PLU,2\r\n", c.reply);
        } else {
            scale.otherwise(c.reply);
        }
        const ScaleProfile profile = scaleAt(scale, c.protocol);
        try {
            const auto entries = test::await(service->fetchPluFromScale(profile));
            ADD_FAILURE() << "a table of " << entries.size() << " came of it";
        } catch (const DeviceIoError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            // The message must name the host and port, so that a user with several scales can tell
            // which one failed.
            EXPECT_TRUE(e.message().contains(QStringLiteral("%1:%2").arg(scale.host()).arg(scale.port())))
                << e.message().toStdString();
        }
    }

    FakeDevice empty;
    empty.setRequestEnd("\x05");
    EXPECT_TRUE(test::await(service->fetchPluFromScale(scaleAt(empty, ScaleProtocol::rawLabel))).empty());
}

// ---- Weight ----

TEST_F(ScaleNetworkTest, WeightRequestIsOneCarriageReturn) {
    struct Case {
        QByteArray reply;
        bool close;
        ScaleWeight weight;
    };
    // A carriage return or a newline alone is enough to end the reply. Text before the number is
    // skipped, the sign is kept and leading zeros do not matter, so "ST,GS,+0001.250kg" gives 1.25
    // and kg. A reply without a unit leaves it empty, with no default to kg as in a read-back.
    const Case cases[] = {
        {"ST,GS,+0001.250kg\r", false, {1.25, "kg"}},
        {"12\n", false, {12.0, ""}},
        {"  -0.450 lb\r\n", false, {-0.45, "lb"}},
        {"7.5", true, {7.5, ""}},  // the scale closes without a line end
        // No line end within 4 KiB: the reply is what came up to there, not a wait for more.
        {"+0001.234 kg" + QByteArray(5000, ' '), false, {1.234, "kg"}},
    };
    for (const Case& c : cases) {
        FakeDevice scale;
        scale.setRequestEnd("\r");
        scale.on("\r", {c.reply, c.close});
        const ScaleWeight weight =
            test::await(service->readWeightFromTcp(scaleAt(scale, ScaleProtocol::casAscii)));
        EXPECT_EQ(weight.value, c.weight.value);
        EXPECT_EQ(weight.unit, c.weight.unit);
        EXPECT_EQ(scale.received(), QByteArray("\r"));
    }
}

TEST_F(ScaleNetworkTest, WeightFailures) {
    FakeDevice words;
    words.setRequestEnd("\r");
    words.on("\r", {"  no weight \r\n"});
    // The reply is quoted in the message without its surrounding blanks and line end.
    EXPECT_EQ(refusal(service->readWeightFromTcp(scaleAt(words, ScaleProtocol::casAscii))),
              "Cannot parse scale response: \"no weight\"");

    FakeDevice silent;
    try {
        test::await(service->readWeightFromTcp(scaleAt(silent, ScaleProtocol::casAscii)));
        ADD_FAILURE() << "a silent scale gave a weight";
    } catch (const DeviceIoError& e) {
        EXPECT_EQ(e.kind(), DeviceIoError::Kind::readTimeout);
    }

    // Same profile with only the port changed, so the different kind of error comes from the
    // failed connection alone: connectFailed here, readTimeout for a scale that accepts and then
    // says nothing.
    ScaleProfile gone = scaleAt(silent, ScaleProtocol::casAscii);
    gone.port = closedPort();
    try {
        test::await(service->readWeightFromTcp(gone));
        ADD_FAILURE() << "an unreachable scale gave a weight";
    } catch (const DeviceIoError& e) {
        EXPECT_EQ(e.kind(), DeviceIoError::Kind::connectFailed);
    }
}

}  // namespace
