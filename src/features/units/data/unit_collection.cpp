#include "features/units/data/unit_collection.h"

#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"

namespace kv {

CollectionDescription unitCollectionDescription() {
    return {
        .entity = QStringLiteral("unit"),
        .path = QStringLiteral("/api/v1/catalog/units"),
        .recordWord = QStringLiteral("unit"),
        .recordsWord = QStringLiteral("units"),
        .listFile = QStringLiteral("units_list"),
        .deleteErrors = CollectionDescription::DeleteErrors::InTheServersWords,
    };
}

std::shared_ptr<UnitCollection> makeUnitCollection() {
    return std::make_shared<UnitCollection>(
        unitCollectionDescription(), Unit::read,
        CollectionCore::Collaborators{sl().get<HttpClient>(), sl().get<OfflineQueueService>(), {}, {}});
}

void addUnitQueueRoutes(OfflineQueueService& queue) {
    addCollectionRoutes(queue, unitCollectionDescription());
}

}  // namespace kv
