/*
 * Checks units from the JSON record up to the list a user works with. The first tests need no
 * server: they read a record through unitOf, then look at its texts, the form that edits it, the
 * counters, the search and the choice of base units. The fixture then joins a real HttpClient,
 * offline queue, collection and UnitsMachine to a fake back office on a local port. Loads and
 * deletes go through the machine and are awaited by watching its state, while saves go straight to
 * the collection. Stopping and restarting the fake on the same port is what moves a test offline
 * and back.
 */
#include <QTcpServer>

#include <gtest/gtest.h>

#include "core/collections/document_outcome.h"
#include "core/errors/exceptions.h"
#include "core/i18n/locale_hook.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "features/units/presentation/unit_form.h"
#include "features/units/presentation/units_list.h"
#include "memory_secure_store.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Whatever Unit::read throws passes through, which the refusal checks below rely on.
Unit unitOf(const char* json) {
    return Unit::read(Json::parse(json), ErrorKind::UnexpectedReply);
}

// Each row is read in an English interface, so a name held only in French or Arabic shows the
// fallback. A name sent as plain text is shown as it is.
TEST(UnitTest, NamesFallBackThroughTheLanguagesAndTheCellsReadAsReceived) {
    struct Case {
        const char* json;
        const char* name;  // in an English interface
        const char* baseName;
        const char* conversion;
    };
    // The last three rows cover the base unit. Its name shows only when sent as an object of
    // languages, so the plain "Kilogram" gives an empty text. The conversion needs both operator
    // and value: "/" with 1000 reads "/ 1000", while "*" alone reads as nothing.
    const Case cases[] = {
        {R"({"id":1,"name":{"fr":"Kilo"},"code":"kg"})", "Kilo", "", ""},
        {R"({"id":1,"name":{"ar":"لتر"},"code":"l"})", "لتر", "", ""},
        {R"({"id":1,"name":"kg"})", "kg", "", ""},
        {R"({"id":1})", "", "", ""},
        {R"({"id":3,"name":{"en":"Gram"},"base_unit_id":2,"base_unit_name":{"fr":"Kilogramme"},"operator":"/","operator_value":1000})",
         "Gram", "Kilogramme", "/ 1000"},
        {R"({"id":3,"name":{"en":"Gram"},"base_unit_id":2,"base_unit_name":"Kilogram","operator":"*","operator_value":0.5})",
         "Gram", "", "* 0.5"},
        {R"({"id":3,"name":{"en":"Gram"},"base_unit_id":3,"base_unit_name":{"ar":"كيلو"},"operator":"*"})",
         "Gram", "", ""},
    };
    for (const Case& c : cases) {
        const Unit u = unitOf(c.json);
        EXPECT_EQ(localizedName(u, "en"), QString::fromUtf8(c.name)) << c.json;
        EXPECT_EQ(baseUnitName(u, "en"), QString::fromUtf8(c.baseName)) << c.json;
        EXPECT_EQ(conversionText(u), QString::fromUtf8(c.conversion)) << c.json;
    }
    // With both languages present, the one asked for wins over English.
    const Unit arabic = unitOf(R"({"id":1,"name":{"en":"Litre","ar":"لتر"},"code":"l"})");
    EXPECT_EQ(localizedName(arabic, "ar"), "لتر");
    EXPECT_THROW(unitOf(R"({"id":1,"name":7})"), Error);
    EXPECT_THROW(unitOf(R"({"name":"kg"})"), Error);
}

