// Sale receipt build speed: the ESC/POS job of a sale in Latin (text lines and rows) and in Arabic
// (every line and row a painted raster), for a sale of 10 items (30 printed lines besides the rules)
// and of 30 items (70 lines), each beside a bare loop that writes the same job by hand: the same
// command bytes appended to one QByteArray with toLatin1() texts, and for Arabic the same lines
// drawn with QPainter::drawText in the same font into a QImage, thresholded into the same dots.
// Both take their labels from the same translation tables.
//
// Warm: Google Benchmark's loop in one process. Cold: the first build in a fresh process (font
// registration, first shaping and glyph caches included), the median of five runs, each in a
// child process started by this program.
//
//   build/bin/receipt_bench            (build in Release or RelWithDebInfo)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/fonts/print_fonts.h"
#include "core/i18n/app_translations.h"
#include "core/util/number_format.h"
#include "features/documents/data/receipt_settings.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "ratio_reporter.h"

namespace {

using kv::Order;
using kv::OrderItem;

// Both lists need at least five entries, because sale() picks names with i % 5. The Latin names
// are read as Latin-1 and the Arabic ones as UTF-8.
const char* const kLatinNames[] = {"Bread", "Cheese", "Olive oil 1 L", "Mint tea", "Couscous 1 kg"};
const char* const kArabicNames[] = {"خبز", "جبن أبيض", "زيت زيتون لتر", "شاي بالنعناع", "كسكس كيلو"};

// Everything in the sale is fixed, the date included, so two builds of it can be compared byte for
// byte. The id must be set, as the bare loops dereference it.
Order sale(int items, bool arabic) {
    Order order{.id = 1042,
                .uuid = QStringLiteral("6f1c2d4e-8a9b-4c3d-9e7f-0a1b2c3d4e5f"),
                .createdAt = QDateTime(QDate(2026, 3, 7), QTime(9, 5)),
                .paymentMethod = QStringLiteral("cash")};
    for (int i = 0; i < items; ++i) {
        // Mixes whole and fractional quantities, so both forms of qty() are printed: items 0 to 5
        // get 1, 0.75, 3, 4, 0.75 and 2.
        const double quantity = i % 3 == 1 ? 0.75 : 1 + i % 4;
        const double price = 4.5 + i * 1.25;
        order.items.push_back(OrderItem{.productId = i + 1,
                                        .productName = arabic ? QString::fromUtf8(kArabicNames[i % 5])
                                                              : QString::fromLatin1(kLatinNames[i % 5]),
                                        .quantity = quantity,
                                        .price = price,
                                        .tax = price * 0.2});
        order.total += quantity * price;
    }
    // The summed total is taken as including 20 % tax: a total of 120 would give a subtotal of 100
    // and a tax of 20. Taking the tax as the difference keeps the two parts adding up to the
    // total.
    order.subtotal = order.total / 1.2;
    order.taxTotal = order.total - order.subtotal;
    return order;
}

kv::ReceiptSettings settings(bool arabic) {
    kv::ReceiptSettings s;
    if (arabic) s.merchantName = QString::fromUtf8("بقالة الأطلس");
    return s;
}

// Settings and document context are made anew on each call, so they count in the built time; the
// bare loops are handed finished settings.
QByteArray build(const Order& order, bool arabic) {
    return kv::buildSaleReceiptEscPos(
        kv::DocumentContext(settings(arabic), arabic ? QStringLiteral("ar") : QStringLiteral("en")), order);
}

// --- The bare loops ------------------------------------------------------------------------------

QString qty(double q) {
    // A whole quantity prints without decimals, any other with exactly three: 3 gives "3" and 0.75
    // gives "0.750".
    return q == static_cast<long long>(q) ? QString::number(static_cast<long long>(q))
                                          : QString::number(q, 'f', 3);
}

// QString::number ignores the locale and groups no digits, so 1234.5 gives "1234.50" on any
// machine.
QString money(double v) {
    return QString::number(v, 'f', 2);
}

// The labels come from the translation tables, as the builders' do.
QString en(std::string_view key) {
    return kv::AppTranslations::tr(key, "en");
}
QString ar(std::string_view key) {
    return kv::AppTranslations::tr(key, "ar");
}

// Writes the Latin job with alignment and bold sent only where they change, since the printer
// keeps them from line to line. main compares the result with the builder's job byte for byte, so
// even a harmless repeated command here would stop the program.
QByteArray bareLatin(const Order& order, const kv::ReceiptSettings& s) {
    QByteArray out;
    out.reserve(4096);
    const QByteArray rule = QByteArray(48, '-');
    auto line = [&out](const char* style, const QString& text) {
        // The length of 4 is needed because the position command ends in two zero bytes, at which
        // a plain C string would stop. The style is appended as a C string, so it can't hold a
        // zero byte itself.
        out.append("\x1B$\0\0", 4).append(style).append("\x1C.").append(text.toLatin1()).append('\n');
    };
    // The value style is a QByteArray, unlike the label style, because the total row passes one
    // that ends in a zero byte.
    auto row = [&out](const char* labelStyle, const QString& label, const QByteArray& valueStyle,
                      const QString& value) {
        const QByteArray v = value.toLatin1();
        // Right-aligns the value by position, at 12 dots a character, ending at dot 570. "4.50"
        // has 4 characters, so x = 570 - 48 = 522, sent low byte first as 0x0A 0x02.
        const int x = 570 - 12 * static_cast<int>(v.size());
        out.append("\x1B$\0\0", 4).append(labelStyle).append("\x1C.").append(label.toLatin1());
        out.append("\x1B$").append(static_cast<char>(x & 0xFF)).append(static_cast<char>(x >> 8));
        out.append(valueStyle).append("\x1C.").append(v).append('\n');
    };
    // The literals are split because a hex escape takes every hex digit after it: "\x1B" followed
    // directly by "a1" or "E" would be read as one longer number. The bytes centre the text and
    // turn bold on.
    line(
        "\x1B"
        "a1\x1B"
        "E\x01",
        s.merchantName);
    // Turns bold off for the address. The command's argument is a zero byte, which line() can't
    // carry in its style, so the line is written out by hand.
    out.append(
           "\x1B$\0\0\x1B"
           "E",
           6)
        .append('\0')
        .append("\x1C.")
        .append(s.merchantAddress.toLatin1())
        .append('\n');
    line("", s.merchantPhone);
    // Back to left alignment for the rule and the lines after it. The 9 is the exact byte count of
    // the literal, zeros included.
    out.append(
           "\x1B$\0\0\x1B"
           "a0\x1C.",
           9)
        .append(rule)
        .append('\n');
    line("", en("doc_order") + QStringLiteral(": #") + QString::number(*order.id));
    line("", en("doc_date") + QStringLiteral(": ") +
                 order.createdAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    line("", QString::fromLatin1(rule));
    // Tells whether the previous row left the alignment at right. The first name follows a
    // left-aligned rule and needs no command; each later name follows an amount and must switch
    // back to left.
    bool right = false;
    for (const auto& item : order.items) {
        line(right ? "\x1B"
                     "a0"
                   : "",
             item.productName);
        // The label needs no style because the name above is already at left. Item 1 prints "0.750
        // x 5.75" at left and "4.31" at right.
        row("", qty(item.quantity) + QStringLiteral(" x ") + money(item.price),
            "\x1B"
            "a2",
            money(item.quantity * item.price));
        right = true;
    }
    line(
        "\x1B"
        "a0",
        QString::fromLatin1(rule));
    row("", en("doc_subtotal"),
        "\x1B"
        "a2",
        money(order.subtotal));
    row("\x1B"
        "a0",
        en("doc_tax"),
        "\x1B"
        "a2",
        money(order.taxTotal));
    // Bold covers the label only: the value style sets right alignment and then turns bold off.
    // Its length of 6 keeps the closing zero byte.
    row("\x1B"
        "a0\x1B"
        "E\x01",
        en("doc_total"),
        QByteArray("\x1B"
                   "a2\x1B"
                   "E\0",
                   6),
        money(order.total));
    line(
        "\x1B"
        "a0",
        QString::fromLatin1(rule));
    // CASH is written out to match the payment method that sale() sets; changing one alone makes
    // the check in main fail.
    line("", en("doc_payment") + QStringLiteral(": CASH"));
    line(
        "\x1B"
        "a1",
        en("doc_thank_you"));
    // Feeds two lines, then five line feeds, then a full cut. There is no zero byte here, so no
    // length is needed.
    out.append(
        "\x1B"
        "d\x02\n\n\n\n\n\x1DV0");
    return out;
}

// One painted line the plain way: drawText into a white 576 x 36 picture, then the dots.
void bareRaster(QByteArray& out, const QString& left, const QString& right, int flagsForRight, bool bold) {
    // Centred before an image: after a rule the alignment is left and must be sent again.
    const bool afterRule = out.endsWith("-\n");
    // One picture is kept for all calls, which saves an allocation per line; it must be filled
    // with white each time or the previous text would show through.
    static QImage image(576, 36, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the dots are read from the picture below.
        QPainter p(&image);
        p.setFont(kv::fonts::printFont(24, bold));
        p.setPen(Qt::black);
        // The left text has half the width and the right text the full 568 dots, which leaves 4
        // dots free at each edge of the 576.
        if (!left.isEmpty()) p.drawText(QRect(4, 0, 288, 36), Qt::AlignLeft | Qt::AlignVCenter, left);
        p.drawText(QRect(4, 0, 568, 36), flagsForRight | Qt::AlignVCenter, right);
    }
    if (out.isEmpty() || afterRule)
        out.append(
            "\x1B"
            "a1");
    // The raster header gives the width in bytes and the height in dots, each low byte first: 576
    // / 8 = 72 bytes by 36 rows. With the 10 header bytes, one painted line takes 10 + 72 * 36 =
    // 2602 bytes.
    out.append("\x1C.\x1Dv0", 5).append('\0').append(static_cast<char>(72)).append('\0');
    out.append(static_cast<char>(36)).append('\0');
    for (int y = 0; y < 36; ++y) {
        const auto* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int b = 0; b < 72; ++b) {
            unsigned char byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const QRgb c = px[b * 8 + bit];
                // A pixel becomes a black dot when its brightness is below 128, so the grey edges
                // of smoothed glyphs fall to one side: grey 100 prints, grey 200 doesn't. The
                // leftmost pixel of each eight goes into the highest bit.
                if (static_cast<int>(0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c)) < 128)
                    byte |= 0x80 >> bit;
            }
            out.append(static_cast<char>(byte));
        }
    }
}

