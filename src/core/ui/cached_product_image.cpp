/*
 * Shows product pictures from the web or a local file, as a widget and for item delegates. In the
 * widget, rebuild() picks the source, loadLocal() or loadRemote() gets the image, and present()
 * sets the state that paintEvent() draws. ProductPictures does the same for web pictures within a
 * paint call: it answers at once with what is known, starts a fetch if needed and emits changed()
 * when it ends. Both take the shared ProductImageCache when given none of their own.
 */
#include "core/ui/cached_product_image.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QUrl>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/images/product_image_cache.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"

namespace kv::ui {
namespace {

// The gate between web and disk: whatever fails this test is not passed to the picture cache's
// load().
bool isWebAddress(const QString& location) {
    return location.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// The resolver used when the caller gives none. The settings are looked up on each call, so they
// may be registered after the view is made. No value means there is nothing to load, and the
// placeholder shows.
std::optional<QString> resolveWithAppSettings(const std::optional<QString>& location) {
    if (sl().isRegistered<AppSettings>()) return sl().get<AppSettings>()->resolveImageUrl(location);
    // Without a server address only a web address can be loaded.
    if (!location || !isWebAddress(*location)) return std::nullopt;
    return location;
}

// The icon drawn in one colour, as the views show it.
QPixmap tinted(const QIcon& icon, int side, QColor colour, qreal ratio) {
    // At a pixel ratio of 2, a side of 24 asks for 48 device pixels, so the icon stays sharp. An
    // icon with nothing to draw gives a null pixmap, which cannot be painted on and is handed back
    // as it is.
    QPixmap pixmap = icon.pixmap(QSize(side, side), ratio);
    if (pixmap.isNull()) return pixmap;
    QPainter p(&pixmap);
    // SourceIn keeps the icon's own transparency and replaces its colour, so the fill takes the
    // icon's shape.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pixmap.rect(), colour);
    return pixmap;
}

}  // namespace

// The resolver and cache are settled first, because rebuild() at the end uses both and may already
// start a load.
CachedProductImage::CachedProductImage(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), spinner_(new QTimer(this)) {
    if (!options_.resolve) options_.resolve = resolveWithAppSettings;
    if (!options_.pictures && sl().isRegistered<ProductImageCache>())
        options_.pictures = sl().get<ProductImageCache>();
    // A side that is given is fixed; one that is not stays free for the layout.
    if (options_.width && options_.height) {
        setFixedSize(qRound(*options_.width), qRound(*options_.height));
    } else if (options_.width) {
        setFixedWidth(qRound(*options_.width));
    } else if (options_.height) {
        setFixedHeight(qRound(*options_.height));
    }
    // Twelve steps of 30 degrees at 50 ms make one turn in 0.6 s.
    spinner_->setInterval(50);
    connect(spinner_, &QTimer::timeout, this, [this] {
        spinnerAngle_ = (spinnerAngle_ + 30) % 360;
        update();
    });
    rebuild();
}

CachedProductImage::~CachedProductImage() = default;

// The size to decode for, with 0 for a side that was not given.
QSize CachedProductImage::decodeSize() const {
    return {options_.width ? qRound(*options_.width) : 0, options_.height ? qRound(*options_.height) : 0};
}

QSize CachedProductImage::sizeHint() const {
    const QSize fallback = picture_.isNull() ? QSize(48, 48) : picture_.size();
    return {options_.width ? qRound(*options_.width) : fallback.width(),
            options_.height ? qRound(*options_.height) : fallback.height()};
}

// Starts over from the options. The new generation makes answers to earlier loads stale, even when
// the view now turns to a local file. A local file that is named wins: if it is missing, the
// placeholder shows and the web address is not tried.
void CachedProductImage::rebuild() {
    ++generation_;
    if (options_.localFile && !options_.localFile->isEmpty()) {
        const QString& picked = *options_.localFile;
        // A picked file may come as a plain path or as a file: address.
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
    if (!options_.pictures) {
        present(View::error);
        return;
    }
    const QSize box = decodeSize();
    // A picture already decoded for this box is shown at once, without a flash of the spinner.
    if (auto image = options_.pictures->cached(ProductImageCache::remoteKey(address, box))) {
        present(View::picture, *image);
        return;
    }
    // Must come before load(): the answer may arrive during that call, and the loading state would
    // then replace the result.
    present(View::loading);
    options_.pictures->load(address, box, this,
                            [this, generation = generation_](std::optional<QImage> image) {
                                // The callback holds its own copy of the number. If it was started
                                // at generation 1 and rebuild() has since made it 2, its picture
                                // belongs to the old options and is dropped.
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
    // The box and the fit go into the key too, as the same file decoded for another size is
    // another image.
    const QSize box = decodeSize();
    // A file changed on disk is decoded again.
    const QString key = QStringLiteral("file|%1|%2|%3|%4x%5|%6")
                            .arg(path)
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(info.size())
                            .arg(box.width())
                            .arg(box.height())
                            .arg(int(options_.fit));
    // Without a cache this finds nothing, and the file is decoded on each rebuild.
    const auto cachedPicture = [this](const QString& k) {
        return options_.pictures ? options_.pictures->cached(k) : std::nullopt;
    };
    if (auto image = cachedPicture(key)) {
        present(View::picture, *image);
        return;
    }
    QImageReader reader(path);
    // Turns the picture upright as its orientation data says.
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    // Scaling while decoding saves memory on large photos, but needs both sides of the box and a
    // size the reader can tell beforehand. Otherwise the picture is read at full size and scaled
    // when painted.
    if (box.width() > 0 && box.height() > 0 && natural.isValid() && !natural.isEmpty()) {
        reader.setScaledSize(natural.scaled(box, options_.fit));
    }
    const QImage image = reader.read();
    // A file that exists but cannot be decoded is blank, not an error: the broken picture icon
    // then shows only with an error text. Nothing is kept for it, so the next rebuild tries again.
    if (image.isNull()) {
        present(View::blank);
        return;
    }
    if (options_.pictures) options_.pictures->keep(key, image);
    present(View::picture, image);
}

// The one place where the state changes after a load or a failure. The timer runs only while
// loading, so a settled view does not keep repainting.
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
    if (options_.radius > 0) {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(box), options_.radius, options_.radius);
        p.setClipPath(corners);
    }
    if (options_.placeholderColor) p.fillRect(box, *options_.placeholderColor);
    // No larger than the shorter side, yet at least 1: an icon size of 24 in a box of 16 by 40
    // gives 16.
    const int iconSide = qMax(1, qMin(options_.iconSize, qMin(box.width(), box.height())));
    const QString& caption = view_ == View::placeholder                     ? options_.placeholderText
                             : view_ == View::error || view_ == View::blank ? options_.errorText
                                                                            : QString();
    const QFont captionFont = sizedFont(font(), 12);
    // Includes the 6 px between icon and caption; 0 without a caption, which leaves the icon
    // centred alone.
    const int captionHeight = caption.isEmpty() ? 0 : QFontMetrics(captionFont).height() + 6;
    // QRect::center() rounds down, hence the + 1: a box 48 wide from 0 has its centre at 23, and
    // an icon of 24 starts at 23 - 12 + 1 = 12, with 12 left on either side. A caption moves the
    // icon up by half its height, so the two are centred together.
    const QRect iconBox(box.center().x() - iconSide / 2 + 1,
                        box.center().y() - (iconSide + captionHeight) / 2 + 1, iconSide, iconSide);
    if (!caption.isEmpty()) {
        p.setFont(captionFont);
        p.setPen(QColor::fromRgba(kIconGrey).darker(130));
        p.drawText(QRect(box.left() + 8, iconBox.bottom() + 6, box.width() - 16, captionHeight),
                   Qt::AlignHCenter | Qt::AlignTop, caption);
    }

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
            // drawArc() counts in sixteenths of a degree, anticlockwise; the minus sign makes the
            // ring turn clockwise. The inset keeps the whole stroke inside the spinner's square.
            p.drawArc(spinner.adjusted(inset, inset, -inset, -inset), -spinnerAngle_ * 16, 270 * 16);
            break;
        }
        case View::error:
            icon::paint(p, "broken_image", iconBox, QColor::fromRgba(kIconGrey));
            break;
        case View::picture: {
            // Fitted by the chosen mode and centred. A 200 by 100 picture in a 50 by 50 box
            // becomes 50 by 25 at y 12 when kept inside, or 100 by 50 at x -25 when it fills the
            // box.
            const QSize shown = picture_.size().scaled(box.size(), options_.fit);
            const QRect target(box.x() + (box.width() - shown.width()) / 2,
                               box.y() + (box.height() - shown.height()) / 2, shown.width(), shown.height());
            p.setClipRect(box);
            p.drawImage(target, picture_);
            break;
        }
        case View::blank:
            if (!caption.isEmpty()) icon::paint(p, "broken_image", iconBox, QColor::fromRgba(kIconGrey));
            break;
    }
}

}  // namespace kv::ui