// Reads with ErrorKind::Cache, unlike unitOf, to show that the kind on the exception is the
// caller's and not one fixed in the reader.
TEST(UnitTest, ARecordThatDoesNotReadIsRefusedNamingTheKeyWithTheKindGiven) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name":"kg"})", "Unreadable unit: \"id\" is missing"},
        {R"({"id":"1"})", "Unreadable unit: \"id\" must be an integer"},
        {R"({"id":1.5})", "Unreadable unit: \"id\" must be an integer"},
        {R"({"id":1,"name":7})", "Unreadable unit: \"name\" must be a text or texts"},
        {R"({"id":1,"name":["kg"]})", "Unreadable unit: \"name\" must be a text or texts"},
        {R"({"id":1,"code":5})", "Unreadable unit: \"code\" must be text or null"},
        {R"({"id":1,"base_unit_id":"2"})", "Unreadable unit: \"base_unit_id\" must be an integer or null"},
        {R"({"id":1,"operator":3})", "Unreadable unit: \"operator\" must be text or null"},
        {R"({"id":1,"operator_value":"1000"})", "Unreadable unit: \"operator_value\" must be a number"},
        {R"({"id":1,"is_active":"yes"})", "Unreadable unit: \"is_active\" must be a boolean"},
        {"[1]", "Unreadable unit: not a JSON object"},
    };
    for (const auto& [json, message] : cases) {
        try {
            Unit::read(Json::parse(json), ErrorKind::Cache);
            // Reached only when the read returned without throwing, so an accepted bad record
            // fails here instead of passing unnoticed.
            ADD_FAILURE() << json;
        } catch (const Exception& e) {
            // Converting to std::string makes this a comparison of contents; message is a bare
            // char pointer.
            EXPECT_EQ(e.message().toStdString(), message) << json;
            EXPECT_EQ(e.kind(), ErrorKind::Cache) << json;
        }
    }
    // What is only shown is taken as it comes: a base unit's name that is no object is none, a
    // conversion value keeps the number as sent, a missing flag is none.
    const Unit lenient = unitOf(
        R"({"id":-2,"name":null,"base_unit_name":"Kilogram","operator_value":7.0,"code":null,"extra":[1]})");
    EXPECT_EQ(lenient.id, -2) << "a unit made offline keeps its temporary id";
    EXPECT_TRUE(lenient.name.is_null());
    EXPECT_TRUE(lenient.baseUnitName.is_null());
    // The value stays JSON, so 7.0 is not shortened to 7.
    EXPECT_EQ(lenient.operatorValue.dump(), "7.0");
    EXPECT_EQ(lenient.code, "");
    EXPECT_FALSE(lenient.isActive);
    // The text form prints absent fields as null, so a record without a base unit name or queued
    // mark still shows both.
    EXPECT_EQ(
        unitOf(
            R"({"id":3,"name":{"en":"Gram"},"code":"g","base_unit_id":2,"operator":"/","operator_value":1000,"is_active":true})")
            .toString(),
        "Unit(id: 3, name: {en: Gram}, code: g, baseUnitId: 2, baseUnitName: null, op: /, "
        "operatorValue: 1000, isActive: true, queued: null)");
}

TEST(UnitTest, CountersAndSearchFollowTheKeptRows) {
    const std::vector<Unit> units{
        unitOf(R"({"id":1,"name":{"en":"Kilogram"},"code":"kg","is_active":true})"),
        unitOf(R"({"id":2,"name":{"en":"Gram"},"code":"g","base_unit_id":3,"is_active":false})"),
        unitOf(R"({"id":3,"name":{"en":"Piece"},"code":"pcs"})"),  // no flag: not active
    };
    // Three rows in all; only the first has is_active true and only the second names a base unit.
    EXPECT_EQ(countUnits(units), (UnitCounts{3, 1, 1}));
    EXPECT_TRUE(unitMatches(units[0], "kg", "en")) << "found by its code";
    // A match may start inside the name: "iec" is found in "Piece". The next search fails because
    // "kg" is in neither "Piece" nor "pcs", and an empty search keeps every row.
    EXPECT_TRUE(unitMatches(units[2], "iec", "en"));
    EXPECT_FALSE(unitMatches(units[2], "kg", "en"));
    EXPECT_TRUE(unitMatches(units[2], "", "en"));
}

