/*
 * Ties the general CollectionSource to units of measure: each call passes straight through, and a
 * refusal is raised as UnitValidationException. collection() describes the same records for
 * offline work with the same path, words and refusal, so the two descriptions have to be changed
 * together.
 */
#include "features/catalog/data/remote/unit_remote_data_source.h"

#include "features/catalog/data/remote/pos_api_paths.h"

namespace kv {

// No failure keys are given, unlike for products and users, so that member keeps its default.
UnitRemoteDataSource::UnitRemoteDataSource(std::shared_ptr<HttpClient> client)
    : units_(std::move(client),
             {.path = pos_api::kUnits,
              .record = QStringLiteral("unit"),
              .records = QStringLiteral("units"),
              .refuse = [](Json errors) { throw UnitValidationException(std::move(errors)); }}) {}

QCoro::Task<Json> UnitRemoteDataSource::fetchUnits() {
    return units_.fetch();
}

QCoro::Task<Json> UnitRemoteDataSource::createUnit(Json payload) {
    return units_.create(std::move(payload));
}

QCoro::Task<Json> UnitRemoteDataSource::updateUnit(qint64 id, Json payload) {
    return units_.update(id, std::move(payload));
}

QCoro::Task<void> UnitRemoteDataSource::deleteUnit(qint64 id) {
    return units_.remove(id, CollectionSource::DeleteErrors::InTheServersWords);
}

CollectionDescription UnitRemoteDataSource::collection() {
    // The delete wording matches the one deleteUnit asks for, so live and offline deletes report
    // errors alike.
    return {.entity = QStringLiteral("unit"),
            .path = QString::fromLatin1(pos_api::kUnits),
            .recordWord = QStringLiteral("unit"),
            .recordsWord = QStringLiteral("units"),
            .listFile = QStringLiteral("units_list"),
            .refuse = [](Json errors) { throw UnitValidationException(std::move(errors)); },
            .deleteErrors = CollectionDescription::DeleteErrors::InTheServersWords};
}

}  // namespace kv
