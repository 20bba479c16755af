// The purchase-order list file at 5,000 orders of 10 lines and 2 payments: read in one pass
// (readPurchaseOrderList, as an offline till reads the list kept last time), beside the same bytes
// parsed as a document and read by the orders' strict reader (PurchaseOrderDto::fromJson), the way
// taken when the one pass refuses. Warm: Google Benchmark's loop in one process; the median of the
// iterations is printed.
//
//   build/bin/purchase_list_bench             (build in Release or RelWithDebInfo)
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <string>

#include "core/json/json.h"
#include "core/json/one_pass_reader.h"
#include "features/purchases/data/purchase_order_list.h"

namespace {

// Each order carries 10 lines and 2 payments, so the file holds 50,000 line objects and 10,000
// payment objects. The one-pass benchmark also checks its result against this count.
constexpr int kOrders = 5000;
constexpr int kLines = 10;

kv::Json line(int order, int i) {
    return kv::Json{{"id", "l-" + std::to_string(order) + "-" + std::to_string(i)},
                    {"purchaseOrderId", "po-" + std::to_string(order)},
                    {"productId", std::to_string(100 + i)},
                    {"variantId", nullptr},
                    {"productName", "Product " + std::to_string(i)},
                    {"sku", "SKU-" + std::to_string(i)},
                    {"orderedQuantity", 3 + i},
                    {"receivedQuantity", 1.5},
                    {"unitCost", 4.5 + i},
                    {"taxRate", 20},
                    {"taxAmount", 2.7},
                    {"total", 16.2},
                    {"unitType", "pack"},
                    {"conversionFactor", 12},
                    {"parentProductId", nullptr},
                    {"notes", nullptr}};
}

// Builds the whole list as one JSON array in memory and dumps it to text once, so both benchmarks
// read exactly the same bytes.
QByteArray listFile() {
    kv::Json list = kv::Json::array();
    for (int o = 0; o < kOrders; ++o) {
        kv::Json lines = kv::Json::array();
        for (int i = 0; i < kLines; ++i) lines.push_back(line(o, i));
        kv::Json payments = kv::Json::array();
        for (int p = 0; p < 2; ++p) {
            payments.push_back(kv::Json{{"id", "p-" + std::to_string(o) + "-" + std::to_string(p)},
                                        {"purchaseOrderId", "po-" + std::to_string(o)},
                                        {"paymentDate", "2025-03-02T10:00:00.000Z"},
                                        {"amount", 50},
                                        {"paymentMethod", "cash"},
                                        {"reference", "CHQ 12"},
                                        {"notes", nullptr},
                                        {"createdAt", "2025-03-02T09:00:00.000Z"},
                                        {"createdBy", nullptr}});
        }
        // The amounts agree with each other: 100 + 20.5 + 15 - 0 gives the total of 135.5, the two
        // payments of 50 give the 100 paid, and 35.5 stays due.
        list.push_back(kv::Json{{"id", "po-" + std::to_string(o)},
                                {"orderNumber", "PO-" + std::to_string(o)},
                                {"supplierId", "s-1"},
                                {"supplierName", "Souss Trading"},
                                {"orderDate", "2025-03-01T08:00:00.000Z"},
                                {"expectedDeliveryDate", "2025-03-10T00:00:00.000"},
                                {"receivedDate", nullptr},
                                {"status", "approved"},
                                {"paymentStatus", "partial"},
                                {"subtotal", 100.0},
                                {"taxAmount", 20.5},
                                {"discountAmount", 0.0},
                                {"shippingCost", 15.0},
                                {"total", 135.5},
                                {"paidAmount", 100.0},
                                {"dueAmount", 35.5},
                                {"notes", "Back door"},
                                {"terms", nullptr},
                                {"items", lines},
                                {"payments", payments},
                                {"approvedAt", nullptr},
                                {"approvedBy", nullptr},
                                {"createdAt", "2025-03-01T08:00:00.000Z"},
                                {"updatedAt", "2025-03-02T09:00:00.000Z"},
                                {"createdBy", "Salma"}});
    }
    QByteArray bytes = QByteArray::fromStdString(list.dump());
    // Only the capacity grows; size() stays the length of the JSON text. The spare kPadding bytes
    // must be reserved after the text is in place, and on this very buffer, since a later
    // detaching copy need not keep them.
    bytes.reserve(bytes.size() + static_cast<qsizetype>(kv::json::one_pass::kPadding));
    return bytes;
}

// The file is built at the first call and kept until the program ends. main makes that call before
// the benchmarks run, so building it is not part of any timing.
const QByteArray& bytes() {
    static const QByteArray kept = listFile();
    return kept;
}

void BM_purchase_orders_file(benchmark::State& state) {
    for (auto _ : state) {
        auto orders = kv::readPurchaseOrderList(bytes(), false);
        // A refused or short list marks the benchmark as failed, so a quick refusal can't pass for
        // a fast read.
        if (!orders || orders->size() != kOrders) state.SkipWithError("the list did not read");
        benchmark::DoNotOptimize(orders);
    }
}
// The iteration count is fixed, not calibrated: 10 reads in each of 5 repetitions, 50 in all. Only
// the aggregates over the repetitions are reported, the median among them.
BENCHMARK(BM_purchase_orders_file)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_purchase_orders_document(benchmark::State& state) {
    for (auto _ : state) {
        // The view takes pointer and length, so the bytes are parsed where they lie, without a
        // copy first. Both the JSON tree and the orders live inside the loop body, so freeing them
        // counts in the time as well.
        const kv::Json list = kv::parseJsonOrDiscarded(std::string_view(bytes().constData(), bytes().size()));
        std::vector<kv::PurchaseOrderDto> orders;
        // One allocation for all rows, so the time doesn't include moving orders as the vector
        // grows.
        orders.reserve(list.size());
        for (const kv::Json& row : list)
            orders.push_back(kv::PurchaseOrderDto::fromJson(row, kv::ErrorKind::Cache));
        benchmark::DoNotOptimize(orders);
    }
}
BENCHMARK(BM_purchase_orders_document)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // This first use of bytes() builds the file ahead of the timed loops. The size is in decimal
    // megabytes.
    std::printf("purchase-order list file: %d orders, %.1f MB\n", kOrders, bytes().size() / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
