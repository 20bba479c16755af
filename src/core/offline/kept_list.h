#pragma once

#include <QByteArray>
#include <QFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QString>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/cache/local_json_cache.h"
#include "core/errors/error_helpers.h"
#include "core/json/mapped_file.h"
#include "core/json/one_pass_reader.h"
#include "core/network/http_client.h"
#include "core/offline/queue_routes.h"
#include "core/util/freed_memory.h"
#include "core/util/list_work.h"

Q_DECLARE_LOGGING_CATEGORY(lcKeptList)

// A big back-office list (thousands of quotes, invoices, purchase orders) fetched and kept for
// offline reading, without a moment of it on the caller's thread:
//
// - the reply's bytes are read on a worker into records (a one-pass reader, core/json), and the
//   records go back to the caller at once;
// - the list file is written on the list cache's writer thread (LocalJsonCache), from a text the
//   read left ready to make, page by page as the pages are read (LocalJsonCache::PageSpool: no
//   page's reply is held longer than its text takes to write), and takes the list's place after the
//   last; a fetch started later always wins the file;
// - when the server cannot be reached (decided by the error's kind), the list kept last time is
//   read on a worker the same way, where the file stands (mapped, no copy of it made); a file that is missing or does not read counts as none, and the
//   network error reaches the caller;
// - any other error of the request, or a reply that does not read, reaches the caller as it was
//   thrown, and the file stays as it was;
// - where the source asks pages (pageSize), the list is asked page by page ("page", "per_page"),
//   each page read on a worker while the ones after it are asked, a few at once (kKeptListPagesAtOnce,
//   once the first page said how many there are), the pages taken in order; a back office that answers the whole list
//   at once (its reply says no page: one_pass::pageOf) is read as that list. The records read so far
//   are heard now and then (progress, after the first page and each time the list doubled, while
//   they are a few pages: kKeptListPagesHeard); the
//   list file takes the new list once every page is in. A list whose total changes between
//   its pages (a document made or deleted meanwhile) is read again from its first page (twice at
//   most; then as it came).
namespace kv {

// What a read of a list's bytes gives.
template <class Record>
struct KeptListRead {
    std::vector<Record> records;
    // Makes the list file's text (run later, on the writer thread); empty: the file is not written.
    std::function<QByteArray()> fileText;
};

// The records a page asked of a back office that pages its long lists.
inline constexpr int kKeptListPage = 1000;
// The pages of a list asked at once (their replies read one after the other, in order).
inline constexpr std::size_t kKeptListPagesAtOnce = 4;
// The records read so far are heard while a copy of them is cheap: up to this many pages. Past
// that, the list is heard once, whole, at the end: a copy of tens of thousands of documents would
// hold as much memory again as the list itself while the rest comes.
inline constexpr std::size_t kKeptListPagesHeard = 8;
// While a long list is read, the memory its reading left free goes back to the system every this
// many pages.
inline constexpr std::int64_t kKeptListPagesReturned = 16;

template <class Record>
struct KeptListSource {
    QString path;  // the request's path: "/api/v1/quotes"
    QString file;  // the list file (LocalJsonCache): "quotes_list"
    // Reads the reply's bytes (fromReply) or the list file's, on a worker; throws what keeps it from
    // reading (for the file: any exception means the file does not read).
    std::function<KeptListRead<Record>(const QByteArray& bytes, bool fromReply)> read;
    // The records a page asked of the back office; 0: the whole list in one request.
    int pageSize = 0;
    // Hears the records read so far while the pages of a long list come (on the caller's thread);
    // the whole list is the fetch's result.
    std::function<void(std::shared_ptr<const std::vector<Record>> soFar)> progress;
};

template <class Record>
struct KeptList {
    std::vector<Record> records;
    bool fromFile = false;  // the server could not be reached: the list kept last time
};

namespace detail {

// Runs `work` on the list threads (core/util/list_work.h); the future holds its result or what it threw. The result
// is held through a pointer: awaiting a QFuture<T> copies the result out of the future, and a copy
// of a list of records would be the whole list made again.
template <class T, class F>
QFuture<std::shared_ptr<T>> onWorker(F work) {
    auto promise = std::make_shared<QPromise<std::shared_ptr<T>>>();
    QFuture<std::shared_ptr<T>> future = promise->future();
    promise->start();
    startListWork([promise, work = std::move(work)]() mutable {
        try {
            promise->addResult(std::make_shared<T>(work()));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// What a worker gives back: a value, or what kept it from being made.
template <class T>
struct Outcome {
    T value;
    std::exception_ptr error;
};

}  // namespace detail

namespace detail {

// The list kept last time, read on a worker; rethrows `error` (the network error) when there is none.
template <class Record>
QCoro::Task<KeptList<Record>> keptListOrThrow(KeptListSource<Record> source, std::exception_ptr error) {
    using Read = Outcome<KeptListRead<Record>>;
    QFuture<std::shared_ptr<Read>> kept = onWorker<Read>([source] {
        Read out;
        try {
            // Read where the file stands (no copy of it made); read into memory when it cannot
            // be mapped.
            LocalJsonCache::settle(source.file);
            const std::unique_ptr<json::MappedFile> mapped =
                json::MappedFile::open(LocalJsonCache::file(source.file));
            const std::optional<QByteArray> bytes =
                mapped ? mapped->bytes()
                       : LocalJsonCache::readBytes(source.file, RequestOptions::kRawBodyPadding);
            if (bytes)
                out.value = source.read(*bytes, false);
            else
                out.error = std::make_exception_ptr(std::runtime_error("no list kept"));
        } catch (const std::exception& e) {
            qCWarning(lcKeptList).noquote() << "the list" << source.file << "cannot be read:" << errorText(e);
            out.error = std::current_exception();
        } catch (...) {
            out.error = std::current_exception();
        }
        return out;
    });
    const std::shared_ptr<Read> read = co_await kept;
    if (read->error) std::rethrow_exception(error);  // nothing kept: the network error
    co_return KeptList<Record>{std::move(read->value.records), true};
}

// A list file's text made on the list threads at once, for the file's writer to take when its
// turn comes: what the text is made from (a page's models) goes as soon as the text is made,
// instead of piling up behind the one writer thread while the pages after it are read. A writer
// that comes to a text no list thread has begun makes it itself (it never waits on work still
// queued: the list threads may be waiting on the file's writes meanwhile); one being made is
// waited for.
class TextMadeAside {
public:
    explicit TextMadeAside(std::function<QByteArray()> make) : make_(std::move(make)) {}

    // Makes the text unless it was begun already.
    void make() {
        std::function<QByteArray()> making;
        {
            const std::lock_guard held(lock_);
            if (begun_) return;
            begun_ = true;
            making = std::move(make_);
        }
        QByteArray text;
        std::exception_ptr error;
        try {
            text = making();
        } catch (...) {
            error = std::current_exception();
        }
        making = nullptr;  // what it was made from goes now
        {
            const std::lock_guard held(lock_);
            text_ = std::move(text);
            error_ = error;
            made_ = true;
        }
        madeNow_.notify_all();
    }

    // The text (made here when no list thread has begun it); throws what kept it from being made.
    QByteArray take() {
        make();
        std::unique_lock held(lock_);
        madeNow_.wait(held, [this] { return made_; });
        if (error_) std::rethrow_exception(error_);
        return std::move(text_);
    }

private:
    std::mutex lock_;
    std::condition_variable madeNow_;
    std::function<QByteArray()> make_;
    bool begun_ = false, made_ = false;
    QByteArray text_;
    std::exception_ptr error_;
};

inline std::function<QByteArray()> madeAside(std::function<QByteArray()> make) {
    if (!make) return {};
    auto text = std::make_shared<TextMadeAside>(std::move(make));
    startListWork([text] { text->make(); });
    return [text] { return text->take(); };
}

// One page read on a worker, added to the records read before it.
template <class Record>
struct PageRead {
    std::function<QByteArray()> fileText;
    std::optional<json::one_pass::ListPage> page;
    std::size_t count = 0;                                // the page's records
    std::shared_ptr<const std::vector<Record>> snapshot;  // the records so far, when asked for
};

}  // namespace detail

template <class Record>
QCoro::Task<KeptList<Record>> fetchKeptList(std::shared_ptr<HttpClient> client,
                                            KeptListSource<Record> source) {
    using Read = detail::Outcome<detail::PageRead<Record>>;
    const std::uint64_t turn = LocalJsonCache::takeTurn(source.file);
    const bool paged = source.pageSize > 0;
    const auto ask = [&client, &source, paged](std::int64_t page) {
        RequestOptions request = queueRequest("GET", source.path);
        request.decodeJson = false;  // read in one pass below
        if (paged) {
            request.query = {{QStringLiteral("page"), QString::number(page)},
                             {QStringLiteral("per_page"), QString::number(source.pageSize)}};
        }
        return client->request(std::move(request));
    };
    // Every page's records, added to on the workers (one page at a time, in order), given back at
    // the end.
    auto records = std::make_shared<std::vector<Record>>();
    // Each page's text goes to the list file's spool as the page is read; the file takes the list
    // once the last page is in.
    LocalJsonCache::PageSpool spool(source.file, turn);
    std::optional<json::one_pass::ListPage> first;
    std::size_t heard = 0;
    int restarts = 0;
    // The pages asked and not yet taken, in order from `page`; `next` is the next one to ask.
    std::deque<QCoro::Task<HttpResponse>> asked;
    std::int64_t next = 1;
    for (std::int64_t page = 1;; ++page) {
        if (asked.empty()) {
            asked.push_back(ask(page));
            next = page + 1;
        }
        HttpResponse response;
        std::exception_ptr error;
        try {
            response = co_await std::move(asked.front());
        } catch (...) {
            error = std::current_exception();
        }
        asked.pop_front();
        if (error && !isNetworkException(error)) std::rethrow_exception(error);
        if (error) co_return co_await detail::keptListOrThrow(source, error);
        // The pages after it are asked while it is read, a few at once (once the first said how
        // many there are).
        if (first)
            while (next <= first->last && asked.size() < kKeptListPagesAtOnce) asked.push_back(ask(next++));

        // The records so far are heard after the first page, then each time they doubled (while
        // they are a few pages).
        const bool snapshot = paged && source.progress && page >= 1;
        QFuture<std::shared_ptr<Read>> reading = detail::onWorker<Read>(
            [source, records, paged, heard, snapshot, page, bytes = std::move(response.rawBody)] {
                Read out;
                try {
                    // A long list is about to be read: its pages, their texts and the parser's
                    // buffers are mapped apart from the records that stay, and what the allocator
                    // keeps from work before it (another list, left) goes back to the system first.
                    if (page == 1) {
                        keepLargeBlocksApart();
                        returnFreedMemory();
                    }
                    KeptListRead<Record> read = source.read(bytes, true);
                    if (paged) out.value.page = json::one_pass::pageOf(bytes);
                    out.value.count = read.records.size();
                    out.value.fileText = std::move(read.fileText);
                    // Room for the whole list once (as long as the page says, and as its pages to
                    // come can bring), never made again page after page.
                    std::size_t whole = 0;
                    if (const auto& at = out.value.page) {
                        const auto pagesLeft =
                            static_cast<std::size_t>(std::max<std::int64_t>(1, at->last - at->current + 1));
                        whole = std::min(static_cast<std::size_t>(at->total),
                                         records->size() + read.records.size() * pagesLeft);
                    }
                    if (records->empty() && whole <= read.records.size()) {
                        *records = std::move(read.records);
                    } else {
                        records->reserve(std::max(whole, records->size() + read.records.size()));
                        std::move(read.records.begin(), read.records.end(), std::back_inserter(*records));
                    }
                    const bool more = out.value.page && out.value.page->current < out.value.page->last;
                    if (snapshot && more && records->size() >= 2 * heard &&
                        records->size() <= kKeptListPagesHeard * static_cast<std::size_t>(source.pageSize))
                        out.value.snapshot = sharedFreedAside(std::vector<Record>(*records));
                    // What the reading of a long list left free among its records (the pages'
                    // wire forms, the copies heard so far) goes back to the system now and then,
                    // and after its last page.
                    if (records->size() >= kReturnedFrom && (!more || page % kKeptListPagesReturned == 0))
                        returnFreedMemory();
                } catch (...) {
                    out.error = std::current_exception();
                }
                return out;
            });
        const std::shared_ptr<Read> read = co_await reading;
        if (read->error) std::rethrow_exception(read->error);
        const std::optional<json::one_pass::ListPage>& at = read->value.page;
        spool.add(detail::madeAside(std::move(read->value.fileText)));
        if (!at || page == 1) first = at;
        // A list whose count changed since its first page is read again from there.
        if (at && first && at->total != first->total && restarts < 2) {
            ++restarts;
            asked.clear();  // what is still coming is let go
            first.reset();
            records->clear();
            spool.restart();
            heard = 0;
            page = 0;
            continue;
        }
        if (read->value.snapshot) {
            heard = read->value.snapshot->size();
            source.progress(std::move(read->value.snapshot));
        }
        // The whole list (a back office that does not page), or its last page.
        if (!at || at->current >= at->last || read->value.count == 0) break;
        if (page == 1)
            while (next <= at->last && asked.size() < kKeptListPagesAtOnce) asked.push_back(ask(next++));
    }
    spool.finish();
    co_return KeptList<Record>{std::move(*records), false};
}

}  // namespace kv
