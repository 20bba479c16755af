#include "features/device/hardware/plu_read_back.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

#include <qcoro/qcorotask.h>

#include "core/i18n/app_translations.h"
#include "features/device/hardware/device_socket.h"

namespace kv {
namespace {

constexpr std::int64_t kMaxCasPlu = 500;
constexpr int kCasMissesToStop = 20;
constexpr qsizetype kCasReadReplyLimit = 4 * 1024;
constexpr qsizetype kListReplyLimit = 1024 * 1024;
constexpr qsizetype kRawEnough = 4096;

std::optional<std::int64_t> integerText(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

std::optional<double> numberText(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The text between <tag> and </tag> at their first occurrence within one line, trimmed; nothing
// when the element has no such tag.
std::optional<QString> tagText(const QString& element, const QString& tag) {
    const QRegularExpression pattern(
        QStringLiteral("<%1>([^\\n]*?)</%1>").arg(QRegularExpression::escape(tag)));
    const QRegularExpressionMatch match = pattern.match(element);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).trimmed();
}

ScalePluEntry xmlEntry(const QString& element, std::int64_t plu) {
    ScalePluEntry entry;
    entry.plu = plu;
    entry.name = tagText(element, QStringLiteral("Name"))
                     .value_or(tagText(element, QStringLiteral("name")).value_or(QString()));
    std::optional<double> price;
    if (auto text = tagText(element, QStringLiteral("Price"))) price = numberText(*text);
    if (!price) {
        if (auto text = tagText(element, QStringLiteral("price"))) price = numberText(*text);
    }
    entry.price = price.value_or(0);
    entry.unit = tagText(element, QStringLiteral("Unit"))
                     .value_or(tagText(element, QStringLiteral("unit")).value_or(QStringLiteral("kg")));
    return entry;
}

std::optional<std::int64_t> xmlNumber(const QString& element) {
    std::optional<std::int64_t> number;
    if (auto text = tagText(element, QStringLiteral("Number"))) number = integerText(*text);
    if (!number) {
        if (auto text = tagText(element, QStringLiteral("number"))) number = integerText(*text);
    }
    return number;
}

// One CAS reply: a bare NAK byte, else one line up to its LF (line ends before it skipped).
qsizetype casLineEnd(const QByteArray& received) {
    qsizetype start = 0;
    while (start < received.size() && (received[start] == '\r' || received[start] == '\n')) ++start;
    if (start == received.size()) return 0;
    if (received[start] == '\x15') return start + 1;
    const qsizetype lineEnd = received.indexOf('\n', start);
    return lineEnd < 0 ? 0 : lineEnd + 1;
}

qsizetype xmlListEnd(const QByteArray& received) {
    for (const char* closing : {"</PLUList>", "</pluList>"}) {
        if (const qsizetype at = received.indexOf(closing); at >= 0) return at + qstrlen(closing);
    }
    return 0;
}

// Everything past 4096 characters, the chunk that crossed the line included.
qsizetype rawListEnd(const QByteArray& received) {
    return received.size() > kRawEnough ? received.size() : 0;
}

using End = ReplyCollector::Reply::End;

// A read-back that did not come to its end is a failure, never a shorter (or empty) table: a reply
// that ran out of time, that the scale cut off by closing the connection, or that stopped half-way.
[[noreturn]] void failRead(End end, const DeviceSocket& socket, bool saidSomething) {
    const QString peer = socket.peer();
    switch (end) {
        case End::deadline:
        case End::busy:
            //% "The scale at %1 did not finish its reply in time"
            throw DeviceIoError(DeviceIoError::Kind::readTimeout, kv::tr("scale_read_timed_out").arg(peer));
        case End::closed:
            //% "The scale at %1 closed the connection in the middle of its reply"
            throw DeviceIoError(DeviceIoError::Kind::replyCut, kv::tr("scale_read_closed").arg(peer));
        case End::silence:
        case End::complete:
        case End::limit:
            break;
    }
    if (!saidSomething) {
        //% "No reply from the scale at %1"
        throw DeviceIoError(DeviceIoError::Kind::readTimeout, kv::tr("scale_read_no_reply").arg(peer));
    }
    //% "The scale at %1 stopped in the middle of its reply"
    throw DeviceIoError(DeviceIoError::Kind::replyCut, kv::tr("scale_read_stopped").arg(peer));
}

bool saidSomething(const QByteArray& bytes) {
    return !bytes.trimmed().isEmpty();
}

QCoro::Task<std::vector<ScalePluEntry>> readCas(const ScaleEndpoint& scale, const ScaleTimings& timings) {
    std::vector<ScalePluEntry> entries;
    DeviceSocket socket;
    co_await socket.connectTo(scale.host, scale.port, timings.casReadConnect);
    socket.setNoDelay();
    ReplyCollector replies(socket, kCasReadReplyLimit);
    const ReplyCollector::Limits limits{.silence = timings.casReadSilence,
                                        .whole = timings.exchange,
                                        .settle = timings.replySettle,
                                        .write = timings.write};
    int misses = 0;
    for (std::int64_t plu = 1; plu <= kMaxCasPlu && misses < kCasMissesToStop; ++plu) {
        const auto reply =
            co_await replies.ask("R,PLU," + QByteArray::number(plu) + "\r\n", limits, casLineEnd);
        // A scale that keeps talking, never finishes a reply or hangs up in it fails the read-back.
        if (reply.unruly() || reply.end == End::closed) failRead(reply.end, socket, true);
        const CasPluReply parsed = parseCasPluReply(reply.bytes, plu);
        // Silence is a miss; a line the scale fell silent in is unfinished, unless it says no.
        if (reply.end == End::silence && saidSomething(reply.bytes) && !parsed.miss)
            failRead(reply.end, socket, true);
        if (parsed.miss) {
            ++misses;
            continue;
        }
        misses = 0;
        if (parsed.entry) entries.push_back(*parsed.entry);
    }
    socket.close();
    co_return entries;
}

// The XML and raw-label lists come in one reply, read within the time of the whole list. A list
// that ran out of time fails.
QCoro::Task<ReplyCollector::Reply> readList(DeviceSocket& socket, const ScaleEndpoint& scale,
                                            std::chrono::milliseconds connect, QByteArray request,
                                            std::chrono::milliseconds silence, const ScaleTimings& timings,
                                            ReplyCollector::ReplyEnd end) {
    co_await socket.connectTo(scale.host, scale.port, connect);
    ReplyCollector replies(socket, kListReplyLimit);
    auto reply = co_await replies.ask(
        std::move(request), {.silence = silence, .whole = timings.listRead, .write = timings.write}, end);
    socket.close();
    if (reply.unruly()) failRead(reply.end, socket, true);
    co_return reply;
}

// The XML list ends at its closing tag (or at the bound of what is read): one that the scale ended
// any other way, or never began, fails.
QCoro::Task<std::vector<ScalePluEntry>> readXml(const ScaleEndpoint& scale, const ScaleTimings& timings) {
    DeviceSocket socket;
    const auto reply = co_await readList(socket, scale, timings.xmlReadConnect,
                                         "<Request><Command>READ_ALL_PLU</Command></Request>\r\n",
                                         timings.xmlReadSilence, timings, xmlListEnd);
    if (reply.end != End::complete && reply.end != End::limit)
        failRead(reply.end, socket, saidSomething(reply.bytes));
    co_return parseXmlPluList(reply.bytes);
}

// The raw list has no end of its own: it ends when the scale falls silent or closes after a whole
// line. A last line left unfinished fails the read, unless the bound of what is read cut it.
QCoro::Task<std::vector<ScalePluEntry>> readRawLabel(const ScaleEndpoint& scale,
                                                     const ScaleTimings& timings) {
    DeviceSocket socket;
    auto reply = co_await readList(socket, scale, timings.rawReadConnect, QByteArray(1, '\x05'),
                                   timings.rawReadSilence, timings, rawListEnd);
    const qsizetype lastLineEnd = reply.bytes.lastIndexOf('\n') + 1;
    if (saidSomething(reply.bytes.mid(lastLineEnd))) {
        if (reply.end != End::complete && reply.end != End::limit) failRead(reply.end, socket, true);
        reply.bytes.truncate(lastLineEnd);
    }
    co_return parseRawPluList(reply.bytes);
}

}  // namespace

CasPluReply parseCasPluReply(const QByteArray& reply, std::int64_t asked) {
    const QString text = QString::fromLatin1(reply).trimmed();
    const QString upper = text.toUpper();
    if (text.isEmpty() || text.startsWith(QChar(0x15)) || upper.contains(QLatin1String("NAK")) ||
        upper.contains(QLatin1String("ERR"))) {
        return {.miss = true};
    }
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() < 5) return {};
    ScalePluEntry entry;
    entry.plu = integerText(fields[2]).value_or(asked);
    entry.name = fields[3].trimmed();
    // Prices travel in thousandths, as the push sends them.
    entry.price = numberText(fields[4]).value_or(0) / 1000;
    entry.unit = fields.size() >= 6 ? fields[5].trimmed() : QStringLiteral("kg");
    if (entry.name.isEmpty()) return {};
    return {.entry = entry};
}

std::vector<ScalePluEntry> parseXmlPluList(const QByteArray& reply) {
    const QString text = QString::fromLatin1(reply);
    const QLatin1String open("<PLU>"), close("</PLU>");
    std::vector<ScalePluEntry> entries;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(open, from);
        if (start < 0) break;
        const qsizetype end = text.indexOf(close, start + open.size());
        if (end < 0) break;
        const QString element = text.mid(start + open.size(), end - start - open.size());
        from = end + close.size();
        const auto number = xmlNumber(element);
        if (!number) continue;
        ScalePluEntry entry = xmlEntry(element, *number);
        if (!entry.name.isEmpty()) entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<ScalePluEntry> parseRawPluList(const QByteArray& reply) {
    std::vector<ScalePluEntry> entries;
    for (const QString& line : QString::fromLatin1(reply).split(QLatin1Char('\n'))) {
        const QStringList fields = line.trimmed().split(QLatin1Char(','));
        if (fields.size() < 3) continue;
        const auto plu = integerText(fields[0]);
        const QString name = fields[1].trimmed();
        if (!plu || name.isEmpty()) continue;
        entries.push_back({*plu, name, numberText(fields[2]).value_or(0), QStringLiteral("kg")});
    }
    return entries;
}

QCoro::Task<std::vector<ScalePluEntry>> readPluTable(ScaleEndpoint scale, ScaleProtocol protocol,
                                                     ScaleTimings timings) {
    switch (protocol) {
        case ScaleProtocol::casAscii:
            co_return co_await readCas(scale, timings);
        case ScaleProtocol::xmlGeneric:
            co_return co_await readXml(scale, timings);
        case ScaleProtocol::rawLabel:
            co_return co_await readRawLabel(scale, timings);
    }
    co_return std::vector<ScalePluEntry>{};
}

}  // namespace kv
