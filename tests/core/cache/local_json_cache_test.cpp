#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "core/cache/json_record_list.h"
#include "core/cache/local_json_cache.h"
#include "platform/app_paths.h"
#include "platform/private_file.h"
#include "test_env.h"
#include "writer_hold.h"

using namespace kv;

namespace {

QString cacheDir() {
    return QDir(AppPaths::appSupportDir()).filePath("json_cache");
}

QByteArray contentOf(const QString& name) {
    QFile f(QDir(cacheDir()).filePath(name + ".json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void putText(const QString& name, const QByteArray& text) {
    QFile f(LocalJsonCache::file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

std::vector<std::string> names(const Json& json) {
    std::vector<std::string> out;
    for (const auto& unit : json) out.push_back(unit.at("name").get<std::string>());
    return out;
}

class LocalJsonCacheTest : public ::testing::Test {
protected:
    test::TempHome home;
};

}  // namespace

TEST_F(LocalJsonCacheTest, ANameNeverWrittenReadsAsNothingAndTheFolderIsMade) {
    ASSERT_FALSE(QDir(cacheDir()).exists());
    EXPECT_FALSE(LocalJsonCache::read("units_list", names));
    EXPECT_TRUE(QDir(cacheDir()).exists());
}

TEST_F(LocalJsonCacheTest, WrittenListsReadBackThroughTheParseFunctionAsTheirJsonText) {
    const Json units = Json::parse(R"([{"id": 1, "name": "kg", "ratio": 1.0}, {"id": 2, "name": "pièce"}])");
    EXPECT_NO_THROW(LocalJsonCache::write("units_list", units));
    EXPECT_EQ(contentOf("units_list"), QByteArray::fromStdString(units.dump()));
    EXPECT_EQ(LocalJsonCache::read("units_list", names), (std::vector<std::string>{"kg", "pièce"}));

    EXPECT_NO_THROW(LocalJsonCache::write("units_list", Json::array()));
    EXPECT_EQ(contentOf("units_list"), "[]");
    // The replaced file leaves nothing behind in the folder.
    EXPECT_EQ(QDir(cacheDir()).entryList(QDir::Files), QStringList{"units_list.json"});
}

TEST_F(LocalJsonCacheTest, TextThatIsNotJsonReadsAsNothingUntilTheNextWriteReplacesIt) {
    putText("quotes_list", "[{\"id\": 1,");
    EXPECT_FALSE(LocalJsonCache::readJson("quotes_list"));
    LocalJsonCache::write("quotes_list", Json::array({Json{{"id", 2}}}));
    EXPECT_EQ(LocalJsonCache::readJson("quotes_list"), Json::array({Json{{"id", 2}}}));
}

TEST_F(LocalJsonCacheTest, AParseFunctionThatThrowsGivesNothing) {
    LocalJsonCache::write("users_list", Json::array({Json{{"id", 1}}}));  // no "name"
    EXPECT_FALSE(LocalJsonCache::read("users_list", names));
}

TEST_F(LocalJsonCacheTest, AWriteThatFailsKeepsThePreviousList) {
    const Json before = Json::array({Json{{"id", 1}, {"name", "kg"}}});
    LocalJsonCache::write("units_list", before);
    const Json broken = Json::array({Json{{"name", std::string("bad \xff utf-8")}}});
    EXPECT_THROW(LocalJsonCache::write("units_list", broken), FileWriteError);
    EXPECT_EQ(LocalJsonCache::readJson("units_list"), before);
}

// A record list is a copy for showing the records offline: a write it cannot make (here text that
// is not UTF-8, or a folder where its file goes) leaves the file as it was and does not fail the
// operation that changed the records.
TEST_F(LocalJsonCacheTest, ARecordListCopyThatCannotBeWrittenStaysAsItWas) {
    const JsonRecordList units("units_list", {"pin_code"});
    units.write(Json::array({Json{{"id", 1}, {"name", "kg"}, {"pin_code", "1234"}}}));
    const QByteArray before = contentOf("units_list");
    EXPECT_EQ(before, QByteArray(R"([{"id":1,"name":"kg"}])")) << "secret fields never reach the file";

    EXPECT_NO_THROW(units.append(Json{{"id", 2}, {"name", std::string("bad \xff utf-8")}}));
    EXPECT_EQ(contentOf("units_list"), before);

    const QString file = LocalJsonCache::file("units_list");
    ASSERT_TRUE(QFile::rename(file, file + ".kept"));
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_NO_THROW(units.patch(1, Json{{"name", "g"}}));
    EXPECT_NO_THROW(units.remove(1));
    EXPECT_TRUE(QFileInfo(file).isDir());
}

namespace {

QByteArray changesOf(const QString& name) {
    QFile f(LocalJsonCache::file(name) + ".changes");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

Json numbered(int from, int to, const std::string& padding = {}) {
    Json list = Json::array();
    for (int id = from; id <= to; ++id)
        list.push_back(Json{{"id", id}, {"name", "n" + std::to_string(id) + padding}});
    return list;
}

// Changes of every kind, over records 1, 2 and 5: a put over a record and one after its removal, an
// addition of an id the list holds, a removal, a put over a record added.
void changesOfEveryKind(const JsonRecordList& l) {
    l.put(Json{{"id", 2}, {"name", "put over the first"}});
    l.append(Json{{"id", 1}, {"name", "appended"}});
    l.remove(1);
    l.put(Json{{"id", 1}, {"name", "put after removal"}});
    l.append(Json{{"id", 5}, {"name", "five"}});
    l.put(Json{{"id", 5}, {"name", "five put"}});
}

// The units list made anew: `file` as its file's text (null: no file), then `changes` made to it.
void startUnitsList(const JsonRecordList& list, const QByteArray& file,
                    const std::function<void(const JsonRecordList&)>& changes) {
    QFile::remove(LocalJsonCache::file("units_list"));
    QFile::remove(LocalJsonCache::file("units_list") + ".changes");
    if (!file.isNull()) putText("units_list", file);
    changes(list);
}

}  // namespace

// A change of one record is kept beside the list: the list file is not written again, and every
// reader sees the change (the records, one record, and the file's bytes once settled).
TEST_F(LocalJsonCacheTest, AChangeOfOneRecordLeavesTheListFileAndEveryReaderSeesIt) {
    const JsonRecordList list("invoices_list", {"pin_code"});
    list.write(numbered(1, 3));
    const QByteArray written = contentOf("invoices_list");

    list.put(Json{{"id", 2}, {"name", "two"}, {"pin_code", "1234"}});
    list.put(Json{{"id", 9}, {"name", "nine"}});
    list.remove(1);
    list.patch(3, Json{{"name", "three"}, {"id", 30}});
    list.append(Json{{"id", 9}, {"name", "nine again"}});
    EXPECT_EQ(contentOf("invoices_list"), written) << "the whole list is not written for a change";
    EXPECT_FALSE(changesOf("invoices_list").contains("1234")) << "secret fields never reach the file";

    const Json expected =
        Json::array({Json{{"id", 2}, {"name", "two"}}, Json{{"id", 3}, {"name", "three"}},
                     Json{{"id", 9}, {"name", "nine"}}, Json{{"id", 9}, {"name", "nine again"}}});
    EXPECT_EQ(list.read(), expected);
    EXPECT_EQ(list.find(3), (Json{{"id", 3}, {"name", "three"}}));
    EXPECT_EQ(list.find(1), std::nullopt);

    // A reader of the file's bytes settles it first: the changes are then in the file.
    const std::optional<QByteArray> bytes = LocalJsonCache::readBytes("invoices_list", 0);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(parseJsonOrDiscarded(bytes->toStdString()), expected);
    EXPECT_EQ(changesOf("invoices_list"), "<missing>");
    EXPECT_EQ(list.read(), expected);
}

TEST_F(LocalJsonCacheTest, AWholeListDropsTheChangesMadeBeforeIt) {
    const JsonRecordList list("quotes_list");
    list.write(numbered(1, 2));
    list.put(Json{{"id", 1}, {"name", "changed"}});
    list.write(numbered(5, 6));
    EXPECT_EQ(list.read(), numbered(5, 6));

    list.put(Json{{"id", 5}, {"name", "changed"}});
    const std::uint64_t turn = LocalJsonCache::takeTurn("quotes_list");
    LocalJsonCache::writeLater("quotes_list", turn, [] { return QByteArray(R"([{"id":7,"name":"n7"}])"); });
    EXPECT_EQ(list.read(), numbered(7, 7));
}

// A change cut short by a crash (half a line at the end) is left out; the changes before it stay.
TEST_F(LocalJsonCacheTest, AChangeCutShortIsLeftOut) {
    const JsonRecordList list("units_list");
    list.write(numbered(1, 2));
    list.put(Json{{"id", 2}, {"name", "two"}});
    (void)list.find(2);  // a change is made on the writer thread: the file is cut once it is
    QFile changes(LocalJsonCache::file("units_list") + ".changes");
    ASSERT_TRUE(changes.open(QIODevice::Append));
    changes.write(R"({"put":{"id":1,"na)");
    changes.close();
    EXPECT_EQ(list.read(),
              (Json::array({Json{{"id", 1}, {"name", "n1"}}, Json{{"id", 2}, {"name", "two"}}})));
    list.put(Json{{"id", 3}, {"name", "three"}});
    EXPECT_EQ(list.find(3), (Json{{"id", 3}, {"name", "three"}}))
        << "a change after the torn one still counts";
}

// The changes are written into the list once they come to a quarter of its size, off the caller's
// thread; reads wait for that write.
TEST_F(LocalJsonCacheTest, ChangesAreWrittenIntoTheListOnceTheyGrow) {
    const JsonRecordList list("invoices_list");
    Json all = numbered(1, 250, std::string(4000, 'x'));  // about a megabyte
    list.write(all);
    const QByteArray written = contentOf("invoices_list");
    const QFileInfo changes(LocalJsonCache::file("invoices_list") + ".changes");
    int changed = 0;
    qint64 kept = 0;
    // Each change waits for a write into the list under way: once one has run, fewer changes are kept.
    for (;;) {
        ASSERT_LT(++changed, 250) << "the changes were never written into the list";
        Json record{{"id", changed}, {"name", "changed " + std::to_string(changed) + std::string(4000, 'y')}};
        all[static_cast<std::size_t>(changed - 1)] = record;
        list.put(record);
        (void)list.find(changed);  // a change is made on the writer thread: looked at once it is
        QFileInfo now(changes.filePath());
        if (now.size() < kept) break;
        kept = now.size();
    }
    EXPECT_GT(changed, 40) << "not written whole for every change";
    EXPECT_NE(contentOf("invoices_list"), written);
    EXPECT_EQ(list.read(), all);
}

// A long list is written page by page as it is read: the list file keeps what it held until the
// last page is in, a list dropped part-way (or one of whose pages has no text) never takes its
// place and leaves nothing behind, a restart begins it again, and a fetch that took a later turn
// keeps the file whichever finishes last.
TEST_F(LocalJsonCacheTest, AListWrittenPageByPageTakesThePlaceOfTheFileOnlyWhenWhole) {
    LocalJsonCache::write("quotes_list", Json::array({Json{{"id", 1}}}));
    const QByteArray before = contentOf("quotes_list");
    const auto page = [](const char* text) { return [bytes = QByteArray(text)] { return bytes; }; };
    const auto ids = [] {
        std::vector<int> out;
        for (const Json& q : LocalJsonCache::readJson("quotes_list").value_or(Json::array()))
            out.push_back(q.at("id").get<int>());
        return out;
    };
    {
        LocalJsonCache::PageSpool spool("quotes_list", LocalJsonCache::takeTurn("quotes_list"));
        spool.add(page(R"([{"id":2},{"id":3}])"));
        spool.add(page("[]"));
        spool.add(page(" [ {\"id\":4} ]\n"));
        LocalJsonCache::settle("quotes_list");
        EXPECT_EQ(contentOf("quotes_list"), before) << "not before the last page";
        spool.finish();
    }
    LocalJsonCache::settle("quotes_list");
    EXPECT_EQ(ids(), (std::vector<int>{2, 3, 4}));
    const QByteArray whole = contentOf("quotes_list");

    {
        LocalJsonCache::PageSpool dropped("quotes_list", LocalJsonCache::takeTurn("quotes_list"));
        dropped.add(page(R"([{"id":5}])"));
    }
    {
        LocalJsonCache::PageSpool untold("quotes_list", LocalJsonCache::takeTurn("quotes_list"));
        untold.add(page(R"([{"id":6}])"));
        untold.add({});
        untold.finish();
    }
    LocalJsonCache::settle("quotes_list");
    EXPECT_EQ(contentOf("quotes_list"), whole);
    EXPECT_EQ(QDir(cacheDir()).entryList(QDir::Files), QStringList{"quotes_list.json"});

    {
        LocalJsonCache::PageSpool again("quotes_list", LocalJsonCache::takeTurn("quotes_list"));
        again.add(page(R"([{"id":7}])"));
        again.restart();
        again.add(page(R"([{"id":8}])"));
        again.finish();
    }
    LocalJsonCache::settle("quotes_list");
    EXPECT_EQ(ids(), (std::vector<int>{8}));

    const std::uint64_t earlier = LocalJsonCache::takeTurn("quotes_list");
    const std::uint64_t later = LocalJsonCache::takeTurn("quotes_list");
    LocalJsonCache::PageSpool first("quotes_list", earlier);
    LocalJsonCache::PageSpool second("quotes_list", later);
    first.add(page(R"([{"id":9}])"));
    second.add(page(R"([{"id":10}])"));
    second.finish();
    first.finish();
    LocalJsonCache::settle("quotes_list");
    EXPECT_EQ(ids(), (std::vector<int>{10})) << "the later fetch keeps the file";
    EXPECT_EQ(QDir(cacheDir()).entryList(QDir::Files), QStringList{"quotes_list.json"});
}

// A change returns at once: it is made on the writer thread after the changes given before it, so
// two quick changes of a record end with the second, and every reader waits for them.
TEST_F(LocalJsonCacheTest, ChangesAreMadeOnTheWriterThreadInTheOrderGivenAndReadersWaitForThem) {
    const JsonRecordList list("quotes_list");
    list.write(numbered(1, 3));
    const QByteArray written = contentOf("quotes_list");

    test::WriterHold hold("quotes_list");
    std::atomic<bool> changedHere = false;
    const QThread* caller = QThread::currentThread();
    list.patch(2, Json{{"name", "first"}});
    const QFuture<std::optional<Json>> second = list.change(RecordId::of(2), [&](Json record) {
        changedHere = QThread::currentThread() == caller;
        record["name"] = record["name"].get<std::string>() + " then second";
        return std::optional(record);
    });
    list.put(Json{{"id", 9}, {"name", "nine"}});
    list.remove(1);
    EXPECT_TRUE(hold.holding()) << "a change waited for the writer";
    EXPECT_EQ(contentOf("quotes_list"), written);
    EXPECT_EQ(changesOf("quotes_list"), "<missing>") << "nothing is written before the changes' turn";
    EXPECT_FALSE(second.isFinished());

    hold.letGo();
    const Json expected = Json::array({Json{{"id", 2}, {"name", "first then second"}},
                                       Json{{"id", 3}, {"name", "n3"}}, Json{{"id", 9}, {"name", "nine"}}});
    EXPECT_EQ(list.read(), expected);
    EXPECT_EQ(list.find(2), expected[0]);
    ASSERT_TRUE(second.isFinished()) << "a read waits for the changes given before it";
    EXPECT_EQ(second.result(), expected[0]);
    EXPECT_FALSE(changedHere);
    EXPECT_EQ(list.patched(RecordId::of(3), Json{{"name", "three"}}).result(),
              (Json{{"id", 3}, {"name", "three"}}));
    EXPECT_EQ(list.patched(RecordId::of(4), Json{{"name", "none"}}).result(), std::nullopt);
    EXPECT_EQ(list.change(RecordId::of(9), {}).result(), expected[2]) << "an empty change reads";
}

// What the terminal does as it quits: a change still waiting for the writer is in the file once
// finishWrites says so; while the writer cannot go on, it says the writes are not done.
TEST_F(LocalJsonCacheTest, ChangesGivenBeforeQuittingAreInTheFileOnceTheWritesAreFinished) {
    const JsonRecordList list("quotes_list");
    list.write(numbered(1, 2));
    const QByteArray written = contentOf("quotes_list");
    {
        test::WriterHold hold("quotes_list");
        list.patch(2, Json{{"name", "paid offline"}});
        EXPECT_FALSE(LocalJsonCache::finishWrites(20)) << "the writer is held";
        EXPECT_EQ(contentOf("quotes_list"), written);
        EXPECT_EQ(changesOf("quotes_list"), "<missing>");
        hold.letGo();
        EXPECT_TRUE(LocalJsonCache::finishWrites(10000));
    }
    EXPECT_NE(changesOf("quotes_list"), "<missing>") << "the change is kept beside the file";
    EXPECT_EQ(list.find(2), (Json{{"id", 2}, {"name", "paid offline"}}));
}

// A record is found by walking the ids of the file where it stands: it is always the record a read
// of the whole list gives, whatever the ids' forms and the changes kept beside the file; a file
// that is no plain list of objects is read whole.
TEST_F(LocalJsonCacheTest, ARecordFoundByItsIdIsTheOneTheWholeListGives) {
    struct Case {
        const char* name;
        QByteArray file;  // empty: no file
        std::function<void(const JsonRecordList&)> changes;
        std::vector<Json> ids;
    };
    const std::vector<Case> cases = {
        {"ids as numbers, reals and texts",
         R"([{"id":7,"name":"seven"},{"name":"no id"},{"id":7.0,"name":"again"},{"id":"a-1","name":"text"},)"
         R"({"id":{"x":1},"name":"odd"}, {"id": 12 ,"name":"spaced"}])",
         [](const JsonRecordList&) {},
         {7, 7.0, "a-1", "7", 12, 13}},
        {"changes kept beside the file",
         R"([{"id":1,"name":"n1"},{"id":2,"name":"n2"},{"id":2,"name":"n2 again"}])",
         &changesOfEveryKind,
         {1, 2, 5, 6}},
        {"no file, only changes",
         {},
         [](const JsonRecordList& l) {
             l.append(Json{{"id", 3}, {"name", "three"}});
             l.put(Json{{"id", "a-2"}, {"name", "text"}});
         },
         {3, "a-2", 4}},
        {"an item that is no object",
         R"([{"id":1,"name":"n1"},5,{"id":2,"name":"n2"}])",
         [](const JsonRecordList& l) {
             l.put(Json{{"id", 2}, {"name", "two"}});
         },
         {1, 2}},
        {"not JSON",
         R"([{"id":1,"name":"n1"},{"id":)",
         [](const JsonRecordList& l) {
             l.append(Json{{"id", 1}, {"name", "x"}});
         },
         {1}},
        {"no list", R"({"id":1,"name":"n1"})", [](const JsonRecordList&) {}, {1}},
        {"an empty file", "", [](const JsonRecordList&) {}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonRecordList list("units_list");
        startUnitsList(list, c.file, c.changes);
        const std::optional<Json> whole = list.read();
        for (const Json& id : c.ids) {
            const std::optional<RecordId> recordId = RecordId::fromJson(id);
            ASSERT_TRUE(recordId) << id.dump();
            std::optional<Json> expected;
            if (whole && whole->is_array()) {
                for (const Json& record : *whole) {
                    if (JsonRecordList::hasId(record, *recordId)) {
                        expected = record;
                        break;
                    }
                }
            }
            EXPECT_EQ(list.find(*recordId), expected) << id.dump();
            EXPECT_EQ(list.change(*recordId, {}).result(), expected) << id.dump();
        }
    }
}

// Changes written into the list file give the list a read of the file and its changes gave: the
// records no change names are copied as they stand, the others changed in order, whatever the
// file holds (a list that is not a plain one of objects is read whole).
TEST_F(LocalJsonCacheTest, ChangesWrittenIntoTheFileGiveTheListTheChangesMade) {
    struct Case {
        const char* name;
        QByteArray file;  // empty: no file
        std::function<void(const JsonRecordList&)> changes;
        QByteArray standsAsItWas;  // a record no change names, as the file holds it
    };
    const auto mixed = [](const JsonRecordList& l) {
        changesOfEveryKind(l);
        l.put(Json{{"name", "no id"}});
        l.remove(8);
    };
    const std::vector<Case> cases = {
        {"records left as they stand around those changed",
         R"([ {"id":1,"name":"n1"} , {"id":2,"name":"n2 ] } \" {"}, {"name":"no id"},)"
         "\n"
         R"({"id":2,"name":"n2 again","lines":[{"id":1}]},{"id":"8","n":1.50},{"id":9,"x":{"y":[1.50,2]}}])",
         mixed, R"({"id":9,"x":{"y":[1.50,2]}})"},
        {"an empty list", "[]", mixed},
        {"no file", {}, mixed},
        {"an item that is no object", R"([{"id":1,"name":"n1"},5,{"id":2,"name":"n2"}])", mixed},
        {"not JSON", R"([{"id":1,"name":"n1"},{"id":)", mixed},
        {"an empty file", "", mixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonRecordList list("units_list");
        startUnitsList(list, c.file, c.changes);
        const std::optional<Json> before = LocalJsonCache::readJson("units_list");
        ASSERT_TRUE(before);
        const std::optional<QByteArray> bytes = LocalJsonCache::readBytes("units_list", 0);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(changesOf("units_list"), "<missing>");
        EXPECT_EQ(parseJsonOrDiscarded(bytes->toStdString()), *before);
        EXPECT_EQ(LocalJsonCache::readJson("units_list"), before);
        if (!c.standsAsItWas.isEmpty()) {
            EXPECT_TRUE(bytes->contains(c.standsAsItWas)) << bytes->constData();
        }
    }
}

// A patch of a list that holds something else than objects writes it over, as an empty list.
TEST_F(LocalJsonCacheTest, APatchOfAListOfOtherThingsLeavesAnEmptyList) {
    const JsonRecordList list("units_list");
    putText("units_list", R"([{"id":1,"name":"n1"},5])");
    EXPECT_EQ(list.patched(RecordId::of(1), Json{{"name", "x"}}).result(), std::nullopt);
    EXPECT_EQ(list.read(), Json::array());
}

// Temporary ids are made without reading the file: two records made within the same millisecond
// get ids of their own, whichever copy of the file makes them, and a later moment is taken as it is.
TEST_F(LocalJsonCacheTest, TemporaryIdsOfAFileAreNeverGivenTwice) {
    const JsonRecordList one("notes_list"), other("notes_list"), elsewhere("tickets_list");
    EXPECT_EQ(one.temporaryId(-5000), -5000);
    EXPECT_EQ(other.temporaryId(-5000), -5001);
    EXPECT_EQ(one.temporaryId(-5001), -5002);
    EXPECT_EQ(one.temporaryId(-6000), -6000);
    EXPECT_EQ(one.temporaryId(-5500), -6001) << "never above one given";
    EXPECT_EQ(elsewhere.temporaryId(-5000), -5000);
}
