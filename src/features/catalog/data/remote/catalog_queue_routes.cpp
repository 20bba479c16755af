/*
 * Tells the offline queue how to send stored product, category and user writes, reusing the live
 * collections' descriptions for the first two so their paths stay the same.
 */
#include "features/catalog/data/remote/catalog_queue_routes.h"

#include "core/offline/queue_routes.h"
#include "features/catalog/data/remote/category_remote_data_source.h"
#include "features/catalog/data/remote/pos_api_paths.h"
#include "features/catalog/data/remote/product_remote_data_source.h"

namespace kv {

void addCatalogQueueRoutes(OfflineQueueService& queue) {
    addCollectionRoutes(queue, ProductRemoteDataSource::collection());
    addCollectionRoutes(queue, CategoryRemoteDataSource::collection());
    // Staff routes need only the path.
    addCrudRoutes(queue, QStringLiteral("user"), {.collection = QString::fromLatin1(pos_api::kUsers)});
}

}  // namespace kv
