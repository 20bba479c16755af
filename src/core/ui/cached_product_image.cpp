#include "core/ui/cached_product_image.h"

#include <QBuffer>
#include <QCache>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <vector>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/network/api_config.h"
#include "core/ui/icon.h"

namespace kv::ui {
namespace {

// A picture that does not come within this time shows the error view.
constexpr int kTransferTimeoutMs = 30'000;
// The decoded pictures kept in memory, in KiB.
constexpr int kCacheBudgetKiB = 64 * 1024;

QCache<QString, QImage>& memoryCache() {
    static QCache<QString, QImage> cache(kCacheBudgetKiB);
    return cache;
}

std::optional<QImage> cachedPicture(const QString& key) {
    if (const QImage* image = memoryCache().object(key)) return *image;
    return std::nullopt;
}

void cachePicture(const QString& key, const QImage& image) {
    memoryCache().insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}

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

std::optional<QImage> decodeRemote(QByteArray bytes, const QSize& box) {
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

// Fetches remote pictures with plain requests of their own (no token, no tenant), one request per
// address and size however many views ask for it at once.
class RemotePictures : public QObject {
public:
    using Done = std::function<void(std::optional<QImage>)>;

    static RemotePictures& instance() {
        static QPointer<RemotePictures> self;
        if (!self) self = new RemotePictures(QCoreApplication::instance());
        return *self;
    }

    void load(const QString& key, const QString& address, const QSize& box, QObject* context, Done done) {
        auto& waiters = pending_[key];
        waiters.push_back({context, std::move(done)});
        if (waiters.size() > 1) return;  // already on its way

        const QUrl url(address);
        if (!ApiConfig::isAllowedRequestAddress(url)) {
            finish(key, std::nullopt);
            return;
        }
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setTransferTimeout(kTransferTimeoutMs);
        QNetworkReply* reply = nam_->get(request);
        connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
            // A redirect may not lead where a request could not go.
            if (ApiConfig::isAllowedRequestAddress(reply->url().resolved(target))) {
                Q_EMIT reply->redirectAllowed();
            } else {
                reply->abort();
            }
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, key, box] {
            reply->deleteLater();
            std::optional<QImage> image;
            if (reply->error() == QNetworkReply::NoError) image = decodeRemote(reply->readAll(), box);
            if (image) cachePicture(key, *image);
            finish(key, image);
        });
    }

private:
    struct Waiter {
        QPointer<QObject> context;
        Done done;
    };

    explicit RemotePictures(QObject* parent) : QObject(parent), nam_(new QNetworkAccessManager(this)) {}

    void finish(const QString& key, const std::optional<QImage>& image) {
        const std::vector<Waiter> waiters = pending_.take(key);
        for (const auto& waiter : waiters) {
            if (waiter.context) waiter.done(image);
        }
    }

    QNetworkAccessManager* nam_;
    QHash<QString, std::vector<Waiter>> pending_;
};

bool isWebAddress(const QString& location) {
    return location.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

std::optional<QString> resolveWithAppSettings(const std::optional<QString>& location) {
    if (sl().isRegistered<AppSettings>()) return sl().get<AppSettings>()->resolveImageUrl(location);
    // Without a server address only a web address can be loaded.
    if (!location || !isWebAddress(*location)) return std::nullopt;
    return location;
}

QString sizeKey(const QSize& box) {
    return QStringLiteral("%1x%2").arg(box.width()).arg(box.height());
}

// The icon drawn in one colour, as the views show it.
QPixmap tinted(const QIcon& icon, int side, QColor colour, qreal ratio) {
    QPixmap pixmap = icon.pixmap(QSize(side, side), ratio);
    if (pixmap.isNull()) return pixmap;
    QPainter p(&pixmap);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pixmap.rect(), colour);
    return pixmap;
}

}  // namespace

