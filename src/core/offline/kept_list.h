#pragma once

#include <QByteArray>
#include <QFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QString>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/cache/local_json_cache.h"
#include "core/errors/error_helpers.h"
#include "core/json/mapped_file.h"
#include "core/network/http_client.h"
#include "core/offline/queue_routes.h"

Q_DECLARE_LOGGING_CATEGORY(lcKeptList)

// A big back-office list (thousands of quotes, invoices, purchase orders) fetched and kept for
// offline reading, without a moment of it on the caller's thread:
//
// - the reply's bytes are read on a worker into records (a one-pass reader, core/json), and the
//   records go back to the caller at once;
// - only then is the list file written, on the list cache's writer thread (LocalJsonCache), from a
//   text the read left ready to make; a fetch started later always wins the file;
// - when the server cannot be reached (decided by the error's kind), the list kept last time is
//   read on a worker the same way, where the file stands (mapped, no copy of it made); a file that is missing or does not read counts as none, and the
//   network error reaches the caller;
// - any other error of the request, or a reply that does not read, reaches the caller as it was
//   thrown, and the file stays as it was.
namespace kv {

// What a read of a list's bytes gives.
template <class Record>
struct KeptListRead {
    std::vector<Record> records;
    // Makes the list file's text (run later, on the writer thread); empty: the file is not written.
    std::function<QByteArray()> fileText;
};

template <class Record>
struct KeptListSource {
    QString path;  // the request's path: "/api/v1/quotes"
    QString file;  // the list file (LocalJsonCache): "quotes_list"
    // Reads the reply's bytes (fromReply) or the list file's, on a worker; throws what keeps it from
    // reading (for the file: any exception means the file does not read).
    std::function<KeptListRead<Record>(const QByteArray& bytes, bool fromReply)> read;
};

template <class Record>
struct KeptList {
    std::vector<Record> records;
    bool fromFile = false;  // the server could not be reached: the list kept last time
};

namespace detail {

// Runs `work` on the shared thread pool; the future holds its result or what it threw. The result
// is held through a pointer: awaiting a QFuture<T> copies the result out of the future, and a copy
// of a list of records would be the whole list made again.
template <class T, class F>
QFuture<std::shared_ptr<T>> onWorker(F work) {
    auto promise = std::make_shared<QPromise<std::shared_ptr<T>>>();
    QFuture<std::shared_ptr<T>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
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

template <class Record>
QCoro::Task<KeptList<Record>> fetchKeptList(std::shared_ptr<HttpClient> client,
                                            KeptListSource<Record> source) {
    using Read = detail::Outcome<KeptListRead<Record>>;
    const std::uint64_t turn = LocalJsonCache::takeTurn(source.file);
    RequestOptions request = queueRequest("GET", source.path);
    request.decodeJson = false;  // read in one pass below
    HttpResponse response;
    std::exception_ptr error;
    try {
        response = co_await client->request(std::move(request));
    } catch (...) {
        error = std::current_exception();
    }
    if (error && !isNetworkException(error)) std::rethrow_exception(error);
    if (error) {
        QFuture<std::shared_ptr<Read>> kept = detail::onWorker<Read>([source] {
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
                qCWarning(lcKeptList).noquote()
                    << "the list" << source.file << "cannot be read:" << errorText(e);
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
    QFuture<std::shared_ptr<Read>> reading =
        detail::onWorker<Read>([source, bytes = std::move(response.rawBody)] {
            Read out;
            try {
                out.value = source.read(bytes, true);
            } catch (...) {
                out.error = std::current_exception();
            }
            return out;
        });
    const std::shared_ptr<Read> read = co_await reading;
    if (read->error) std::rethrow_exception(read->error);
    if (read->value.fileText) LocalJsonCache::writeLater(source.file, turn, std::move(read->value.fileText));
    co_return KeptList<Record>{std::move(read->value.records), false};
}

}  // namespace kv
