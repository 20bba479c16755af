#pragma once

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace kv {

class HttpClient;

// The pictures of products and categories, kept in memory for every view of the process (a lazy
// singleton of the locator).
//
// Remote pictures come through the shared HTTP client as plain requests: no request decorator, so
// the API token and tenant never go to a picture address; like every request, only over https or
// over plain http to this machine, redirects included. Each is decoded at the size of the box it is
// shown in (a given width and height give exactly that size, whatever the picture's proportions;
// one side alone keeps them) and kept by address and size; any number of views asking for the same
// picture at once share one request. Decoded pictures are kept within a memory budget; nothing is
// written to disk.
class ProductImageCache {
public:
    using Done = std::function<void(std::optional<QImage>)>;

    static constexpr int kDefaultBudgetKiB = 64 * 1024;

    explicit ProductImageCache(std::shared_ptr<HttpClient> client, int budgetKiB = kDefaultBudgetKiB);
    ~ProductImageCache();
    ProductImageCache(const ProductImageCache&) = delete;
    ProductImageCache& operator=(const ProductImageCache&) = delete;

    // A picture kept under that key, and keeping one (local files are kept here too, under keys
    // of their own).
    std::optional<QImage> cached(const QString& key) const;
    void keep(const QString& key, const QImage& image);
    void clear();

    // The key of a remote picture at a box size (0 for a side not given).
    static QString remoteKey(const QString& address, const QSize& box);

    // Fetches and decodes a remote picture, unless it is kept already, and hands it to `done` (nothing
    // when it cannot be loaded or decoded). `done` is not called once `context` is gone. A cache that
    // goes away while a request is out drops the answer.
    void load(const QString& address, const QSize& box, QObject* context, Done done);

    // The kept pictures and the waiting views, shared with the requests under way.
    struct State;

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<State> state_;
};

}  // namespace kv
