#include "features/device/hardware/plu_push.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <utility>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include "core/errors/exceptions.h"
#include "core/util/number_format.h"
#include "features/device/hardware/device_socket.h"
#include "features/device/hardware/scale_text.h"

Q_LOGGING_CATEGORY(lcPluPush, "kortiva.hardware.plu")

namespace kv {
namespace {

constexpr std::int64_t kMaxPlu = 99999;
// The CAS price field carries whole thousandths; beyond this a double no longer holds every whole.
constexpr double kMaxCasPrice = 9e15;
// Replies are read up to these sizes at most.
constexpr qsizetype kCasReplyLimit = 4 * 1024;
constexpr qsizetype kXmlReplyLimit = 1024 * 1024;

QString priceError(double price) {
    return QStringLiteral("The price %1 cannot be sent to a scale").arg(price);
}

QString fixedPrice(double price) {
    if (!std::isfinite(price)) throw Exception(priceError(price));
    return formatFixed(price, 2);
}

QString xmlEscaped(QString text) {
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

bool isBlank(const QByteArray& reply) {
    return reply.trimmed().isEmpty();
}

// One selected product with what its record needs.
struct PluRecord {
    std::int64_t plu = 0;
    QString name;
    double price = 0;
};

// Counts the reports of one push and keeps the reasons of the failures for the log.
class PushTally {
public:
    void accepted() { ++result_.sent; }
    void unconfirmed() { ++result_.unconfirmed; }
    void failed(const QString& message) {
        ++result_.failed;
        qCInfo(lcPluPush).noquote() << message;
    }
    ScaleSyncResult result() const { return result_; }

private:
    ScaleSyncResult result_;
};

QString recordFailure(const PluRecord& record, const QString& why) {
    return QStringLiteral("PLU %1 (%2): %3").arg(record.plu).arg(record.name, why);
}

QCoro::Task<void> pushCas(const QString& host, quint16 port, const std::vector<PluRecord>& records,
                          const ScaleTimings& timings, PushTally& tally) {
    DeviceSocket socket;
    co_await socket.connectTo(host, port, timings.pushConnect);
    socket.setNoDelay();
    ReplyCollector replies(socket, kCasReplyLimit);
    for (const PluRecord& record : records) {
        co_await socket.writeAll(casPluRecord(record.plu, record.name, record.price), timings.write);
        const QByteArray reply = co_await replies.collect(
            timings.casReplySilence,
            [](const QByteArray& r, qsizetype) { return r.contains('\n') || r.size() > 20; });
        switch (judgeCasReply(reply)) {
            case PluReply::accepted:
                tally.accepted();
                break;
            case PluReply::unconfirmed:
                tally.unconfirmed();
                break;
            case PluReply::refused:
                tally.failed(recordFailure(record, QStringLiteral("NAK from scale")));
                break;
        }
    }
    socket.close();
}

QCoro::Task<void> pushXml(const QString& host, quint16 port, const std::vector<PluRecord>& records,
                          const ScaleTimings& timings, PushTally& tally) {
    DeviceSocket socket;
    co_await socket.connectTo(host, port, timings.pushConnect);
    ReplyCollector replies(socket, kXmlReplyLimit);
    for (const PluRecord& record : records) {
        co_await socket.writeAll(xmlPluRecord(record.plu, record.name, record.price), timings.write);
        const QByteArray reply = co_await replies.collect(
            timings.xmlReplySilence,
            [](const QByteArray& r, qsizetype) { return r.contains('>') || r.size() > 100; });
        switch (judgeXmlReply(reply)) {
            case PluReply::accepted:
                tally.accepted();
                break;
            case PluReply::unconfirmed:
                tally.unconfirmed();
                break;
            case PluReply::refused:
                tally.failed(
                    QStringLiteral("PLU %1: %2").arg(record.plu).arg(QString::fromLatin1(reply).trimmed()));
                break;
        }
    }
    socket.close();
}

// The raw label protocol has no replies: a record that left is unconfirmed by nature.
QCoro::Task<void> pushRawLabel(const QString& host, quint16 port, const std::vector<PluRecord>& records,
                               const ScaleTimings& timings, PushTally& tally) {
    DeviceSocket socket;
    std::size_t written = 0;
    try {
        co_await socket.connectTo(host, port, timings.pushConnect);
        for (const PluRecord& record : records) {
            co_await socket.writeAll(rawLabelPluRecord(record.plu, record.name, record.price), timings.write);
            ++written;
            tally.unconfirmed();
            co_await QCoro::sleepFor(timings.rawLabelPause);
        }
    } catch (const std::exception& e) {
        const QString why = QString::fromStdString(e.what());
        for (std::size_t i = written; i < records.size(); ++i) {
            tally.failed(QStringLiteral("PLU %1: %2").arg(records[i].plu).arg(why));
        }
    }
    socket.close();
}

}  // namespace

std::int64_t extractPlu(const Product& product) {
    if (product.id >= 1 && product.id <= kMaxPlu) return product.id;
    QString digits;
    for (const QChar c : product.sku) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    }
    bool ok = false;
    const qlonglong fromSku = digits.toLongLong(&ok);
    if (ok && fromSku >= 1 && fromSku <= kMaxPlu) return fromSku;
    const std::int64_t remainder = product.id % kMaxPlu;
    return (remainder < 0 ? remainder + kMaxPlu : remainder) + 1;
}

QString pluRecordName(const Product& product) {
    return product.localizedName(QStringLiteral("en"));
}

std::vector<const Product*> selectForScale(const ScaleProfile& profile,
                                           const std::vector<Product>& products) {
    const auto& categories = profile.productCategoryIds;
    std::vector<const Product*> selected;
    for (const Product& product : products) {
        if (!product.isWeighed) continue;
        if (!categories.empty() && product.categoryId &&
            std::find(categories.begin(), categories.end(), *product.categoryId) == categories.end())
            continue;
        selected.push_back(&product);
    }
    return selected;
}

QByteArray casPluRecord(std::int64_t plu, const QString& name, double price) {
    const double thousandths = std::round(price * 1000);
    if (!std::isfinite(thousandths) || std::abs(thousandths) > kMaxCasPrice)
        throw Exception(priceError(price));
    const QString line = QStringLiteral("W,PLU,%1,%2,%3,0\r\n")
                             .arg(plu)
                             .arg(fitToWidth(scaleFieldText(name, QStringLiteral(",")), 20),
                                  QString::number(static_cast<qlonglong>(thousandths)));
    return scaleBytes(line);
}

QByteArray xmlPluRecord(std::int64_t plu, const QString& name, double price) {
    const QString record =
        QStringLiteral("<PLU><Number>%1</Number><Name>%2</Name><Price>%3</Price><Unit>kg</Unit></PLU>\r\n")
            .arg(plu)
            .arg(xmlEscaped(fitToWidth(scaleFieldText(name), 28)), fixedPrice(price));
    return scaleBytes(record);
}

QByteArray rawLabelPluRecord(std::int64_t plu, const QString& name, double price) {
    const QString record = QStringLiteral("\x1b!0%1\n%2\n%3\n\f")
                               .arg(plu)
                               .arg(fitToWidth(scaleFieldText(name), 24), fixedPrice(price));
    return scaleBytes(record);
}

PluReply judgeCasReply(const QByteArray& reply) {
    const QByteArray upper = reply.toUpper();
    if (reply.contains('\x15') || upper.contains("NAK") || upper.contains("NACK")) return PluReply::refused;
    if (reply.contains('\x06') || upper.contains("ACK")) return PluReply::accepted;
    if (isBlank(reply)) return PluReply::unconfirmed;
    return PluReply::refused;
}

PluReply judgeXmlReply(const QByteArray& reply) {
    if (reply.contains("OK") || reply.contains("ok")) return PluReply::accepted;
    if (isBlank(reply)) return PluReply::unconfirmed;
    return PluReply::refused;
}

QCoro::Task<ScaleSyncResult> pushPluRecords(ScaleEndpoint scale, ScaleProfile profile,
                                            std::vector<Product> products, ScaleTimings timings) {
    PushTally tally;

    // Two products with one PLU number would overwrite each other on the scale: neither is sent.
    std::vector<PluRecord> records;
    QHash<std::int64_t, int> uses;
    const auto selected = selectForScale(profile, products);
    records.reserve(selected.size());
    for (const Product* product : selected) {
        PluRecord record{extractPlu(*product), pluRecordName(*product), product->price};
        ++uses[record.plu];
        records.push_back(std::move(record));
    }
    std::erase_if(records, [&](const PluRecord& record) {
        if (uses.value(record.plu) < 2) return false;
        tally.failed(recordFailure(
            record, QStringLiteral("the PLU number is given to %1 products").arg(uses.value(record.plu))));
        return true;
    });

    const QString& host = scale.host;
    const quint16 port = scale.port;
    QElapsedTimer stopwatch;
    stopwatch.start();
    switch (profile.protocol) {
        case ScaleProtocol::casAscii:
            co_await pushCas(host, port, records, timings, tally);
            break;
        case ScaleProtocol::xmlGeneric:
            co_await pushXml(host, port, records, timings, tally);
            break;
        case ScaleProtocol::rawLabel:
            co_await pushRawLabel(host, port, records, timings, tally);
            break;
    }
    ScaleSyncResult result = tally.result();
    result.elapsed = std::chrono::microseconds(stopwatch.nsecsElapsed() / 1000);
    co_return result;
}

}  // namespace kv
