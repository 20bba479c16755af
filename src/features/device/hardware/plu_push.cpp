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
// A reply that has not ended by this size is no acknowledgement (unconfirmed).
constexpr qsizetype kCasPushReplyLimit = 64;
constexpr qsizetype kXmlReplyLimit = 1024;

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

// Line ends and blanks before a reply (the rest of an earlier line) are not part of it.
qsizetype replyStart(const QByteArray& received) {
    qsizetype i = 0;
    while (i < received.size() &&
           (received[i] == '\r' || received[i] == '\n' || received[i] == ' ' || received[i] == '\t'))
        ++i;
    return i;
}

ReplyCollector::Limits replyLimits(const ScaleTimings& timings, std::chrono::milliseconds silence) {
    return {
        .silence = silence, .whole = timings.exchange, .settle = timings.replySettle, .write = timings.write};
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

void count(PushTally& tally, PluReply verdict, const QString& refusal) {
    switch (verdict) {
        case PluReply::accepted:
            tally.accepted();
            break;
        case PluReply::unconfirmed:
            tally.unconfirmed();
            break;
        case PluReply::refused:
            tally.failed(refusal);
            break;
    }
}

// A scale that keeps talking, never finishes a reply, or runs past a reply's size is given no further
// record: the record it did not answer properly is unconfirmed (one it never got, failed), and the
// rest are not sent.
bool givesUp(const ReplyCollector::Reply& reply) {
    return reply.unruly() || reply.end == ReplyCollector::Reply::End::limit;
}

void stopAfter(const ReplyCollector::Reply& reply, std::size_t at, const std::vector<PluRecord>& records,
               PushTally& tally) {
    const QString why =
        reply.end == ReplyCollector::Reply::End::busy
            ? QStringLiteral("not sent: the scale did not stop sending")
            : QStringLiteral("not sent: the scale did not end its reply to PLU %1").arg(records[at].plu);
    if (reply.end == ReplyCollector::Reply::End::busy) {
        tally.failed(recordFailure(records[at], why));
    } else {
        tally.unconfirmed();
    }
    for (std::size_t i = at + 1; i < records.size(); ++i) tally.failed(recordFailure(records[i], why));
}

// What tells the two answering protocols apart.
struct AnsweredProtocol {
    QByteArray (*record)(std::int64_t plu, const QString& name, double price);
    ReplyCollector::ReplyEnd end;
    PluReply (*judge)(const QByteArray& reply, bool complete);
    qsizetype replyLimit;
    std::chrono::milliseconds silence;
    bool noDelay;
    // Why a refused record failed, for the log.
    QString (*refusal)(const PluRecord& record, const QByteArray& reply);
};

QString casRefusal(const PluRecord& record, const QByteArray&) {
    return recordFailure(record, QStringLiteral("NAK from scale"));
}

QString xmlRefusal(const PluRecord& record, const QByteArray& reply) {
    return QStringLiteral("PLU %1: %2").arg(record.plu).arg(QString::fromLatin1(reply).trimmed());
}

// CAS and XML: one record, then its reply, on one connection. Every reply heard is kept in order,
// also those that answered no record, and the records are judged once the scale has been quiet
// after the last.
QCoro::Task<void> pushAnswered(const QString& host, quint16 port, const std::vector<PluRecord>& records,
                               const ScaleTimings& timings, const AnsweredProtocol& protocol,
                               PushTally& tally) {
    DeviceSocket socket;
    co_await socket.connectTo(host, port, timings.pushConnect);
    if (protocol.noDelay) socket.setNoDelay();
    ReplyCollector replies(socket, protocol.replyLimit);
    std::vector<HeardPluReply> heard;
    std::vector<QByteArray> said(records.size());
    const auto unasked = [&](const ReplyCollector::Unasked& pieces) {
        for (const QByteArray& piece : pieces)
            heard.push_back({protocol.judge(piece, protocol.end(piece) > 0), std::nullopt});
    };
    std::optional<ReplyCollector::Reply> stopped;
    std::size_t asked = 0;
    for (; asked < records.size(); ++asked) {
        const PluRecord& record = records[asked];
        auto reply = co_await replies.ask(protocol.record(record.plu, record.name, record.price),
                                          replyLimits(timings, protocol.silence), protocol.end);
        // What came before the first record answers none of them (a greeting, say).
        if (asked > 0) unasked(reply.before);
        if (givesUp(reply)) {
            stopped = std::move(reply);
            break;
        }
        if (!reply.bytes.trimmed().isEmpty())
            heard.push_back({protocol.judge(reply.bytes, reply.complete()), asked});
        said[asked] = reply.bytes;
    }
    if (!stopped) unasked(co_await replies.listen(protocol.silence, timings.exchange, protocol.end));
    socket.close();

    const std::vector<PluReply> verdicts = matchPluReplies(heard, asked);
    for (std::size_t i = 0; i < asked; ++i) count(tally, verdicts[i], protocol.refusal(records[i], said[i]));
    if (stopped) stopAfter(*stopped, asked, records, tally);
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

qsizetype casReplyEnd(const QByteArray& received) {
    const qsizetype start = replyStart(received);
    if (start == received.size()) return 0;
    if (received[start] == '\x06' || received[start] == '\x15') return start + 1;
    const qsizetype lineEnd = received.indexOf('\n', start);
    return lineEnd < 0 ? 0 : lineEnd + 1;
}

qsizetype xmlReplyEnd(const QByteArray& received) {
    const qsizetype start = replyStart(received);
    if (start == received.size()) return 0;
    if (const qsizetype lineEnd = received.indexOf('\n', start); lineEnd >= 0) return lineEnd + 1;
    // Without a line end, an element is whole once it is closed: <Name/> or <Name ...>...</Name>.
    if (received[start] != '<') return 0;
    const qsizetype tagEnd = received.indexOf('>', start);
    if (tagEnd < 0) return 0;
    if (received[tagEnd - 1] == '/') return tagEnd + 1;
    qsizetype nameEnd = start + 1;
    while (nameEnd < tagEnd && received[nameEnd] != ' ' && received[nameEnd] != '\t') ++nameEnd;
    const QByteArray closing = "</" + received.mid(start + 1, nameEnd - start - 1) + '>';
    const qsizetype closed = received.indexOf(closing, tagEnd + 1);
    return closed < 0 ? 0 : closed + closing.size();
}

PluReply judgeCasReply(const QByteArray& reply, bool complete) {
    const QByteArray text = reply.trimmed();
    if (text.isEmpty() || !complete) return PluReply::unconfirmed;
    if (text == "\x06" || text.toUpper() == "ACK") return PluReply::accepted;
    return PluReply::refused;
}

PluReply judgeXmlReply(const QByteArray& reply, bool complete) {
    const QByteArray text = reply.trimmed();
    if (text.isEmpty() || !complete) return PluReply::unconfirmed;
    // The reply's text with its tags taken out.
    QByteArray content;
    bool inTag = false;
    for (const char c : text) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>' && inTag) {
            inTag = false;
        } else if (!inTag) {
            content += c;
        }
    }
    content = content.trimmed();
    return !inTag && (content == "OK" || content == "ok") ? PluReply::accepted : PluReply::refused;
}