// Paints each text line as a raster and sends only the rules as characters. An item takes two
// rasters, so 10 items give 30 and 30 items give 70.
QByteArray bareArabic(const Order& order, const kv::ReceiptSettings& s) {
    QByteArray out;
    // Room for 80 rasters with some to spare. The 70 of the larger sale take about 182,000 bytes
    // of these 216,000, so the buffer never regrows while timed.
    out.reserve(2700 * 80);
    // AlignAbsolute pins the text to the physical right edge; AlignRight alone is mirrored under a
    // right-to-left layout.
    const int right = Qt::AlignRight | Qt::AlignAbsolute;
    // bareRaster knows a rule by its closing dash and line feed and then sends the centring
    // command again, so this ending must stay as it is.
    const QByteArray rule = QByteArray(
                                "\x1B$\0\0\x1B"
                                "a0\x1C.",
                                9) +
                            QByteArray(48, '-') + '\n';
    bareRaster(out, {}, s.merchantName, Qt::AlignHCenter, true);
    bareRaster(out, {}, s.merchantAddress, Qt::AlignHCenter, false);
    bareRaster(out, {}, s.merchantPhone, Qt::AlignHCenter, false);
    out.append(rule);
    bareRaster(out, {}, ar("doc_order") + QStringLiteral(": #") + QString::number(*order.id), right, false);
    bareRaster(
        out, {},
        ar("doc_date") + QStringLiteral(": ") + order.createdAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        right, false);
    out.append(rule);
    for (const auto& item : order.items) {
        bareRaster(out, {}, item.productName, right, false);
        // Mirrored against the Latin row: the amount stands at left, quantity and price at right.
        bareRaster(out, money(item.quantity * item.price),
                   qty(item.quantity) + QStringLiteral(" x ") + money(item.price), right, false);
    }
    out.append(rule);
    bareRaster(out, money(order.subtotal), ar("doc_subtotal"), right, false);
    bareRaster(out, money(order.taxTotal), ar("doc_tax"), right, false);
    // Here bold applies to the whole picture, so the amount is bold along with its label.
    bareRaster(out, money(order.total), ar("doc_total"), right, true);
    out.append(rule);
    bareRaster(out, {}, ar("doc_payment") + QStringLiteral(": CASH"), right, false);
    bareRaster(out, {}, ar("doc_thank_you"), Qt::AlignHCenter, false);
    out.append(
        "\x1B"
        "d\x02\n\n\n\n\n\x1DV0");
    return out;
}

