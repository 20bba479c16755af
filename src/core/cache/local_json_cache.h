#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "core/json/json.h"
#include "core/json/mapped_file.h"

namespace kv {

// Named JSON lists kept as files "<name>.json" in the "json_cache" folder of the application-support
// folder. The cache knows nothing of the lists' content: a reader gives a parse function that turns
// the decoded JSON into its own records.
//
// A missing or unreadable list reads as nothing. A write goes to a new file that replaces the old
// one only once it is complete and flushed (mode 0600, in a 0700 folder), so a crash or a full disk
// never leaves half a list: a failed write leaves the previous content byte for byte and throws
// FileWriteError, and the caller treats what it was saving as not saved.
class LocalJsonCache {
public:
    // parse applied to the decoded JSON of the named file, or nothing when the file is missing, does
    // not decode, or parse throws.
    template <class Parse>
    static auto read(const QString& name, Parse&& parse)
        -> std::optional<std::invoke_result_t<Parse, const Json&>> {
        const std::optional<Json> json = readJson(name);
        if (!json) return std::nullopt;
        try {
            return parse(*json);
        } catch (...) {
            return std::nullopt;
        }
    }
    // The decoded JSON of the named file, or nothing.
    static std::optional<Json> readJson(const QString& name);

    // Replaces the named file's content with the JSON text of the list, written and flushed before
    // it returns. Throws FileWriteError (platform/private_file.h) when the file does not now hold
    // it; the file then holds what it held before.
    static void write(const QString& name, const Json& list);

    // The file of a name; creates the folder when it is missing.
    static QString file(const QString& name);

    // The named file's bytes with `padding` bytes of room after their end (for a one-pass reader),
    // or nothing when there is no such file.
    static std::optional<QByteArray> readBytes(const QString& name, qsizetype padding);

    // Changes of one record at a time, kept beside the list ("<name>.json.changes", one JSON object
    // a line) so that a change of one record does not write the whole list again: putRecord replaces
    // the first record of the same "id" (else adds it at the end), appendRecord adds one at the end,
    // removeRecord removes every record of that id (ids as RecordId reads them: 7 and 7.0 alike).
    // Every reader sees them: readJson applies them to what it read (a list that is missing or no
    // list counts as empty), settle writes them into the list file (for readers of its bytes), and a
    // whole write drops them. Once they come to a quarter of the list's size (and 256 KiB), they are
    // written into the list on the writer thread. Throws FileWriteError when the change is not kept;
    // the list and its changes then read as before.
    static void putRecord(const QString& name, const Json& record);
    static void appendRecord(const QString& name, const Json& record);
    static void removeRecord(const QString& name, const Json& id);

    // Lists written after they were delivered. A fetch takes a turn when it starts; once its list
    // has reached the caller, its text is made and written on the cache's own writer thread, unless
    // a fetch that started later has written already, so the file ends with the list of the latest
    // fetch whatever order the fetches end in. A failed write is logged: the file keeps what it held.
    // Every read and write of the file above waits first for the writes under way (settle), so what
    // a caller reads is never older than what it was given.
    static std::uint64_t takeTurn(const QString& name);
    static void writeLater(const QString& name, std::uint64_t turn, std::function<QByteArray()> text);
    // Waits until no write of the named file is under way, then writes the changes kept beside it
    // into it (a failure is logged: the file keeps what it held). What a reader of the file's bytes
    // calls first.
    static void settle(const QString& name);
    // Waits up to `msecs` for every write given to the writer thread (whole lists, changes of one
    // record) to be done; false when some were still under way. What the terminal calls as it quits,
    // so that a change made just before is in its file.
    static bool finishWrites(int msecs);

    // A list named by its file, as a change given to changeLater works on it: the reads and changes
    // of one record above, on the file named when the change was given, with no wait for the
    // writes under way (the change is one of them, and those given before it are done).
    class ListFile {
    public:
        const QString& name() const { return name_; }
        std::optional<Json> readJson() const;
        void write(const Json& list) const;
        void putRecord(const Json& record) const;
        void appendRecord(const Json& record) const;
        void removeRecord(const Json& id) const;

        // The file as it stands and the changes kept beside it, taken together: the file mapped
        // where it is (no copy of it made; nothing when it cannot be mapped: missing, empty, or no
        // plain file) and the changes' text (one JSON object a line; empty when there are none).
        struct Kept {
            std::unique_ptr<json::MappedFile> list;
            bool exists = false;  // the file is there (it may still not map, being empty)
            QByteArray changes;
        };
        Kept kept() const;

    private:
        friend class LocalJsonCache;
        ListFile(QString name, QString path) : name_(std::move(name)), path_(std::move(path)) {}
        QString name_;
        QString path_;
    };

    // Runs `change` on the cache's writer thread after every write given before it (the lists
    // above, fetched lists, changes written into their list), so that the changes of a list are
    // made in the order they were given, whatever thread gave them; every read and write of the
    // named file waits first for it (as for writeLater). What it throws is logged.
    static void changeLater(const QString& name, std::function<void(const ListFile&)> change);
    // The same, for a reader that only needs the writes given before it to be done: the file as it
    // then stands (ListFile::kept), without writing the changes into it.
    static ListFile::Kept kept(const QString& name);

    // A list written page by page as its pages are read (a long back-office list), not held whole
    // until the last: each page's text (a JSON list) is made and added to a new file on the writer
    // thread as it is given. `finish` puts the new file in the list's place, unless a fetch that took
    // a later turn has written (as writeLater), and drops the changes kept beside it; `restart`
    // begins the list again. A spool let go without finish (a fetch that failed or was dropped), one
    // given a page without a text, or one whose write failed (logged) leaves the file as it was.
    class PageSpool {
    public:
        PageSpool(const QString& name, std::uint64_t turn);
        ~PageSpool();
        PageSpool(const PageSpool&) = delete;
        PageSpool& operator=(const PageSpool&) = delete;

        void add(std::function<QByteArray()> text);
        void restart();
        void finish();

    private:
        struct State;
        std::shared_ptr<State> state_;
        bool finished_ = false;
    };
};

}  // namespace kv
