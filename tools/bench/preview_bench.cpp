// Print preview speed: how long the preview of a 3-page A4 invoice (70 item lines) takes to show
// its first page, from the call that opens it to the paint that puts the first page on screen
// (the texts of every format, the dialog, the PDF build, loading it into QtPdf, rendering page 1
// and painting it). Beside it, the bare way to show the same page: the same builder's PDF loaded
// into a QPdfDocument and shown in a plain QPdfView, nothing else.
//
// Warm: Google Benchmark's loop in one process. Cold: the first preview in a fresh process (font
// registration, the PDF engine's start and the first shaping included), the median of five runs,
// each in a child process started by this program; once straight after start-up, once after a
// screen of the app was shown (as when a user opens a preview).
//
//   build/bin/preview_bench            (build in Release or RelWithDebInfo)

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QPointer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/ui/button.h"
#include "fake_hardware_service.h"
#include "features/documents/domain/pdf/document_pdfs.h"
#include "features/documents/presentation/print_preview_dialog.h"
#include "ratio_reporter.h"

namespace {

using namespace kv;

constexpr int kItems = 70;  // three A4 pages
const QDateTime kNow(QDate(2026, 4, 2), QTime(10, 30));

Invoice invoice() {
    Invoice inv{.id = 42,
                .invoiceNumber = QStringLiteral("INV-2026-0042"),
                .customerName = QStringLiteral("Atlas Traders"),
                .invoiceDate = QDateTime(QDate(2026, 3, 1), QTime()),
                .dueDate = QDateTime(QDate(2026, 3, 31), QTime()),
                .status = QStringLiteral("unpaid"),
                .notes = QStringLiteral("Delivered to the back door"),
                .terms = QStringLiteral("Payment within 30 days")};
    const char* const names[] = {"Olive oil 1L", "Mint tea 250 g", "Couscous fine 1 kg", "Argan oil",
                                 "Dates"};
    for (int i = 0; i < kItems; ++i) {
        const double price = 4.5 + i * 1.25;
        inv.items.push_back(InvoiceItem{.id = i + 1,
                                        .productId = i + 1,
                                        .productName = QString::fromLatin1(names[i % 5]),
                                        .quantity = 1.0 + i % 3,
                                        .unitPrice = ExactAmount::of(price),
                                        .discountType = QStringLiteral("amount"),
                                        .taxRate = 20});
        inv.subtotal += Money::fromDouble(inv.items.back().quantity * price);
    }
    inv.taxAmount = inv.subtotal.percent(20);
    inv.total = inv.subtotal + inv.taxAmount;
    inv.balanceDue = inv.total;
    return inv;
}

ReceiptSettings settings() {
    ReceiptSettings s;
    s.merchantName = QStringLiteral("Atlas Grocery");
    s.showLogo = false;
    return s;
}

// Watches every page view: done once page 1 has been rendered and a paint of the view followed.
class FirstPageWatch : public QObject {
public:
    bool shown = false;
    int pages = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* view = qobject_cast<QPdfView*>(watched->parent());
        if (!view) return false;
        if (rendered_) {
            shown = true;
            pages = view->document() ? view->document()->pageCount() : 0;
            return false;
        }
        auto* renderer = view->findChild<QPdfPageRenderer*>();
        if (renderer && renderer != renderer_) {
            renderer_ = renderer;
            connect(renderer, &QPdfPageRenderer::pageRendered, this, [this](int page) {
                if (page == 0) rendered_ = true;
            });
        }
        return false;
    }

private:
    bool rendered_ = false;
    QPointer<QPdfPageRenderer> renderer_;
};