// --- Warm ----------------------------------------------------------------------------------------

void latinBuilt(benchmark::State& state, int items) {
    // The sale is made outside the loop, so only building the job is timed.
    const Order order = sale(items, false);
    for (auto _ : state) benchmark::DoNotOptimize(build(order, false));
}
void latinBare(benchmark::State& state, int items) {
    const Order order = sale(items, false);
    const auto s = settings(false);
    for (auto _ : state) benchmark::DoNotOptimize(bareLatin(order, s));
}
void arabicBuilt(benchmark::State& state, int items) {
    const Order order = sale(items, true);
    for (auto _ : state) benchmark::DoNotOptimize(build(order, true));
}
void arabicBare(benchmark::State& state, int items) {
    const Order order = sale(items, true);
    const auto s = settings(true);
    for (auto _ : state) benchmark::DoNotOptimize(bareArabic(order, s));
}

// Registered by name, one per size, so the reporter keeps each time apart.
void registerBenchmarks() {
    // The names must match those main looks up, with "_Bare" for the counterpart. The unit matters
    // too: the reporter keeps times in the benchmark's own unit, and main prints them as
    // microseconds.
    for (const int items : {10, 30}) {
        const std::string n = std::to_string(items);
        benchmark::RegisterBenchmark(("BM_Latin_" + n).c_str(), latinBuilt, items)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Latin_" + n + "_Bare").c_str(), latinBare, items)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Arabic_" + n).c_str(), arabicBuilt, items)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Arabic_" + n + "_Bare").c_str(), arabicBare, items)
            ->Unit(benchmark::kMicrosecond);
    }
}