TEST(UnitFormTest, OpensFromTheRecordChecksItsRulesAndAnswersTrimmedTexts) {
    // The name is plain text and belongs to no language, so it fills none of the form's name
    // fields and the form starts invalid until one is typed.
    const Unit plain = unitOf(R"({"id":5,"name":"kg","code":"kg","is_active":false})");
    UnitForm form = UnitForm::of(plain);
    EXPECT_EQ(form.nameEn, "") << "a plain-text name opens empty";
    EXPECT_FALSE(form.isActive);
    EXPECT_EQ(form.nameProblem(), "At least one name required");
    // Only an explicit false opens the form inactive; a missing flag and a new unit both open
    // active, although the list counts a missing flag as not active.
    EXPECT_TRUE(UnitForm::of(unitOf(R"({"id":5,"name":{"en":"x"}})")).isActive) << "no flag opens active";
    EXPECT_TRUE(UnitForm::of(std::nullopt).isActive);

    form.nameFr = " Kilo ";
    form.code = "  kg ";
    EXPECT_TRUE(form.isValid());
    // One language is enough. Those left empty do not appear in the result, " Kilo " and "  kg "
    // lose their outer spaces, and the false flag comes from the record the form was opened with.
    EXPECT_EQ(form.result(),
              (UnitEditResult{{{"fr", "Kilo"}}, "kg", std::nullopt, std::nullopt, std::nullopt, false}));

    // A code of spaces counts as empty, since it is judged after trimming.
    form.code = " ";
    EXPECT_FALSE(form.codeProblem().isEmpty());
    form.code = "g";

    // A conversion needs a number above 0.
    form.baseUnitId = 2;
    form.op = "*";
    // Covers no value, zero, a negative, a decimal comma and a word; each must give a problem
    // while a base unit is chosen.
    for (const char* value : {"", "0", "-3", "1,5", "abc"}) {
        form.operatorValue = value;
        EXPECT_FALSE(form.valueProblem().isEmpty()) << value;
    }
    form.operatorValue = "1000";
    EXPECT_TRUE(form.isValid());
    EXPECT_EQ(form.result().operatorValue, 1000.0);
    // Without a base unit the operator and value still go with the result, unchecked.
    form.baseUnitId.reset();
    // The same "1,5" that was refused with a base unit no longer blocks the form. It cannot be
    // read as a number, so the result carries no value, but the operator is kept.
    form.operatorValue = "1,5";
    EXPECT_TRUE(form.isValid());
    EXPECT_EQ(form.result().op, "*");
    EXPECT_EQ(form.result().operatorValue, std::nullopt) << "a decimal comma is no number";
}

TEST(UnitFormTest, ABaseUnitIsNeverTheUnitItselfNorOneThatLeadsBackToIt) {
    // 1 <- 2 <- 3 <- 4, and 5 on its own; 6 is based on 5.
    std::vector<Unit> units;
    for (const char* json : {R"({"id":1})", R"({"id":2,"base_unit_id":1})", R"({"id":3,"base_unit_id":2})",
                             R"({"id":4,"base_unit_id":3})", R"({"id":5})", R"({"id":6,"base_unit_id":5})"})
        units.push_back(unitOf(json));
    // Keeps the order in which the choices come, so the comparisons below check the order as well
    // as the members.
    const auto ids = [&](std::optional<std::int64_t> of) {
        std::vector<std::int64_t> out;
        for (const Unit& u : baseUnitChoices(units, of)) out.push_back(u.id);
        return out;
    };
    // For unit 2, 3 is out because it is based on 2, and 4 because it reaches 2 through 3. Unit 1
    // stays: being the present base of 2 makes no loop.
    EXPECT_EQ(ids(2), (std::vector<std::int64_t>{1, 5, 6}));
    EXPECT_EQ(ids(1), (std::vector<std::int64_t>{5, 6}));
    // Nothing is based on 4, so only 4 itself is left out.
    EXPECT_EQ(ids(4), (std::vector<std::int64_t>{1, 2, 3, 5, 6}));
    EXPECT_EQ(ids(std::nullopt), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6})) << "a new unit may take any";
}