std::vector<PluReply> matchPluReplies(const std::vector<HeardPluReply>& heard, std::size_t records) {
    std::vector<PluReply> verdicts(records, PluReply::unconfirmed);
    std::size_t unaskedAfter = static_cast<std::size_t>(
        std::count_if(heard.begin(), heard.end(), [](const HeardPluReply& h) { return !h.record; }));
    for (std::size_t at = 0; at < heard.size(); ++at) {
        if (!heard[at].record) {
            --unaskedAfter;
            continue;
        }
        const std::size_t record = *heard[at].record;
        // The replies that may be this record's own: its own place, and as many after it as were
        // said unasked after it. Only an earlier record's extra answer can put a reply out of step,
        // so for the first record these are only what was said unasked right after its reply.
        std::size_t reach = unaskedAfter;
        if (record == 0) {
            reach = 0;
            while (at + reach + 1 < heard.size() && !heard[at + reach + 1].record) ++reach;
        }
        PluReply verdict = heard[at].verdict;
        for (std::size_t other = at + 1; other < heard.size() && other <= at + reach; ++other) {
            if (heard[other].verdict != verdict) verdict = PluReply::unconfirmed;
        }
        if (record < records) verdicts[record] = verdict;
    }
    return verdicts;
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
            co_await pushAnswered(host, port, records, timings,
                                  {casPluRecord, casReplyEnd, judgeCasReply, kCasPushReplyLimit,
                                   timings.casReplySilence, true, casRefusal},
                                  tally);
            break;
        case ScaleProtocol::xmlGeneric:
            co_await pushAnswered(host, port, records, timings,
                                  {xmlPluRecord, xmlReplyEnd, judgeXmlReply, kXmlReplyLimit,
                                   timings.xmlReplySilence, false, xmlRefusal},
                                  tally);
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
