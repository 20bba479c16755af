#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/images/product_image_cache.h"
#include "core/network/http_client.h"
#include "core/network/request_interceptor.h"
#include "core/ui/cached_product_image.h"
#include "fake_back_office.h"
#include "test_env.h"

using kv::ui::CachedProductImage;
using View = CachedProductImage::View;
using namespace kv::fake;

namespace {

// A wide picture of three upright bands: red, green, blue.
QImage bands(int width = 300, int height = 60) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 3, height, Qt::red);
    p.fillRect(width / 3, 0, width / 3, height, Qt::green);
    p.fillRect(2 * width / 3, 0, width - 2 * width / 3, height, Qt::blue);
    return image;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage shownImage(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

bool near(QRgb a, QColor b) {
    return qAbs(qRed(a) - b.red()) < 40 && qAbs(qGreen(a) - b.green()) < 40 && qAbs(qBlue(a) - b.blue()) < 40;
}

// What the terminal's request decorator does: every request through the client it sits on would
// carry the credentials.
class Credentials : public kv::RequestInterceptor {
public:
    void onRequest(kv::RequestOptions& options) override {
        options.setHeader("Authorization", "Bearer secret-token");
        options.setHeader("X-Tenant-ID", "7");
    }
};

class CachedProductImageTest : public ::testing::Test {
protected:
    kv::test::TempHome home;
    FakeBackOffice server;
    std::unique_ptr<kv::AppSettings> settings;
    std::shared_ptr<kv::HttpClient> client;
    std::shared_ptr<kv::ProductImageCache> pictures;
    int pictureRequests = 0;

    void SetUp() override {
        kv::sl().reset();
        ASSERT_NE(server.start(), 0);
        // The one shared client, with the decorator on it: pictures go through it all the same.
        client = std::make_shared<kv::HttpClient>(kv::HttpClientOptions{
            server.baseUrl(), kv::test::kPatientTimeoutMs, kv::test::kPatientTimeoutMs});
        client->addInterceptor(std::make_shared<Credentials>());
        pictures = std::make_shared<kv::ProductImageCache>(client);
        server.route(
            "GET", "/storage/products/<arg>", [this](const RecordedRequest&, const FakeBackOffice::Args& a) {
                ++pictureRequests;
                if (a.value(0) == "bands.png")
                    return FakeReply{.body = png(bands()), .contentType = "image/png"};
                if (a.value(0) == "slow.png") {
                    return FakeReply{.body = png(bands()), .contentType = "image/png", .delayMs = 300};
                }
                if (a.value(0) == "garbage.png")
                    return FakeReply{.body = "not a picture", .contentType = "image/png"};
                return FakeReply::error(404, "Not found");
            });
        settings = std::make_unique<kv::AppSettings>(nullptr, nullptr, server.baseUrl());
    }

    void TearDown() override { kv::sl().reset(); }

    CachedProductImage::Options options(std::optional<QString> location, std::optional<qreal> side = 36) {
        return {.imageUrl = std::move(location),
                .width = side,
                .height = side,
                .placeholderColor = QColor(0xF5, 0xF5, 0xF5),
                .placeholderIcon = shoppingBag(),
                .resolve = [this](const std::optional<QString>& l) { return settings->resolveImageUrl(l); },
                .pictures = pictures};
    }

    static QIcon shoppingBag() {
        QPixmap pixmap(24, 24);
        pixmap.fill(Qt::black);
        return QIcon(pixmap);
    }

    static void waitForLoad(CachedProductImage& view) {
        kv::test::spinUntil([&] { return view.view() != View::loading; }, 5000);
    }

    QString file(const QString& name, const QImage& image) {
        const QString path = QDir(home.path()).filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
};

TEST_F(CachedProductImageTest, NoPictureShowsTheCallersIconInGrey) {
    for (const auto& location : {std::optional<QString>(), std::optional<QString>(QString())}) {
        CachedProductImage view(options(location));
        EXPECT_EQ(view.view(), View::placeholder);
        EXPECT_EQ(view.size(), QSize(36, 36));
        const QImage shown = shownImage(view);
        EXPECT_EQ(shown.pixel(1, 1), QColor(0xF5, 0xF5, 0xF5).rgba()) << "the ground";
        EXPECT_EQ(shown.pixel(18, 18), CachedProductImage::kIconGrey) << "the icon, in grey";
    }
}

// A stored relative location is loaded from the server's storage folder, without the API token or
// the tenant, and decoded at the box's size: a wide picture is squeezed into the square.
TEST_F(CachedProductImageTest, AServerPictureLoadsWithoutCredentialsAtTheBoxSize) {
    CachedProductImage view(options(QString("products/bands.png")));
    EXPECT_EQ(view.view(), View::loading);
    waitForLoad(view);
    ASSERT_EQ(view.view(), View::picture);
    EXPECT_EQ(view.picture().size(), QSize(36, 36));
    EXPECT_TRUE(near(view.picture().pixel(2, 18), Qt::red));
    EXPECT_TRUE(near(view.picture().pixel(18, 18), Qt::green));
    EXPECT_TRUE(near(view.picture().pixel(33, 18), Qt::blue));

    const auto sent = server.requestsTo("GET", "/storage/products/bands.png");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].hasHeader("Authorization"));
    EXPECT_FALSE(sent[0].hasHeader("X-Tenant-ID"));

    // Kept in memory: another view of the same picture and size shows it at once.
    CachedProductImage again(options(QString("products/bands.png")));
    EXPECT_EQ(again.view(), View::picture);
    EXPECT_EQ(pictureRequests, 1);
    // Another size is decoded anew.
    CachedProductImage bigger(options(QString("products/bands.png"), 42));
    waitForLoad(bigger);
    EXPECT_EQ(bigger.picture().size(), QSize(42, 42));
    EXPECT_EQ(pictureRequests, 2);
}

