#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

#include "document_fixtures.h"
#include "features/documents/domain/text/invoice_receipt_builder.h"
#include "features/documents/domain/text/purchase_receipt_builder.h"
#include "features/documents/domain/text/quote_receipt_builder.h"
#include "features/documents/domain/text/shift_receipt_builder.h"
#include "test_env.h"

// Every document kind in every width against its golden file. KV_UPDATE_GOLDEN=1 rewrites the files
// instead (review the diff before committing it).

namespace kv {
namespace {

const QString kName = QStringLiteral("Kortiva Shop");
const QString kAddress = QStringLiteral("123 Main St, Casablanca");
const QString kPhone = QStringLiteral("+212 600 000 000");

struct Golden {
    const char* file;
    std::function<QString()> build;
};

InvoiceReceiptBuilder invoice() {
    return {test::sampleInvoice(), kName, kAddress, kPhone, "en"};
}
QuoteReceiptBuilder quote() {
    return {test::sampleQuote(), kName, kAddress, kPhone, "en"};
}
PurchaseReceiptBuilder purchase() {
    return {test::samplePurchaseOrder(), kName, kAddress, kPhone, "en"};
}
ShiftReceiptBuilder shift() {
    return {test::sampleShift(), kName, kAddress, kPhone, "en"};
}

const Golden kGoldens[] = {
    {"invoice_58mm.txt", [] { return invoice().build58mm(); }},
    {"invoice_80mm.txt", [] { return invoice().build80mm(); }},
    {"invoice_a4.txt", [] { return invoice().buildA4(); }},
    {"quote_58mm.txt", [] { return quote().build58mm(); }},
    {"quote_80mm.txt", [] { return quote().build80mm(); }},
    {"quote_a4.txt", [] { return quote().buildA4(); }},
    {"purchase_order_58mm.txt", [] { return purchase().build58mm(); }},
    {"purchase_order_80mm.txt", [] { return purchase().build80mm(); }},
    {"purchase_order_a4.txt", [] { return purchase().buildA4(); }},
    {"shift_report_58mm.txt", [] { return shift().build58mm(); }},
    {"shift_report_80mm.txt", [] { return shift().build80mm(); }},
    {"shift_report_a4.txt", [] { return shift().buildA4(); }},
    {"shift_report_a5.txt", [] { return shift().buildA5(); }},
};

TEST(GoldenText, EveryDocumentKindAndWidth) {
    const QDir dir(QStringLiteral(KV_GOLDEN_DIR));
    const bool update = qEnvironmentVariableIntValue("KV_UPDATE_GOLDEN") == 1;
    for (const Golden& g : kGoldens) {
        const QString text = g.build();
        QFile file(dir.filePath(QString::fromLatin1(g.file)));
        if (update) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << g.file;
            file.write(text.toUtf8());
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << g.file << " is missing";
        EXPECT_EQ(text, QString::fromUtf8(file.readAll())) << g.file;
    }
}

}  // namespace
}  // namespace kv
