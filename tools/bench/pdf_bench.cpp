// PDF build speed: a 3-page A4 invoice (70 item lines, notes and terms) in English and in Arabic,
// built by buildInvoicePdf, each beside a bare program that draws the same pages by hand: the same
// fonts, texts, boxes and lines with QPainter::drawText into one QPdfWriter, fixed row heights, the
// page breaks counted in advance, and the same finishing update of the file (exact page size and
// author). The file update is also timed alone.
//
// Warm: Google Benchmark's loop in one process. Cold: the first build in a fresh process (font
// registration and the first shaping included), the median of five runs, each in a child process
// started by this program.
//
//   build/bin/pdf_bench            (build in Release or RelWithDebInfo)

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "features/documents/domain/pdf/document_pdfs.h"
#include "features/documents/domain/pdf/pdf_file_update.h"
#include "features/documents/domain/pdf/pdf_fonts.h"
#include "features/documents/domain/pdf/pdf_palette.h"
#include "features/documents/domain/text/text_layout.h"
#include "ratio_reporter.h"

namespace {

using kv::ExactAmount;
using kv::Invoice;
using kv::InvoiceItem;
using kv::Money;
namespace palette = kv::pdf::palette;

// Changing this count changes the page breaks, and main stops before any timing unless both
// programs still make exactly 3 pages.
constexpr int kItems = 70;  // three A4 pages
const QString kMerchant = QStringLiteral("Atlas Grocery");
const QString kAddress = QStringLiteral("12 Rue de Fès, Rabat");
const QString kPhone = QStringLiteral("+212 5 37 00 00 00");
// A fixed time keeps the output the same from run to run. build hands it to the document context,
// and bare prints it in the footer as 02/04/2026 10:30.
const QDateTime kNow(QDate(2026, 4, 2), QTime(10, 30));

// invoice picks names with i % 5, so both lists need five entries. These are read with fromLatin1,
// so they must stay plain ASCII; a UTF-8 accent here would come out as two characters. The Arabic
// list goes through fromUtf8 instead.
const char* const kLatinNames[] = {"Olive oil 1L", "Mint tea 250 g", "Couscous fine 1 kg", "Argan oil",
                                   "Dates"};
const char* const kArabicNames[] = {"زيت الزيتون لتر", "شاي بالنعناع", "كسكس رقيق كيلو", "زيت الأركان",
                                    "تمر"};

// Both languages get the same quantities, prices and dates; only the customer and product names
// differ. customerName, notes and terms must stay set, because bare dereferences them without a
// check.
Invoice invoice(bool arabic) {
    Invoice inv{.id = 42,
                .invoiceNumber = QStringLiteral("INV-2026-0042"),
                .customerName = arabic ? QString::fromUtf8("محمد العلوي") : QStringLiteral("Atlas Traders"),
                .invoiceDate = QDateTime(QDate(2026, 3, 1), QTime()),
                .dueDate = QDateTime(QDate(2026, 3, 31), QTime()),
                .status = QStringLiteral("unpaid"),
                .notes = QStringLiteral("Delivered to the back door"),
                .terms = QStringLiteral("Payment within 30 days")};
    for (int i = 0; i < kItems; ++i) {
        // Prices climb from 4.50 to 90.75 at i = 69, while quantities cycle through 1, 2 and 3.
        // The second item, for example, is 2 × 5.75 = 11.50.
        const double price = 4.5 + i * 1.25;
        inv.items.push_back(InvoiceItem{.id = i + 1,
                                        .productId = i + 1,
                                        .productName = arabic ? QString::fromUtf8(kArabicNames[i % 5])
                                                              : QString::fromLatin1(kLatinNames[i % 5]),
                                        .quantity = 1.0 + i % 3,
                                        .unitPrice = ExactAmount::of(price),
                                        .discountType = QStringLiteral("amount"),
                                        .taxRate = 20});
        // Each line becomes Money before it is added, so the subtotal is a sum of Money amounts
        // and not one conversion of a floating-point total.
        inv.subtotal += Money::fromDouble(inv.items.back().quantity * price);
    }
    // Tax is taken once on the whole subtotal rather than summed by line. No payment is set here,
    // so the balance due is the full total.
    inv.taxAmount = inv.subtotal.percent(20);
    inv.total = inv.subtotal + inv.taxAmount;
    inv.balanceDue = inv.total;
    return inv;
}

// The settings and the context are made inside the call, so their small cost is part of every
// timed build.
QByteArray build(const Invoice& inv, bool arabic) {
    kv::ReceiptSettings settings;
    settings.merchantName = kMerchant;
    settings.merchantAddress = kAddress;
    settings.merchantPhone = kPhone;
    return kv::buildInvoicePdf(
        kv::DocumentContext(settings, arabic ? QStringLiteral("ar") : QStringLiteral("en"), kNow), inv);
}

// The page count of the page tree.
int pageCount(const QByteArray& pdf) {
    // Reads up to 8 bytes after the 7-byte key and cuts at the newline: "/Count 3" followed by a
    // newline gives 3. A missing key, or text that is not a number, gives 0, which main's page
    // check then rejects.
    const qsizetype at = pdf.lastIndexOf("/Count ");
    return at < 0 ? 0 : pdf.mid(at + 7, 8).split('\n').front().trimmed().toInt();
}

// --- The bare program ----------------------------------------------------------------------------

class Bare {
public:
    // The painter starts on the writer here and ends when this object is destroyed, so the object
    // must go before its writer. The family list is fetched once and reused by each font call.
    Bare(QPdfWriter& writer, bool rtl)
        : painter_(&writer), rtl_(rtl), families_(kv::pdf::pdfFontFamilies()) {}
    QPainter& painter() { return painter_; }