// Runs `open`, then the event loop until the first page is on screen; gives the time in ms.
double timeFirstPage(const std::function<void()>& open, int* pages = nullptr) {
    FirstPageWatch watch;
    qApp->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    open();
    while (!watch.shown && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    qApp->removeEventFilter(&watch);
    if (pages) *pages = watch.pages;
    return watch.shown ? ms : -1;
}

struct Host {
    QWidget window;
    std::shared_ptr<test::FakeHardwareService> hardware = std::make_shared<test::FakeHardwareService>();
    Host() {
        window.setGeometry(0, 0, 1366, 768);
        window.show();
    }
};

// The preview as the back office opens it.
double previewOnce(Host& host, int* pages = nullptr) {
    QPointer<PrintPreviewDialog> dialog;
    const double ms = timeFirstPage(
        [&] {
            dialog = PrintPreviewDialog::present(
                &host.window, printPreviewContent(InvoicePrint{invoice()}, settings(), "en", kNow),
                host.hardware);
        },
        pages);
    delete dialog;
    return ms;
}

// The bare way: the same PDF in a plain page view.
double bareOnce(Host& host, int* pages = nullptr) {
    QPdfView* view = nullptr;
    QPdfDocument* document = nullptr;
    const double ms = timeFirstPage(
        [&] {
            const QByteArray pdf = buildInvoicePdf(DocumentContext(settings(), "en", kNow), invoice());
            document = new QPdfDocument(&host.window);
            auto* buffer = new QBuffer(document);
            buffer->setData(pdf);
            buffer->open(QIODevice::ReadOnly);
            document->load(buffer);
            view = new QPdfView(&host.window);
            view->setGeometry(309, 180, 748, 490);
            view->setDocument(document);
            view->setPageMode(QPdfView::PageMode::MultiPage);
            view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
            view->show();
        },
        pages);
    delete view;
    delete document;
    return ms;
}

void preview(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        const double ms = previewOnce(host);
        if (ms < 0) state.SkipWithError("the first page never showed");
        state.SetIterationTime(ms / 1000);
    }
}

void previewBare(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        const double ms = bareOnce(host);
        if (ms < 0) state.SkipWithError("the first page never showed");
        state.SetIterationTime(ms / 1000);
    }
}

// In a child process: one first page of the asked kind, its time in microseconds on standard output.
// "preview_in_app" first shows a screen of the kit (a label and a button with its icon), as the
// application has before anyone opens a preview, so the widgets' fonts are already loaded.
int runCold(const std::string& kind) {
    Host host;
    if (kind == "preview_in_app") {
        auto* label = new QLabel(QStringLiteral("Invoices"), &host.window);
        auto* button =
            new ui::Button(ui::Button::Variant::Filled, QStringLiteral("Print"), "print", &host.window);
        label->move(20, 20);
        button->move(20, 60);
        label->show();
        button->show();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    int pages = 0;
    const double ms = kind == "bare" ? bareOnce(host, &pages) : previewOnce(host, &pages);
    std::printf("%.1f %d\n", ms * 1000, pages);
    return 0;
}

double medianCold(const QString& program, const char* kind) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        child.start(program, {QStringLiteral("--cold"), QString::fromLatin1(kind)});
        if (!child.waitForFinished(60000)) return -1;
        times.push_back(QString::fromLatin1(child.readAllStandardOutput()).section(u' ', 0, 0).toDouble());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--cold") == 0) return runCold(argv[2]);

    // Both ways show a 3-page document: check before timing them.
    {
        Host host;
        int previewPages = 0, barePages = 0;
        const bool shown = previewOnce(host, &previewPages) >= 0 && bareOnce(host, &barePages) >= 0;
        if (!shown || previewPages != 3 || barePages != 3) {
            std::fprintf(stderr, "expected 3 pages shown, preview %d, bare %d\n", previewPages, barePages);
            return 1;
        }
    }

    benchmark::RegisterBenchmark("BM_Preview_FirstPage", preview)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Preview_FirstPage_Bare", previewBare)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    kv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nwarm (one process, after the first preview)\n");
    const auto b = reporter.times.find("BM_Preview_FirstPage");
    const auto bare = reporter.times.find("BM_Preview_FirstPage_Bare");
    if (b != reporter.times.end() && bare != reporter.times.end() && bare->second > 0) {
        std::printf("%-50s %8.2f ms, bare %8.2f ms, ratio %.2f\n",
                    "first page of a 3-page invoice (< 300 ms)", b->second, bare->second,
                    b->second / bare->second);
    }

    std::printf("\ncold (first preview in a fresh process, median of 5)\n");
    const QString self = QCoreApplication::applicationFilePath();
    const double cold = medianCold(self, "preview");
    const double coldBare = medianCold(self, "bare");
    std::printf("%-50s %8.2f ms, bare %8.2f ms, ratio %.2f\n", "first page of a 3-page invoice (< 300 ms)",
                cold / 1000, coldBare / 1000, coldBare > 0 ? cold / coldBare : 0);
    const double inApp = medianCold(self, "preview_in_app");
    std::printf("%-50s %8.2f ms, bare %8.2f ms, ratio %.2f\n", "  the same once a screen of the app is shown",
                inApp / 1000, coldBare / 1000, coldBare > 0 ? inApp / coldBare : 0);
    return 0;
}