TEST_F(CachedProductImageTest, ViewsAskingAtOnceShareOneRequest) {
    CachedProductImage first(options(QString("products/slow.png")));
    CachedProductImage second(options(QString("products/slow.png")));
    waitForLoad(first);
    waitForLoad(second);
    EXPECT_EQ(first.view(), View::picture);
    EXPECT_EQ(second.view(), View::picture);
    EXPECT_EQ(pictureRequests, 1);
}

TEST_F(CachedProductImageTest, APictureThatCannotBeLoadedShowsTheErrorView) {
    for (const QString& location : {QString("products/missing.png"), QString("products/garbage.png"),
                                    // Plain http away from this machine is never fetched.
                                    QString("http://pictures.example/a.png")}) {
        SCOPED_TRACE(location.toStdString());
        CachedProductImage view(options(location));
        waitForLoad(view);
        EXPECT_EQ(view.view(), View::error);
    }
    EXPECT_EQ(pictureRequests, 2);
}

// A picture the user picked on this terminal, shown from its file.
TEST_F(CachedProductImageTest, APickedFileIsCroppedToTheBoxAndFollowsTheFileAtEachRebuild) {
    const QString path = QDir(home.path()).filePath("bands.png");
    auto picked = options(QString("products/bands.png"));
    picked.localFile = QUrl::fromLocalFile(path).toString();
    CachedProductImage view(picked);
    EXPECT_EQ(view.view(), View::placeholder) << "no file yet";

    file("bands.png", bands());
    view.rebuild();
    ASSERT_EQ(view.view(), View::picture);
    // Covering the square keeps the proportions: only the middle band is left.
    const QImage shown = shownImage(view);
    EXPECT_TRUE(near(shown.pixel(2, 18), Qt::green));
    EXPECT_TRUE(near(shown.pixel(33, 18), Qt::green));

    QFile::remove(path);
    view.rebuild();
    EXPECT_EQ(view.view(), View::placeholder);

    // A plain absolute path works the same way; a file that is no picture leaves the box empty.
    QFile junk(QDir(home.path()).filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("junk");
    junk.close();
    auto brokenPick = options(std::nullopt);
    brokenPick.localFile = junk.fileName();
    CachedProductImage broken(brokenPick);
    EXPECT_EQ(broken.view(), View::blank);
    EXPECT_EQ(pictureRequests, 0);  // a picked file is never fetched from the server
}

// Catalogue data comes from the server: a location in it that names a file here is never read,
// even when the file exists and a resolver hands the location back as it is.
TEST_F(CachedProductImageTest, ACatalogueLocationNamingALocalFileIsNeverRead) {
    const QString path = file("secret.png", bands());
    for (const QString& location :
         {path, QUrl::fromLocalFile(path).toString(), "FILE://" + path, "file:" + path}) {
        SCOPED_TRACE(location.toStdString());
        CachedProductImage resolved(options(location));
        EXPECT_EQ(resolved.view(), View::placeholder);

        auto asGiven = options(location);
        asGiven.resolve = [](const std::optional<QString>& l) { return l; };
        CachedProductImage unresolved(asGiven);
        EXPECT_EQ(unresolved.view(), View::placeholder);
        EXPECT_TRUE(unresolved.picture().isNull());
    }
    EXPECT_EQ(pictureRequests, 0);
}

TEST_F(CachedProductImageTest, ARebuildWhileLoadingForgetsTheOlderLoad) {
    auto opts = options(QString("products/slow.png"));
    QString location = "products/slow.png";
    opts.resolve = [this, &location](const std::optional<QString>&) {
        return settings->resolveImageUrl(location);
    };
    CachedProductImage view(opts);
    EXPECT_EQ(view.view(), View::loading);
    location.clear();
    view.rebuild();
    EXPECT_EQ(view.view(), View::placeholder);
    kv::test::spin(500);
    EXPECT_EQ(view.view(), View::placeholder) << "the slow picture arrived for a location no longer shown";
}

// The pictures of an item delegate follow the same rules without a widget: fetched once, without
// credentials, shared with the views; never read from a file; a failure is remembered.
TEST_F(CachedProductImageTest, DelegatePicturesLoadLikeTheView) {
    kv::ui::ProductPictures pictures(
        [this](const std::optional<QString>& l) { return settings->resolveImageUrl(l); }, this->pictures);
    int changes = 0;
    QObject::connect(&pictures, &kv::ui::ProductPictures::changed, [&] { ++changes; });
    const QSize box(36, 36);
    EXPECT_EQ(pictures.picture(QString("products/bands.png"), box).view, View::loading);
    EXPECT_EQ(pictures.picture(QString("products/bands.png"), box).view, View::loading) << "one request";
    ASSERT_TRUE(kv::test::spinUntil([&] { return changes > 0; }, 5000));
    const auto shown = pictures.picture(QString("products/bands.png"), box);
    ASSERT_EQ(shown.view, View::picture);
    EXPECT_EQ(shown.image.size(), box);
    EXPECT_EQ(pictureRequests, 1);
    EXPECT_FALSE(server.requestsTo("GET", "/storage/products/bands.png")[0].hasHeader("Authorization"));
    CachedProductImage view(options(QString("products/bands.png")));
    EXPECT_EQ(view.view(), View::picture) << "the same memory cache";

    pictures.picture(QString("products/missing.png"), box);
    ASSERT_TRUE(kv::test::spinUntil([&] { return changes > 1; }, 5000));
    EXPECT_EQ(pictures.picture(QString("products/missing.png"), box).view, View::error);
    EXPECT_EQ(pictureRequests, 2) << "a failure is not fetched again at every paint";

    const QString path = file("local.png", bands());
    EXPECT_EQ(pictures.picture(path, box).view, View::placeholder);
    EXPECT_EQ(pictures.picture(std::nullopt, box).view, View::placeholder);
}

}  // namespace