// The units list and its writes against the fake back office.
class UnitsListTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the other members and destroyed after them.
    test::TempHome home;
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    FakeBackOffice server;
    // Remembered so that comeBack can listen where the client, built once with the server's
    // address, still sends its requests.
    quint16 port = 0;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<OfflineQueueService> queue;
    std::shared_ptr<UnitCollection> units;
    std::shared_ptr<UnitsMachine> machine;
    // Outcomes of deletes only, in order of arrival; remove() waits for this list to grow.
    std::vector<ListOutcome> outcomes;
    Subscription listening;

    void SetUp() override {
        server.shop().collection("units") =
            Json::array({{{"id", 1}, {"name", {{"en", "Kilogram"}}}, {"code", "kg"}, {"is_active", true}},
                         {{"id", 2}, {"name", {{"en", "Piece"}}}, {"code", "pcs"}, {"is_active", true}}});
        port = server.start();
        ASSERT_NE(port, 0);
        client = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});
        queue = std::make_shared<OfflineQueueService>(client, clock);
        queue->setSecretStore(std::make_shared<test::MemorySecureStore>());
        queue->load();
        // Tells the queue how unit writes are sent; done before the collection that queues them is
        // built.
        addUnitQueueRoutes(*queue);
        units = std::make_shared<UnitCollection>(unitCollectionDescription(), Unit::read,
                                                 CollectionCore::Collaborators{client, queue, clock, {}});
        machine = std::make_shared<UnitsMachine>(units);
        // Ignores loads and other actions. The listener captures this, so the machine is closed in
        // TearDown while the fixture still exists.
        listening = machine->listen([this](const UnitsMachine::State& s) {
            if (isOutcomeOf(s, DocumentAction::remove)) outcomes.push_back(listOutcomeOf(s));
        });
    }
    void TearDown() override { machine->close(); }

    void goOffline() {
        // Destroying a QTcpServer stops its listening, so new connections to the port are refused.
        // The fake itself lives on, with its shop.
        for (QTcpServer* listener : server.servers()) delete listener;
    }
    // A different port would leave the client calling an address where nobody listens.
    void comeBack() { ASSERT_EQ(server.start(port), port); }

    // Reloads on each call, so tests also call it just to refresh machine->state() before idOf or
    // remove. The codes come in list order.
    QStringList codes() {
        machine->add(LoadUnits{});
        test::spinUntil([&] { return machine->state().kind != DocumentKind::loading; });
        QStringList out;
        for (const Unit& u : machine->state().records) out << u.code;
        return out;
    }
    // Uses the code as the English name too. No id means a create, an id an update; the
    // WriteResult tells whether the write was done or queued.
    WriteResult save(std::optional<std::int64_t> id, const char* code) {
        return test::await(
            saveUnit(units, id, {{{"en", code}}, code, std::nullopt, std::nullopt, std::nullopt, true}));
    }
    void remove(std::int64_t id) {
        // Counted before the event is added, so an outcome that arrives at once is not missed.
        const auto before = outcomes.size();
        machine->add(DeleteUnit{id});
        test::spinUntil([&] { return outcomes.size() > before; });
    }
    // Looks in the state last loaded, so call codes() first. The 0 for an absent code fails both
    // the "below 0" check for temporary ids and the "above 0" check for server ids.
    std::int64_t idOf(const QString& code) {
        for (const Unit& u : machine->state().records)
            if (u.code == code) return u.id;
        return 0;
    }
    int sentTo(const char* method) const {
        int n = 0;
        for (const auto& r : server.requests()) n += r.method == method ? 1 : 0;
        return n;
    }
};

TEST_F(UnitsListTest, OnlineEveryWriteReachesTheServerAndIsDone) {
    EXPECT_EQ(codes(), (QStringList{"kg", "pcs"}));
    EXPECT_EQ(save(std::nullopt, "l"), WriteResult::done);
    EXPECT_EQ(save(1, "kilo"), WriteResult::done);
    EXPECT_EQ(codes(), (QStringList{"kilo", "pcs", "l"}));
    remove(2);
    EXPECT_EQ(outcomes.back().kind, ListOutcome::Kind::done);
    EXPECT_EQ(codes(), (QStringList{"kilo", "l"}));
    EXPECT_FALSE(machine->state().fromCopy);

    // Refused by the server: the row stays and the error says why.
    server.shop().collection("units").push_back({{"id", 9}, {"name", "x"}, {"code", "x"}});
    server.script("DELETE", "/api/v1/catalog/units/9", FakeReply::error(409, "Unit is in use."));
    codes();
    remove(9);
    EXPECT_EQ(outcomes.back().kind, ListOutcome::Kind::failed);
    EXPECT_EQ(outcomes.back().message, "Unit is in use.");
    EXPECT_TRUE(codes().contains("x"));
}

