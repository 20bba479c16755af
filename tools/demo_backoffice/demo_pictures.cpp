/*
 * Draws a PNG picture for the demo products that have an emoji and hangs it on the shop's data.
 * The emoji is looked up by product id and the background by category id; both go to the painter,
 * whose bytes land in the shop's files while the product's record gets the same path. Drawing text
 * with QFont needs a QGuiApplication to exist first.
 */
#include "demo_pictures.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <map>

namespace kv::fake {

namespace {

// The grounds of the eight demo categories, light to dark.
const std::map<int, std::pair<QRgb, QRgb>> kGrounds = {
    {1, {0xFFE8F5E9, 0xFFA5D6A7}}, {2, {0xFFFFF8E1, 0xFFFFCC80}}, {3, {0xFFE3F2FD, 0xFF90CAF9}},
    {4, {0xFFFFF3E0, 0xFFFFB74D}}, {5, {0xFFE0F7FA, 0xFF80DEEA}}, {6, {0xFFFBE9E7, 0xFFFFAB91}},
    {7, {0xFFEDE7F6, 0xFFB39DDB}}, {8, {0xFFFCE4EC, 0xFFF48FB1}},
};

// The emoji each demo product is pictured with (products left out keep no picture).
const std::map<int, const char*> kEmoji = {
    {101, "🍅"},    {102, "🥔"}, {103, "🧅"},    {104, "🥕"}, {105, "🥒"}, {106, "🍊"},
    {107, "🍌"},    {108, "🍎"},    {109, "🌿"},       {110, "🌴"},    {201, "🫒"}, {202, "🫒"},
    {203, "🫒"}, {204, "🌰"},    {205, "🌶️"}, {206, "🧂"}, {207, "🌸"},    {208, "🍋"},
    {301, "🥛"}, {302, "🥛"}, {303, "🍦"},       {304, "🧈"}, {305, "🧀"}, {306, "🧀"},
    {307, "🥚"}, {308, "🧀"}, {401, "🫓"},    {402, "🥖"}, {403, "🫓"}, {404, "🍘"},
    {405, "🥐"}, {406, "🍪"},    {501, "💧"},       {502, "🥤"}, {503, "🧃"}, {504, "🍵"},
    {505, "☕"},    {506, "🫧"}, {507, "🍋"},       {601, "🫒"}, {602, "🌻"},    {603, "🍚"},
    {604, "🍚"},    {605, "🧊"}, {606, "🌾"},       {607, "🫘"}, {608, "🫘"}, {609, "🥫"},
    {610, "🐟"},    {611, "🍯"},    {612, "🥜"},    {701, "🧴"}, {702, "🧺"}, {703, "🧪"},
    {704, "🍵"},    {705, "🫖"}, {706, "🧻"},    {801, "🥿"}, {802, "👕"},    {803, "🧥"},
};

// Layers are painted back to front: a diagonal gradient, a white glow, then the emoji, encoded as
// PNG in memory.
QByteArray picture(const char* emoji, QRgb light, QRgb dark) {
    // A new QImage holds uninitialised pixels; the opaque gradient below covers them all, so no
    // clearing is needed.
    QImage image(360, 270, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, image.width(), image.height());
    ground.setColorAt(0, QColor::fromRgba(light));
    ground.setColorAt(1, QColor::fromRgba(dark));
    p.fillRect(image.rect(), ground);
    // The radius of 130 stays under half the height (135), so the glow fades out before reaching
    // an edge.
    QRadialGradient glow(image.rect().center(), 130);
    glow.setColorAt(0, QColor(255, 255, 255, 170));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(140);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8(emoji));
    // Painting ends before the image is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

void addDemoPictures(DemoShop& shop) {
    for (Json& product : shop.collection("products")) {
        const int id = product.value("id", 0);
        const auto emoji = kEmoji.find(id);
        if (emoji == kEmoji.end()) continue;
        const auto ground = kGrounds.find(product.value("category_id", 0));
        // A missing category reads as 0, which has no entry, and gets the grey pair.
        const auto [light, dark] =
            ground == kGrounds.end() ? std::pair<QRgb, QRgb>{0xFFF5F5F5, 0xFFE0E0E0} : ground->second;
        // Product 101 gives products/101.png, used both as file key and as the record's image, so
        // the two must match.
        const std::string location = "products/" + std::to_string(id) + ".png";
        shop.files[location] = {picture(emoji->second, light, dark), "image/png"};
        product["image"] = location;
    }
}

}  // namespace kv::fake