namespace kv::ui {

// --- Pictures for item delegates ---------------------------------------------------------------

ProductPictures::ProductPictures(ImageLocationResolver resolve, std::shared_ptr<ProductImageCache> pictures,
                                 QObject* parent)
    : QObject(parent),
      resolve_(resolve ? std::move(resolve) : resolveWithAppSettings),
      pictures_(std::move(pictures)) {
    if (!pictures_ && sl().isRegistered<ProductImageCache>()) pictures_ = sl().get<ProductImageCache>();
}

// Made to be called from painting, so it does not wait. The order is cache, known failure, then a
// fetch, with one fetch at a time per address and size. A picture that has since left the cache is
// simply fetched again.
ProductPictures::Picture ProductPictures::picture(const std::optional<QString>& location, QSize box) {
    const std::optional<QString> resolved = resolve_(location);
    // As in the view: from the web or not at all.
    if (!resolved || !isWebAddress(*resolved)) return {};
    if (!pictures_) return {View::error, {}};
    const QString key = ProductImageCache::remoteKey(*resolved, box);
    if (auto image = pictures_->cached(key)) return {View::picture, *image};
    // A failure is remembered, or each repaint would ask for the same address again.
    if (failed_.contains(key)) return {View::error, {}};
    if (!loading_.contains(key)) {
        // Marked before load(), whose callback may run at once. Marked afterwards, the key would
        // stay in the set after the fetch had ended, and the spinner would never give way.
        loading_.insert(key);
        pictures_->load(*resolved, box, this, [this, key](std::optional<QImage> image) {
            loading_.remove(key);
            if (!image) failed_.insert(key);
            // Sent after both sets are up to date, so a repaint it triggers already sees the
            // outcome.
            Q_EMIT changed();
        });
    }
    // The fetch may have ended at once (an address that may not be fetched).
    if (failed_.contains(key)) return {View::error, {}};
    if (auto image = pictures_->cached(key)) return {View::picture, *image};
    return {View::loading, {}};
}

// The box's size is also the size to decode for, so boxes of different sizes keep separate
// pictures.
void ProductPictures::paint(QPainter& p, const QRect& box, const std::optional<QString>& location,
                            std::string_view placeholderIcon, const QColor& ground) {
    const Picture shown = picture(location, box.size());
    p.save();
    // Narrows the clip the caller has set instead of replacing it, so a half scrolled row does not
    // paint outside its view.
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
            // The ring stands still: no timer runs here, and the next change comes with changed().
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
            // Fills the box and lets the clip cut the rest: 200 by 100 in 40 by 40 becomes 80 by
            // 40 at x -20.
            const QSize size = shown.image.size().scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            const QRect target(box.x() + (box.width() - size.width()) / 2,
                               box.y() + (box.height() - size.height()) / 2, size.width(), size.height());
            p.drawImage(target, shown.image);
            break;
        }
        // Blank stands for a local file that cannot be decoded, and picture() deals only with web
        // addresses.
        case View::blank:
            break;
    }
    p.restore();
}

}  // namespace kv::ui