namespace {

// A view or the cache itself may go away while a picture is on its way: the late answer is dropped.
TEST_F(CachedProductImageTest, AViewOrTheCacheGoingAwayWhileAPictureLoadsIsHarmless) {
    auto gone = std::make_unique<CachedProductImage>(options(QString("products/slow.png")));
    CachedProductImage staying(options(QString("products/slow.png")));
    EXPECT_EQ(gone->view(), View::loading);
    gone.reset();
    waitForLoad(staying);
    EXPECT_EQ(staying.view(), View::picture) << "the view still waiting gets the picture";
    EXPECT_EQ(pictureRequests, 1);

    // The cache itself goes (as the locator's does when the application ends) with a request out.
    auto cache = std::make_unique<kv::ProductImageCache>(client);
    QObject context;
    int answers = 0;
    cache->load(server.baseUrl() + "storage/products/slow.png", QSize(20, 20), &context,
                [&](std::optional<QImage>) { ++answers; });
    cache.reset();
    kv::test::spin(600);
    EXPECT_EQ(answers, 0) << "nobody is left to answer";
    EXPECT_EQ(pictureRequests, 2) << "the request itself went out and ended";
}

TEST_F(CachedProductImageTest, WithoutAPictureCacheARemotePictureShowsTheErrorView) {
    auto opts = options(QString("products/bands.png"));
    opts.pictures = nullptr;
    CachedProductImage view(opts);
    EXPECT_EQ(view.view(), View::error);
    EXPECT_EQ(pictureRequests, 0);
}

// Without the application's settings (no server address to resolve against) only a web address
// loads: a relative location or one naming a file here shows the placeholder. The picture cache
// comes from the locator.
TEST_F(CachedProductImageTest, WithoutAServerAddressOnlyAWebAddressLoads) {
    kv::sl().registerSingleton<kv::ProductImageCache>(pictures);
    const QString path = file("bands.png", bands());
    for (const QString& location :
         {QString("products/bands.png"), path, QUrl::fromLocalFile(path).toString()}) {
        SCOPED_TRACE(location.toStdString());
        CachedProductImage view({.imageUrl = location, .width = 36, .height = 36});
        EXPECT_EQ(view.view(), View::placeholder);
    }
    EXPECT_EQ(pictureRequests, 0);

    CachedProductImage web(
        {.imageUrl = server.baseUrl() + "storage/products/bands.png", .width = 36, .height = 36});
    waitForLoad(web);
    EXPECT_EQ(web.view(), View::picture);
    EXPECT_EQ(pictureRequests, 1);
}

}  // namespace
