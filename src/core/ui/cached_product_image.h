#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QTimer;

namespace kv {
class ProductImageCache;
}

namespace kv::ui {

// Where a stored picture location is loaded from: a web address, a file address or path, or
// nothing (no picture).
using ImageLocationResolver = std::function<std::optional<QString>(const std::optional<QString>&)>;

// The picture of a product or a category in the grids and lists, from the location the record
// stores: a picture on the server or the web, or a placeholder. A location from the catalogue never
// names a file on this machine (the resolver refuses those); only a picture the user picked on this
// terminal (`localFile`, a file dialog's answer) is read from the disk.
//
// Pictures come from the picture cache (ProductImageCache): remote ones through the shared HTTP
// client as plain requests, without the API token or tenant, only over https or over plain http
// from this machine, decoded at the box's size (a given width and height give exactly that size,
// whatever the picture's proportions) and kept in memory by address and size. Local files are
// scaled to fill the box as `fit` says; one that is missing shows the placeholder, one that cannot
// be read leaves the box empty (or shows the
// broken-picture icon over `errorText` when one is given).
class CachedProductImage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> imageUrl;  // as the record stores it
        // A picture file the user picked on this terminal (a path or a "file:" address); shown in
        // place of imageUrl while it is set.
        std::optional<QString> localFile;
        std::optional<qreal> width;  // of the box, in logical pixels
        std::optional<qreal> height;
        // How a picture fills the box: by expanding (cover, cropped), by keeping inside, or stretched.
        Qt::AspectRatioMode fit = Qt::KeepAspectRatioByExpanding;
        std::optional<QColor> placeholderColor;  // ground of every view; none: transparent
        QIcon placeholderIcon;
        int iconSize = 24;  // of the placeholder's and the error's icon, at most
        // A line under the icon, in grey: of the placeholder, and of a picture that could not be had
        // (none: the icon alone).
        QString placeholderText;
        QString errorText;
        qreal radius = 0;  // the corners of the ground and of the picture
        // Empty: the registered AppSettings' resolveImageUrl. Whatever it gives, only web
        // addresses are loaded.
        ImageLocationResolver resolve;
        // Empty: the registered picture cache. Without one, remote pictures show the error view.
        std::shared_ptr<ProductImageCache> pictures;
    };

    enum class View { placeholder, loading, picture, error, blank };

    static constexpr QRgb kIconGrey = 0xFFBDBDBD;
    static constexpr int kSpinnerSize = 20;
    static constexpr int kSpinnerStroke = 2;

    explicit CachedProductImage(Options options, QWidget* parent = nullptr);
    ~CachedProductImage() override;

    // Decides again what to show, as a rebuild of the screen does: resolves the location and looks
    // for a local file again.
    void rebuild();

    View view() const { return view_; }
    // The decoded picture while view() is picture.
    const QImage& picture() const { return picture_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void present(View view, QImage picture = {});
    void loadRemote(const QString& address);
    void loadLocal(const QString& path);
    QSize decodeSize() const;  // the box's whole pixels; 0 for a side not given

    Options options_;
    View view_ = View::placeholder;
    QImage picture_;
    quint64 generation_ = 0;  // a load answering an older rebuild is dropped
    QTimer* spinner_ = nullptr;
    int spinnerAngle_ = 0;
};

// The same pictures for item delegates, which paint many tiles without a widget each: a picture is
// fetched the first time a tile asks for it through the registered ProductImageCache (the same
// memory cache and fetching as the view), and `changed` tells the
// view to repaint once a picture it asked for has come (or could not be had). Locations, fetching
// rules and sizes are those of CachedProductImage: a catalogue location is loaded from the web or
// not at all, never from this machine's files.
class ProductPictures : public QObject {
    Q_OBJECT
public:
    using View = CachedProductImage::View;
    struct Picture {
        View view = View::placeholder;
        QImage image;  // while view is picture
    };

    // Empty `resolve`: the registered AppSettings' resolveImageUrl; no `pictures`: the registered
    // ProductImageCache.
    explicit ProductPictures(ImageLocationResolver resolve = {},
                             std::shared_ptr<ProductImageCache> pictures = {}, QObject* parent = nullptr);

    // What to show for `location` in a box of `box` logical pixels; starts fetching it.
    Picture picture(const std::optional<QString>& location, QSize box);

    // Paints what picture() gives into `box` (clipped to it): the picture cropped to cover, a small
    // ring while it loads, the broken-picture icon when it could not be had, or `placeholderIcon` (a
    // glyph name of the icon font) in grey, all on `ground`.
    void paint(QPainter& painter, const QRect& box, const std::optional<QString>& location,
               std::string_view placeholderIcon, const QColor& ground);

Q_SIGNALS:
    void changed();

private:
    ImageLocationResolver resolve_;
    std::shared_ptr<ProductImageCache> pictures_;  // none: every picture fails
    QSet<QString> loading_;
    QSet<QString> failed_;
};

}  // namespace kv::ui
