#include "features/catalog/data/remote/collection_source.h"

#include "core/errors/exceptions.h"
#include "core/network/http_client.h"
#include "core/network/multipart_payload.h"
#include "core/network/server_envelope.h"
#include "features/catalog/data/remote/field_validation_exception.h"

namespace kv {
namespace {

bool hasPicture(const std::optional<QString>& picture) {
    return picture && !picture->isEmpty();
}

QString failureOf(const CollectionSource::Collection& collection, std::string_view verb) {
    return collection.failures.text(verb, verb == "fetch" ? collection.records : collection.record);
}

// Waits for a create or update and gives the reply's `data` object. A 422 becomes the source's
// validation error; any other error passes unchanged.
QCoro::Task<Json> writeReply(QCoro::Task<HttpResponse> request, CollectionSource::Refusal refuse,
                             QString failure) {
    HttpResponse response;
    try {
        response = co_await std::move(request);
    } catch (const HttpException& e) {
        if (refuse && FieldValidationException::isValidationReply(e))
            refuse(FieldValidationException::errorsOf(e));
        throw;
    }
    co_return ServerEnvelope::asObject(ServerEnvelope::data(response.data, failure));
}

}  // namespace

CollectionSource::CollectionSource(std::shared_ptr<HttpClient> client, Collection collection)
    : client_(std::move(client)), collection_(std::make_shared<const Collection>(std::move(collection))) {}

QString CollectionSource::recordPath(std::int64_t id) const {
    return QString::fromLatin1(collection_->path) + QLatin1Char('/') + QString::number(id);
}

// Each call keeps the client and the collection in its own frame: nothing of the source is touched
// after a wait, so a source that goes away while a request is out does no harm.
QCoro::Task<Json> CollectionSource::fetch(bool requireSuccess) const {
    const auto client = client_;
    const auto collection = collection_;
    const HttpResponse response = co_await client->get(QString::fromLatin1(collection->path));
    const QString failure = failureOf(*collection, "fetch");
    co_return ServerEnvelope::asListOfObjects(
        requireSuccess ? ServerEnvelope::data(response.data, failure)
                       : ServerEnvelope::dataIgnoringSuccess(response.data, failure));
}

QCoro::Task<Json> CollectionSource::create(Json payload, std::optional<QString> picture,
                                           Headers headers) const {
    const auto client = client_;
    const auto collection = collection_;
    RequestBody body =
        hasPicture(picture)
            ? RequestBody(MultipartPayload::form(payload, *picture, MultipartPayload::Write::Create))
            : RequestBody(std::move(payload));
    co_return co_await writeReply(
        client->post(QString::fromLatin1(collection->path), std::move(body), headers), collection->refuse,
        failureOf(*collection, "create"));
}

QCoro::Task<Json> CollectionSource::update(std::int64_t id, Json payload, std::optional<QString> picture,
                                           Headers headers) const {
    const auto client = client_;
    const auto collection = collection_;
    const QString path = recordPath(id);
    // A form cannot be PUT with a file: it is POSTed and names the update in "_method".
    auto request =
        hasPicture(picture)
            ? client->post(path, MultipartPayload::form(payload, *picture, MultipartPayload::Write::Update),
                           headers)
            : client->put(path, std::move(payload), headers);
    co_return co_await writeReply(std::move(request), collection->refuse, failureOf(*collection, "update"));
}

QCoro::Task<void> CollectionSource::remove(std::int64_t id, DeleteErrors errors) const {
    const auto client = client_;
    const QString failure = failureOf(*collection_, "delete");
    HttpResponse response;
    try {
        response = co_await client->del(recordPath(id));
    } catch (const HttpException& e) {
        if (errors == DeleteErrors::AsTheyCame) throw;
        throw Exception(ServerEnvelope::messageOr(e.body(), e.message().value_or(failure)), e.kind());
    }
    ServerEnvelope::requireSuccess(response.data, failure);
}

}  // namespace kv
