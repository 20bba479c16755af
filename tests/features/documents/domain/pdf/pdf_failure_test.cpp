/*
 * Passes exceptions of three kinds to reportPdfFailure and compares its return value with what
 * reaches the log. A Qt message handler installed for the duration of each test collects the log
 * lines in a list shared by the handler and the tests. SetUp empties that list before installing
 * the handler.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <stdexcept>

#include "core/errors/exceptions.h"
#include "features/documents/domain/pdf/pdf_failure.h"

// A failed build shows its message; the detail goes to the log only.

namespace kv::pdf {
namespace {

// Qt takes a plain function as its handler, which cannot carry state, so the lines live in a
// static list.
QStringList& logged() {
    static QStringList lines;
    return lines;
}

void capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (QLatin1String(context.category) == QLatin1String("kortiva.documents.pdf")) logged() << message;
}

class PdfFailure : public ::testing::Test {
protected:
    void SetUp() override {
        logged().clear();
        // The former handler is kept and put back in TearDown; otherwise later tests would go on
        // logging into this list.
        previous_ = qInstallMessageHandler(capture);
    }
    void TearDown() override { qInstallMessageHandler(previous_); }

private:
    QtMessageHandler previous_ = nullptr;
};

TEST_F(PdfFailure, TheScreenGetsTheMessageAndTheLogTheDetail) {
    const struct {
        std::exception_ptr error;
        QString shown;
        QString loggedType;
    } cases[] = {
        {std::make_exception_ptr(Exception("The PDF font file /x.ttf cannot be read")),
         "The PDF font file /x.ttf cannot be read", "kv::Exception"},
        {std::make_exception_ptr(std::runtime_error("bad_alloc in layout")), "bad_alloc in layout",
         "std::runtime_error"},
        {std::make_exception_ptr(42), "Unknown error", "int"},
    };
    for (const auto& c : cases) {
        logged().clear();
        EXPECT_EQ(reportPdfFailure(c.error, "Invoice INV-1 (A4)"), c.shown);
        // Stops here on a wrong count, because front() on an empty list is undefined.
        ASSERT_EQ(logged().size(), 1);
        EXPECT_TRUE(logged().front().contains("Invoice INV-1 (A4)")) << logged().front().toStdString();
        EXPECT_TRUE(logged().front().contains(c.loggedType)) << logged().front().toStdString();
    }
}

}  // namespace
}  // namespace kv::pdf