// The server's refusals that carry no words of their own read in the shop's language.
TEST_F(UnitsListTest, ARefusalWithoutTheServersWordsReadsInTheShopsLanguage) {
    // The hook is shared beyond this test, so a copy is kept and put back at the end.
    const LocaleHook kept = localeHook();
    const struct {
        const char* language;
        const char* list;       // a list refused
        const char* remove;     // a delete refused
        const char* withoutId;  // a list holding a row without its id
    } cases[] = {
        {"en", "Failed to fetch units", "Failed to delete unit",
         "The back office sent a record without its id"},
        {"fr", "Impossible de récupérer les unités", "Impossible de supprimer l'unité",
         "Le back-office a envoyé un enregistrement sans identifiant"},
        {"ar", "تعذّر جلب الوحدات", "تعذّر حذف الوحدة", "أرسل المكتب الخلفي سجلًا بلا معرّف"},
    };
    // Loads the rows once with normal replies, before the scripted refusals begin.
    codes();
    for (const auto& c : cases) {
        const QString language = QString::fromLatin1(c.language);
        // Captures the language by value, as the hook is called after this line is done.
        localeHook() = [language] { return std::optional(language); };
        // The reply says success false and gives no message, which leaves the wording to the
        // client. Scripted for one request, it does not affect later loads.
        server.scriptOnce("GET", "/api/v1/catalog/units", FakeReply::json(Json{{"success", false}}));
        codes();
        ASSERT_TRUE(machine->state().problem.has_value()) << c.language;
        EXPECT_EQ(machine->state().problem->message, QString::fromUtf8(c.list)) << c.language;

        // The refused delete leaves unit 2 in place, so the next language can try it again.
        server.scriptOnce("DELETE", "/api/v1/catalog/units/2", FakeReply::json(Json{{"success", false}}));
        remove(2);
        EXPECT_EQ(outcomes.back().kind, ListOutcome::Kind::failed) << c.language;
        EXPECT_EQ(outcomes.back().message, QString::fromUtf8(c.remove)) << c.language;

        // The reply itself succeeds, but its only row has a code and no id; the load ends in a
        // problem instead of leaving the row out.
        server.scriptOnce(
            "GET", "/api/v1/catalog/units",
            FakeReply::json(Json{{"success", true}, {"data", Json::array({{{"code", "kg"}}})}}));
        codes();
        ASSERT_TRUE(machine->state().problem.has_value()) << c.language;
        EXPECT_EQ(machine->state().problem->message, QString::fromUtf8(c.withoutId)) << c.language;
    }
    localeHook() = kept;
}

TEST_F(UnitsListTest, OfflineWritesAreQueuedTemporaryRowsAmendedAndEachIsSentOnceWhenBack) {
    // Loads while the server is still up, so there is a copy to show once it is gone.
    codes();
    goOffline();
    EXPECT_EQ(save(std::nullopt, "l"), WriteResult::queued);
    EXPECT_EQ(save(std::nullopt, "ml"), WriteResult::queued);
    EXPECT_EQ(codes(), (QStringList{"kg", "pcs", "l", "ml"}));
    EXPECT_TRUE(machine->state().fromCopy);
    // Taken now, since the code "l" is about to change and the "ml" row to disappear.
    const std::int64_t litre = idOf("l");
    const std::int64_t millilitre = idOf("ml");
    EXPECT_LT(litre, 0) << "a unit made offline has a temporary id";

    EXPECT_EQ(save(litre, "L"), WriteResult::queued) << "amends the queued create";
    remove(millilitre);
    EXPECT_EQ(outcomes.back().kind, ListOutcome::Kind::done) << "a create withdrawn before it was sent";
    EXPECT_EQ(save(1, "kilo"), WriteResult::queued);
    remove(2);
    EXPECT_EQ(outcomes.back().kind, ListOutcome::Kind::queued) << "never the green done";
    EXPECT_EQ(codes(), (QStringList{"kilo", "L"}));
    // Five writes leave three entries: saving L changes the waiting create instead of adding an
    // update, and removing ml takes its create away.
    EXPECT_EQ(queue->length(), 3u) << "the create of L, the update of 1, the delete of 2";
    EXPECT_EQ(sentTo("POST") + sentTo("PUT") + sentTo("DELETE"), 0) << "nothing reached the server offline";

    comeBack();
    test::await(queue->processQueue());
    // The second pass must find nothing to do; the counts of one below would show a write sent
    // twice.
    test::await(queue->processQueue());
    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(sentTo("POST"), 1);
    EXPECT_EQ(sentTo("PUT"), 1);
    EXPECT_EQ(sentTo("DELETE"), 1);
    // A negative id in a path would read like "/units/-1".
    for (const auto& r : server.requests()) EXPECT_FALSE(r.path.contains("/-")) << "no temporary id sent";
    // The single create carries the amended code, not the "l" first queued.
    EXPECT_EQ(server.requestsTo("POST", "/api/v1/catalog/units").at(0).json()["code"], "L");
    EXPECT_EQ(codes(), (QStringList{"kilo", "L"}));
    // After the reload the row has the server's id in place of the temporary one.
    EXPECT_GT(idOf("L"), 0);
    EXPECT_FALSE(machine->state().fromCopy);
}

}  // namespace