// --- Cold ----------------------------------------------------------------------------------------

// In a child process: one build of the asked kind, its time in microseconds on standard output.
int runCold(const std::string& kind) {
    // Arabic is tested as a prefix and bare anywhere in the text, so "arabic_bare" sets both flags
    // and "latin" sets neither.
    const bool arabic = kind.rfind("arabic", 0) == 0;
    const bool bare = kind.find("bare") != std::string::npos;
    const Order order = sale(10, arabic);
    const auto s = settings(arabic);
    // The sale and the settings are ready before the clock starts, so the time covers the first
    // build alone.
    QElapsedTimer timer;
    timer.start();
    const QByteArray job =
        bare ? (arabic ? bareArabic(order, s) : bareLatin(order, s)) : build(order, arabic);
    const double us = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
    // The time must stay the first field, ended by a space, because medianCold reads only that
    // far.
    std::printf("%.1f %lld\n", us, static_cast<long long>(job.size()));
    return 0;
}

// Runs the children one after another, so they don't compete with each other. A child that can't
// be started or takes over a minute makes the whole result -1.
double medianCold(const QString& program, const char* kind) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        child.start(program, {QStringLiteral("--cold"), QString::fromLatin1(kind)});
        if (!child.waitForFinished(60000)) return -1;
        // From an output such as "812.4 6120" this keeps 812.4 and drops the job size.
        times.push_back(QString::fromLatin1(child.readAllStandardOutput()).section(u' ', 0, 0).toDouble());
    }
    std::sort(times.begin(), times.end());
    // With five sorted times this is index 2, the middle one, so a single slow start doesn't move
    // the result.
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is made, so this must come first. A value
    // the user has set is kept, and the children inherit it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Must stay ahead of the checks below: they build jobs themselves, and the child's build would
    // no longer be the first in its process.
    if (argc == 3 && std::strcmp(argv[1], "--cold") == 0) return runCold(argv[2]);

    // The jobs the bare loops write are the builders' jobs byte for byte in Latin, and the same
    // number of lines and dots in Arabic: check before timing them.
    const Order latin = sale(10, false);
    if (bareLatin(latin, settings(false)) != build(latin, false)) {
        std::fprintf(stderr, "the bare Latin job differs from the built one\n");
        return 1;
    }
    const Order arabic = sale(10, true);
    // Only the sizes are compared, so this catches a missing or extra line but not a difference in
    // the dots. These builds also load fonts and glyphs before the warm loops start.
    if (bareArabic(arabic, settings(true)).size() != build(arabic, true).size()) {
        std::fprintf(stderr, "the bare Arabic job has another size than the built one: %lld, %lld\n",
                     static_cast<long long>(bareArabic(arabic, settings(true)).size()),
                     static_cast<long long>(build(arabic, true).size()));
        return 1;
    }

    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    kv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nwarm (one process, after the first build)\n");
    const std::pair<const char*, const char*> rows[] = {
        {"BM_Latin_10", "Latin receipt, 30 lines (target < 1 ms)"},
        {"BM_Latin_30", "Latin receipt, 70 lines"},
        {"BM_Arabic_10", "Arabic receipt, 30 rasters (target < 50 ms)"},
        {"BM_Arabic_30", "Arabic receipt, 70 rasters"},
    };
    for (const auto& [name, label] : rows) {
        const std::string bareName = std::string(name) + "_Bare";
        const auto built = reporter.times.find(name);
        const auto bare = reporter.times.find(bareName);
        // A benchmark left out by a command-line filter, or one that failed, has no time here, and
        // its row is skipped.
        if (built == reporter.times.end() || bare == reporter.times.end() || bare->second <= 0) continue;
        std::printf("%-46s %9.1f us, bare %9.1f us, ratio %.2f\n", label, built->second, bare->second,
                    built->second / bare->second);
    }

    std::printf("\ncold (first build in a fresh process, median of 5)\n");
    const QString self = QCoreApplication::applicationFilePath();
    const std::pair<const char*, const char*> cold[] = {
        {"latin", "Latin receipt, 30 lines (target < 1 ms)"},
        {"arabic", "Arabic receipt, 30 rasters (target < 50 ms)"}};
    for (const auto& [kind, label] : cold) {
        const double built = medianCold(self, kind);
        // Appending "_bare" gives the kind that runCold recognises, such as "latin_bare".
        const double bare = medianCold(self, (std::string(kind) + "_bare").c_str());
        // The ratio prints as 0 when there is no usable bare time, which includes the -1 of a
        // failed run.
        std::printf("%-46s %9.1f us, bare %9.1f us, ratio %.2f\n", label, built, bare,
                    bare > 0 ? built / bare : 0);
    }
    return 0;
}
