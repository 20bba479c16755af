#include "features/catalog/data/remote/catalog_queue_routes.h"

#include "core/offline/queue_routes.h"
#include "features/catalog/data/remote/pos_api_paths.h"

namespace kv {

void addCatalogQueueRoutes(OfflineQueueService& queue) {
    addCrudRoutes(queue, QStringLiteral("product"),
                  {.collection = QString::fromLatin1(pos_api::kProducts), .pictures = true});
    addCrudRoutes(queue, QStringLiteral("category"),
                  {.collection = QString::fromLatin1(pos_api::kCategories), .pictures = true});
    addCrudRoutes(queue, QStringLiteral("user"), {.collection = QString::fromLatin1(pos_api::kUsers)});
}

}  // namespace kv