CachedProductImage::CachedProductImage(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), spinner_(new QTimer(this)) {
    if (!options_.resolve) options_.resolve = resolveWithAppSettings;
    if (options_.width && options_.height) {
        setFixedSize(qRound(*options_.width), qRound(*options_.height));
    } else if (options_.width) {
        setFixedWidth(qRound(*options_.width));
    } else if (options_.height) {
        setFixedHeight(qRound(*options_.height));
    }
    spinner_->setInterval(50);
    connect(spinner_, &QTimer::timeout, this, [this] {
        spinnerAngle_ = (spinnerAngle_ + 30) % 360;
        update();
    });
    rebuild();
}

CachedProductImage::~CachedProductImage() = default;

void CachedProductImage::clearMemoryCache() {
    memoryCache().clear();
}

QSize CachedProductImage::decodeSize() const {
    return {options_.width ? qRound(*options_.width) : 0, options_.height ? qRound(*options_.height) : 0};
}

QSize CachedProductImage::sizeHint() const {
    const QSize fallback = picture_.isNull() ? QSize(48, 48) : picture_.size();
    return {options_.width ? qRound(*options_.width) : fallback.width(),
            options_.height ? qRound(*options_.height) : fallback.height()};
}

void CachedProductImage::rebuild() {
    ++generation_;
    if (options_.localFile && !options_.localFile->isEmpty()) {
        const QString& picked = *options_.localFile;
        const QString path = picked.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
                                 ? QUrl(picked).toLocalFile()
                                 : picked;
        if (QFileInfo(path).isFile()) {
            loadLocal(path);
        } else {
            present(View::placeholder);
        }
        return;
    }
    const std::optional<QString> resolved = options_.resolve(options_.imageUrl);
    // A location from the catalogue is loaded from the web or not at all: never from this
    // machine's files, whatever a resolver gives.
    if (resolved && isWebAddress(*resolved)) {
        loadRemote(*resolved);
        return;
    }
    present(View::placeholder);
}

void CachedProductImage::loadRemote(const QString& address) {
    const QSize box = decodeSize();
    const QString key = address + QLatin1Char('|') + sizeKey(box);
    if (auto image = cachedPicture(key)) {
        present(View::picture, *image);
        return;
    }
    present(View::loading);
    RemotePictures::instance().load(key, address, box, this,
                                    [this, generation = generation_](std::optional<QImage> image) {
                                        if (generation != generation_) return;  // rebuilt since
                                        if (image) {
                                            present(View::picture, *image);
                                        } else {
                                            present(View::error);
                                        }
                                    });
}

void CachedProductImage::loadLocal(const QString& path) {
    const QFileInfo info(path);
    const QSize box = decodeSize();
    // A file changed on disk is decoded again.
    const QString key = QStringLiteral("file|%1|%2|%3|%4|%5")
                            .arg(path)
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(info.size())
                            .arg(sizeKey(box))
                            .arg(int(options_.fit));
    if (auto image = cachedPicture(key)) {
        present(View::picture, *image);
        return;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    if (box.width() > 0 && box.height() > 0 && natural.isValid() && !natural.isEmpty()) {
        reader.setScaledSize(natural.scaled(box, options_.fit));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        present(View::blank);
        return;
    }
    cachePicture(key, image);
    present(View::picture, image);
}

void CachedProductImage::present(View view, QImage picture) {
    view_ = view;
    picture_ = std::move(picture);
    if (view_ == View::loading) {
        spinner_->start();
    } else {
        spinner_->stop();
    }
    update();
}

void CachedProductImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect box = rect();
    if (options_.placeholderColor) p.fillRect(box, *options_.placeholderColor);
    const int iconSide = qMax(1, qMin(24, qMin(box.width(), box.height())));
    const QRect iconBox(box.center().x() - iconSide / 2 + 1, box.center().y() - iconSide / 2 + 1, iconSide,
                        iconSide);

    switch (view_) {
        case View::placeholder: {
            const QPixmap icon =
                tinted(options_.placeholderIcon, iconSide, QColor::fromRgba(kIconGrey), devicePixelRatioF());
            if (!icon.isNull()) p.drawPixmap(iconBox, icon);
            break;
        }
        case View::loading: {
            const QRectF spinner(box.center().x() - kSpinnerSize / 2.0 + 1,
                                 box.center().y() - kSpinnerSize / 2.0 + 1, kSpinnerSize, kSpinnerSize);
            QPen pen(palette().color(QPalette::Highlight), kSpinnerStroke);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            const qreal inset = kSpinnerStroke / 2.0;
            p.drawArc(spinner.adjusted(inset, inset, -inset, -inset), -spinnerAngle_ * 16, 270 * 16);
            break;
        }
        case View::error:
            icon::paint(p, "broken_image", iconBox, QColor::fromRgba(kIconGrey));
            break;
        case View::picture: {
            const QSize shown = picture_.size().scaled(box.size(), options_.fit);
            const QRect target(box.x() + (box.width() - shown.width()) / 2,
                               box.y() + (box.height() - shown.height()) / 2, shown.width(), shown.height());
            p.setClipRect(box);
            p.drawImage(target, picture_);
            break;
        }
        case View::blank:
            break;
    }
}

}  // namespace kv::ui