    // A new QFont is made for each text drawn. With the writer at 72 dpi a point size equals the
    // same number of drawing units, and hinting is turned off so that glyphs are not fitted to a
    // pixel grid.
    QFont font(double size, bool bold) const {
        QFont f;
        f.setFamilies(families_);
        f.setPointSizeF(size);
        f.setBold(bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }
    // A rectangle given from the leading edge of the content box.
    QRectF place(double x, double y, double w, double h) const {
        // Mirrors the whole rectangle for right-to-left. With x = 0 and w = 300 it spans 28 to 328
        // left-to-right, and 267.28 to 567.28 right-to-left, so the same margin stays on the
        // leading side.
        return {rtl_ ? kLeft + kWidth - x - w : kLeft + x, y, w, h};
    }
    // Swaps left and right for right-to-left and leaves centred text alone. Each case returns at
    // once; otherwise a left flag just turned right would be turned back by the next test.
    int align(int flags) const {
        if (!rtl_) return flags;
        if (flags & Qt::AlignLeft) return (flags & ~Qt::AlignLeft) | Qt::AlignRight;
        if (flags & Qt::AlignRight) return (flags & ~Qt::AlignRight) | Qt::AlignLeft;
        return flags;
    }
    void text(double x, double y, double w, double h, const QString& s, double size, bool bold,
              const QColor& c, int flags = Qt::AlignLeft | Qt::AlignVCenter) {
        painter_.setFont(font(size, bold));
        painter_.setPen(c);
        painter_.drawText(place(x, y, w, h), align(flags) | Qt::TextWordWrap, s);
    }
    void box(double x, double y, double w, double h, double r, const QColor& fill,
             const QColor& border = {}) {
        // An invalid QColor stands for "none", so a default border draws no outline and a QColor()
        // fill leaves what lies underneath visible. That is how the table outlines are drawn over
        // finished rows.
        painter_.setPen(border.isValid() ? QPen(border, 0.6) : QPen(Qt::NoPen));
        painter_.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        painter_.drawRoundedRect(place(x, y, w, h), r, r);
    }
    void line(double x1, double y1, double x2, double y2, const QColor& c) {
        painter_.setPen(QPen(c, 0.6));
        // Each end is placed as a rectangle of zero size, so mirroring moves just the point: x
        // becomes kLeft + kWidth − x.
        const QRectF a = place(x1, y1, 0, 0);
        const QRectF b = place(x2, y2, 0, 0);
        painter_.drawLine(a.topLeft(), b.topLeft());
    }

    static constexpr double kLeft = 28;
    static constexpr double kWidth = 595.28 - 56;

private:
    QPainter painter_;
    bool rtl_;
    QStringList families_;
};

// Draws the invoice from top to bottom with a running y. The rtl flag reaches only Bare, which
// mirrors positions and alignments, so the coordinates below are always written from the leading
// edge.
QByteArray bare(const Invoice& inv, bool rtl) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // At 72 dpi one unit is one point, which is what lets the A4 size 595.28 × 841.89 be used
        // directly. The empty margins below put the origin at the page corner; Bare adds the side
        // margin itself.
        writer.setResolution(72);
        writer.setTitle(QStringLiteral("Invoice ") + inv.invoiceNumber);
        writer.setCreator(QStringLiteral("Kortiva POS"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        Bare b(writer, rtl);
        const double w = Bare::kWidth;
        const QColor dark = palette::darkText;
        const QColor slate = palette::slate.strong;
        const double rowHeight = 22.15;
        // Top margin, header band and gap make 94. The bottom limit takes off the margin, the
        // footer and a gap, giving 792.89; rows must end above it.
        const double bodyTop = 24 + 60 + 10;
        const double bodyBottom = 841.89 - 24 - 17 - 8;
        // The rows of each page, counted in advance for the footer.
        const int firstPageRows = static_cast<int>((bodyBottom - bodyTop - 144) / rowHeight);
        const int laterPageRows = static_cast<int>((bodyBottom - bodyTop - 10) / rowHeight);
        // Adding laterPageRows − 1 before the integer division rounds a part-filled page up. For
        // 70 items this is 1 + 75 / 31 + 0 = 3. The result is only printed in the footer; the
        // breaks themselves come from the y test in the item loop.
        const int pages = 1 + (kItems - firstPageRows + laterPageRows - 1) / laterPageRows +
                          ((kItems - firstPageRows) % laterPageRows > laterPageRows - 12 ? 1 : 0);
        int page = 0;
        // Draws the band and the footer of the current page. It captures page by reference, so the
        // counter must be raised before the call for the footer to show the right number.
        auto frame = [&] {
            b.box(0, 24, w, 60, 8, palette::indigo.strong);
            b.text(14, 36, 300, 17, kMerchant, 12, true, Qt::white);
            b.text(14, 54, 300, 13, kAddress + QStringLiteral("  ·  ") + kPhone, 9, false,
                   palette::bandSubtitle);
            b.box(w - 80, 44, 66, 18, 9, palette::amber.strong);
            b.text(w - 80, 44, 66, 18, inv.status.toUpper(), 9, true, Qt::white, Qt::AlignCenter);
            b.text(w - 280, 44, 192, 18, QStringLiteral("INVOICE"), 12, true, Qt::white,
                   Qt::AlignRight | Qt::AlignVCenter);
            const double footer = 841.89 - 24 - 17;
            b.line(0, footer, w, footer, palette::rule);
            b.text(0, footer + 6, 300, 11,
                   QStringLiteral("Generated by Kortiva POS · ") +
                       kNow.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                   8, false, slate);
            b.text(w - 100, footer + 6, 100, 11, QStringLiteral("Page %1 / %2").arg(page + 1).arg(pages), 8,
                   false, slate, Qt::AlignRight | Qt::AlignVCenter);
        };
        frame();
        double y = bodyTop;
        // Information bar and cards.
        b.box(0, y, w, 50, 6, palette::barBackground, palette::border);
        const QString chipLabels[] = {QStringLiteral("Invoice #"), QStringLiteral("Customer"),
                                      QStringLiteral("Date"), QStringLiteral("Due Date")};
        const QString chipValues[] = {inv.invoiceNumber, *inv.customerName,
                                      kv::textlayout::date(inv.invoiceDate),
                                      kv::textlayout::date(inv.dueDate)};
        for (int i = 0; i < 4; ++i) {
            b.text(w / 4 * i + 8, y + 9, w / 4 - 16, 10, chipLabels[i], 7, true, slate, Qt::AlignCenter);
            b.text(w / 4 * i + 8, y + 21, w / 4 - 16, 14, chipValues[i], 10, true, palette::indigo.strong,
                   Qt::AlignCenter);
            // Dividers stand only between cells, so the first cell draws none at its leading edge.
            if (i > 0) b.line(w / 4 * i, y + 13, w / 4 * i, y + 37, palette::rule);
        }
        y += 62;
        const QString cardLabels[] = {QStringLiteral("ITEMS"), QStringLiteral("TOTAL"),
                                      QStringLiteral("PAID"), QStringLiteral("BALANCE DUE")};
        const QString cardValues[] = {QString::number(inv.items.size()), kv::textlayout::moneyDh(inv.total),
                                      kv::textlayout::moneyDh(inv.amountPaid),
                                      kv::textlayout::moneyDh(inv.balanceDue)};
        // Four cards share the width left by three gaps of 8: (539.28 − 24) / 4 = 128.82. The last
        // one starts at 410.46 and ends exactly at the content edge.
        const double cardWidth = (w - 24) / 4;
        for (int i = 0; i < 4; ++i) {
            b.box((cardWidth + 8) * i, y, cardWidth, 44, 6, palette::indigo.tint, palette::indigo.strong);
            b.text((cardWidth + 8) * i + 10, y + 8, cardWidth - 20, 10, cardLabels[i], 7, true, slate);
            b.text((cardWidth + 8) * i + 10, y + 20, cardWidth - 20, 17, cardValues[i], 12, true,
                   palette::indigo.strong);
        }
        y += 56;
        // Items.
        const double columns[] = {0, w * 4 / 10.4, w * 5.2 / 10.4, w * 7.2 / 10.4, w * 8.4 / 10.4, w};
        // Serves both the heading row and the item rows. The first and last cells are bold
        // whatever the caller passes, and 6 units are kept free on each side of a cell's text.
        auto cells = [&](const QString(&texts)[5], double top, double size, bool bold, const QColor& color) {
            const int flags[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignHCenter,
                                 Qt::AlignRight};
            for (int c = 0; c < 5; ++c) {
                b.text(columns[c] + 6, top + 5, columns[c + 1] - columns[c] - 12, rowHeight - 10, texts[c],
                       size, bold || c == 0 || c == 4, color, flags[c] | Qt::AlignVCenter);
            }
        };
        b.box(0, y, w, 22, 6, palette::indigo.strong);
        b.text(10, y + 5, w - 20, 12, QStringLiteral("ITEMS"), 9, true, Qt::white);
        y += 22;
        b.box(0, y, w, 22, 0, palette::slate.tint);
        cells({QStringLiteral("PRODUCT"), QStringLiteral("QTY"), QStringLiteral("UNIT PRICE"),
               QStringLiteral("TVA"), QStringLiteral("TOTAL")},
              y, 8, true, slate);
        y += 22;
        // Steps back over the two 22-unit heading bars so that the first page's outline takes them
        // in.
        double sectionTop = y - 44;
        for (const InvoiceItem& item : inv.items) {
            // Tested before drawing, so a row is never split between pages. The first page's rows
            // start at y = 256 and 24 fit; a later page starts at 94 and takes 31, which leaves 15
            // for the third.
            if (y + rowHeight > bodyBottom) {
                // The outline of this page's rows has to be drawn before newPage, since nothing
                // can be added to a page once the writer has moved on.
                b.box(0, sectionTop, w, y - sectionTop, 0, QColor(), palette::border);
                writer.newPage();
                ++page;
                frame();
                y = bodyTop;
                sectionTop = y;
            }
            // The order must match the headings and the column edges, because cells pairs them by
            // index.
            const QString texts[] = {item.productName, kv::textlayout::quantity(item.quantity),
                                     kv::textlayout::moneyDh(item.unitPrice.rounded()),
                                     kv::textlayout::percent(item.taxRate),
                                     kv::textlayout::moneyDh(item.lineTotal())};
            b.line(0, y, w, y, palette::border);
            cells(texts, y, 9, false, dark);
            y += rowHeight;
        }
        // The loop closes a section only at a page break, so the rows of the last page get their
        // outline here.
        b.box(0, sectionTop, w, y - sectionTop, 6, QColor(), palette::border);
        // Totals, notes and terms.
        y += 12;
        const std::pair<QString, QString> totals[] = {
            {QStringLiteral("Subtotal HT"), kv::textlayout::moneyDh(inv.subtotal)},
            {QStringLiteral("TVA"), kv::textlayout::moneyDh(inv.taxAmount)},
            {QStringLiteral("TOTAL TTC"), kv::textlayout::moneyDh(inv.total)},
            {QStringLiteral("PAID"), kv::textlayout::moneyDh(inv.amountPaid)},
            {QStringLiteral("BALANCE DUE"), kv::textlayout::moneyDh(inv.balanceDue)}};
        for (const auto& [label, value] : totals) {
            b.text(w - 240 + 6, y, 150, 18, label, 10, false, dark);
            b.text(w - 100, y, 94, 18, value, 10, true, dark, Qt::AlignRight | Qt::AlignVCenter);
            y += 19;
        }
        // Five rows of 19 have been drawn, so going back 57 lands on the top of the third and sets
        // the rule between the tax and the grand total.
        b.line(w - 240, y - 57, w, y - 57, palette::rule);
        // Nothing from the totals on tests for a page break, so the last page must have room. With
        // 70 items the second box ends at about y = 661, well above the limit of 792.89.
        for (const auto& [title, body] : {std::pair{QStringLiteral("Notes"), *inv.notes},
                                          std::pair{QStringLiteral("TERMS & CONDITIONS"), *inv.terms}}) {
            y += 12;
            b.box(0, y, w, 22, 6, slate);
            b.text(10, y + 5, w - 20, 12, title, 9, true, Qt::white);
            b.box(0, y + 22, w, 30, 6, QColor(), palette::border);
            b.text(10, y + 30, w - 20, 14, body, 10, false, dark);
            y += 52;
        }
    }
    // This has to come after the inner block: leaving it ends the painter and then destroys the
    // writer, and only then does the buffer hold a complete file.
    return kv::pdf::updatePdfFile(buffer.data(), QSizeF(595.28, 841.89), kMerchant);
}

// --- Benchmarks ----------------------------------------------------------------------------------

void built(benchmark::State& state, bool arabic) {
    // The invoice is made outside the loop, so only the PDF build is timed. DoNotOptimize keeps
    // the result from being discarded as unused.
    const Invoice inv = invoice(arabic);
    for (auto _ : state) benchmark::DoNotOptimize(build(inv, arabic));
}
void bareBuilt(benchmark::State& state, bool arabic) {
    const Invoice inv = invoice(arabic);
    for (auto _ : state) benchmark::DoNotOptimize(bare(inv, arabic));
}
void fileUpdate(benchmark::State& state) {
    // The writer's own file of the bare English invoice, before its update.
    const QByteArray finished = bare(invoice(false), false);
    // The backward search starts 10 bytes before the end, which skips the final end marker and
    // finds the one that closed the writer's own file. Adding 5 keeps that marker. This relies on
    // the update being appended after the original bytes.
    const QByteArray original = finished.left(finished.lastIndexOf("%%EOF", finished.size() - 10) + 5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::pdf::updatePdfFile(original, QSizeF(595.28, 841.89), kMerchant));
    }
}

// --- Cold ----------------------------------------------------------------------------------------

// In a child process: one build of the asked kind, its time in microseconds on standard output.
int runCold(const std::string& kind) {
    // A prefix test, so "arabic" and "arabic_bare" both match. Any other kind is built in English.
    const bool arabic = kind.rfind("arabic", 0) == 0;
    const bool isBare = kind.find("bare") != std::string::npos;
    // Made before the timer starts, so the cold figure covers the build but neither the test data
    // nor the start of the application.
    const Invoice inv = invoice(arabic);
    QElapsedTimer timer;
    timer.start();
    const QByteArray pdf = isBare ? bare(inv, arabic) : build(inv, arabic);
    const double us = static_cast<double>(timer.nsecsElapsed()) / 1000.0;
    // medianCold reads the first field, up to the space; the page count after it is for someone
    // running the child by hand.
    std::printf("%.1f %d\n", us, pageCount(pdf));
    return 0;
}

// Gives microseconds, or −1 when a child cannot start or takes longer than 60 seconds. The
// children run one after another, so they do not compete with each other.
double medianCold(const QString& program, const char* kind) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        child.start(program, {QStringLiteral("--cold"), QString::fromLatin1(kind)});
        if (!child.waitForFinished(60000)) return -1;
        times.push_back(QString::fromLatin1(child.readAllStandardOutput()).section(u' ', 0, 0).toDouble());
    }
    std::sort(times.begin(), times.end());
    // With five sorted times this is index 2, the middle one, so a single slow start does not move
    // the figure.
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QGuiApplication is constructed, which is when Qt picks its platform. A
    // value already in the environment wins, and the child processes inherit whichever is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Has to come before the page check below: those builds would already have loaded fonts and
    // shaped text, and the child's figure would no longer be a first build.
    if (argc == 3 && std::strcmp(argv[1], "--cold") == 0) return runCold(argv[2]);

    // Both programs make three pages in both languages: check before timing them.
    for (const bool arabic : {false, true}) {
        // Besides checking the page count, these builds warm the process up, so the benchmarks
        // that follow do not include a first build.
        const int builtPages = pageCount(build(invoice(arabic), arabic));
        const int barePages = pageCount(bare(invoice(arabic), arabic));
        if (builtPages != 3 || barePages != 3) {
            std::fprintf(stderr, "expected 3 pages, built %d, bare %d (%s)\n", builtPages, barePages,
                         arabic ? "Arabic" : "English");
            return 1;
        }
    }

    benchmark::RegisterBenchmark("BM_Invoice_3Pages_En", built, false)->Unit(benchmark::kMillisecond);
    // The "_Bare" ending matters: the warm table finds the partner of a benchmark by adding it to
    // the name.
    benchmark::RegisterBenchmark("BM_Invoice_3Pages_En_Bare", bareBuilt, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Invoice_3Pages_Ar", built, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Invoice_3Pages_Ar_Bare", bareBuilt, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FileUpdate_3Pages", fileUpdate)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    kv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nwarm (one process, after the first build)\n");
    const std::pair<const char*, const char*> rows[] = {
        {"BM_Invoice_3Pages_En", "3-page invoice, English (target < 200 ms)"},
        {"BM_Invoice_3Pages_Ar", "3-page invoice, Arabic (target < 200 ms)"},
    };
    for (const auto& [name, label] : rows) {
        const auto b = reporter.times.find(name);
        const auto bareTime = reporter.times.find(std::string(name) + "_Bare");
        // A benchmark left out by a command-line filter has no entry, so its row is skipped. The
        // last test also keeps the ratio from dividing by zero.
        if (b == reporter.times.end() || bareTime == reporter.times.end() || bareTime->second <= 0) continue;
        std::printf("%-46s %8.2f ms, bare %8.2f ms, ratio %.2f\n", label, b->second, bareTime->second,
                    b->second / bareTime->second);
    }

    std::printf("\ncold (first build in a fresh process, median of 5)\n");
    // The children run this same executable, so both sides of the cold table come from the build
    // being measured.
    const QString self = QCoreApplication::applicationFilePath();
    const std::pair<const char*, const char*> cold[] = {
        {"english", "3-page invoice, English (target < 200 ms)"},
        {"arabic", "3-page invoice, Arabic (target < 200 ms)"}};
    for (const auto& [kind, label] : cold) {
        const double b = medianCold(self, kind);
        const double bareTime = medianCold(self, (std::string(kind) + "_bare").c_str());
        // Times arrive in microseconds and are printed in milliseconds; the ratio needs no
        // conversion. A ratio of 0 means the bare run gave no usable time.
        std::printf("%-46s %8.2f ms, bare %8.2f ms, ratio %.2f\n", label, b / 1000, bareTime / 1000,
                    bareTime > 0 ? b / bareTime : 0);
    }
    return 0;
}
