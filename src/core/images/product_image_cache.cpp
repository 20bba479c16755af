#include "core/images/product_image_cache.h"

#include <QBuffer>
#include <QCache>
#include <QHash>
#include <QImageReader>
#include <QObject>

#include <vector>

#include <qcoro/qcorotask.h>

#include "core/network/http_client.h"

namespace kv {
namespace {

// The size a picture is decoded at: the box where both sides are given, one side with the other
// following the picture's proportions, or the picture's own size.
QSize decodedSize(const QSize& natural, const QSize& box) {
    if (box.width() > 0 && box.height() > 0) return box;
    if (!natural.isValid() || natural.isEmpty()) return {};
    if (box.width() > 0) {
        return {box.width(), qMax(1, qRound(natural.height() * box.width() / double(natural.width())))};
    }
    if (box.height() > 0) {
        return {qMax(1, qRound(natural.width() * box.height() / double(natural.height()))), box.height()};
    }
    return {};
}

std::optional<QImage> decode(QByteArray bytes, const QSize& box) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = decodedSize(reader.size(), box);
    if (size.isValid()) reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace

struct ProductImageCache::State {
    struct Waiter {
        QPointer<QObject> context;
        Done done;
    };

    explicit State(int budgetKiB) : pictures(budgetKiB) {}

    void keep(const QString& key, const QImage& image) {
        pictures.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    }

    void finish(const QString& key, const std::optional<QImage>& image) {
        const std::vector<Waiter> waiters = pending.take(key);
        for (const auto& waiter : waiters) {
            if (waiter.context) waiter.done(image);
        }
    }

    QCache<QString, QImage> pictures;
    QHash<QString, std::vector<Waiter>> pending;
};

namespace {

// One request for a picture. It holds the client and the cache's state itself, so it ends safely
// whatever happens to the cache or the views meanwhile.
QCoro::Task<> fetch(std::shared_ptr<HttpClient> client, std::weak_ptr<ProductImageCache::State> weakState,
                    QString key, QString address, QSize box) {
    std::optional<QImage> image;
    try {
        RequestOptions request;
        request.path = address;
        request.plain = true;
        const HttpResponse response = co_await client->request(std::move(request));
        image = decode(response.rawBody, box);
    } catch (const std::exception&) {
        // Refused address, failed request or error status: the view shows its error.
    }
    const auto state = weakState.lock();
    if (!state) co_return;
    if (image) state->keep(key, *image);
    state->finish(key, image);
}

}  // namespace

ProductImageCache::ProductImageCache(std::shared_ptr<HttpClient> client, int budgetKiB)
    : client_(std::move(client)), state_(std::make_shared<State>(budgetKiB)) {}

ProductImageCache::~ProductImageCache() = default;

std::optional<QImage> ProductImageCache::cached(const QString& key) const {
    if (const QImage* image = state_->pictures.object(key)) return *image;
    return std::nullopt;
}

void ProductImageCache::keep(const QString& key, const QImage& image) {
    state_->keep(key, image);
}

void ProductImageCache::clear() {
    state_->pictures.clear();
}

QString ProductImageCache::remoteKey(const QString& address, const QSize& box) {
    return address + QStringLiteral("|%1x%2").arg(box.width()).arg(box.height());
}

void ProductImageCache::load(const QString& address, const QSize& box, QObject* context, Done done) {
    const QString key = remoteKey(address, box);
    if (auto image = cached(key)) {
        done(std::move(image));
        return;
    }
    auto& waiters = state_->pending[key];
    waiters.push_back({context, std::move(done)});
    if (waiters.size() > 1) return;  // already on its way
    // Nobody awaits the request; it finishes on its own and answers whoever still waits.
    auto request = fetch(client_, state_, key, address, box);
    (void)request;
}

}  // namespace kv