namespace kv::ui {

// --- Pictures for item delegates ---------------------------------------------------------------

ProductPictures::ProductPictures(ImageLocationResolver resolve, QObject* parent)
    : QObject(parent), resolve_(resolve ? std::move(resolve) : resolveWithAppSettings) {}

ProductPictures::Picture ProductPictures::picture(const std::optional<QString>& location, QSize box) {
    const std::optional<QString> resolved = resolve_(location);
    // As in the view: from the web or not at all.
    if (!resolved || !isWebAddress(*resolved)) return {};
    const QString key = *resolved + QLatin1Char('|') + sizeKey(box);
    if (auto image = cachedPicture(key)) return {View::picture, *image};
    if (failed_.contains(key)) return {View::error, {}};
    if (!loading_.contains(key)) {
        loading_.insert(key);
        RemotePictures::instance().load(key, *resolved, box, this, [this, key](std::optional<QImage> image) {
            loading_.remove(key);
            if (!image) failed_.insert(key);
            Q_EMIT changed();
        });
    }
    // The fetch may have ended at once (an address that may not be fetched).
    if (failed_.contains(key)) return {View::error, {}};
    if (auto image = cachedPicture(key)) return {View::picture, *image};
    return {View::loading, {}};
}

void ProductPictures::paint(QPainter& p, const QRect& box, const std::optional<QString>& location,
                            std::string_view placeholderIcon, const QColor& ground) {
    const Picture shown = picture(location, box.size());
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.fillRect(box, ground);
    const int iconSide = qMax(1, qMin(24, qMin(box.width(), box.height())));
    const QRectF iconBox(box.center().x() - iconSide / 2.0 + 1, box.center().y() - iconSide / 2.0 + 1,
                         iconSide, iconSide);
    switch (shown.view) {
        case View::placeholder:
            icon::paint(p, placeholderIcon, iconBox, QColor::fromRgba(CachedProductImage::kIconGrey));
            break;
        case View::loading: {
            const qreal side = CachedProductImage::kSpinnerSize;
            const qreal inset = CachedProductImage::kSpinnerStroke / 2.0;
            QPen pen(QColor::fromRgba(CachedProductImage::kIconGrey), CachedProductImage::kSpinnerStroke);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.drawArc(QRectF(box.center().x() - side / 2 + 1, box.center().y() - side / 2 + 1, side, side)
                          .adjusted(inset, inset, -inset, -inset),
                      0, 270 * 16);
            break;
        }
        case View::error:
            icon::paint(p, "broken_image", iconBox, QColor::fromRgba(CachedProductImage::kIconGrey));
            break;
        case View::picture: {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const QSize size = shown.image.size().scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            const QRect target(box.x() + (box.width() - size.width()) / 2,
                               box.y() + (box.height() - size.height()) / 2, size.width(), size.height());
            p.drawImage(target, shown.image);
            break;
        }
        case View::blank:
            break;
    }
    p.restore();
}

}  // namespace kv::ui
