/*
 * Talks to network scales by sending a single CR and collecting what comes back, either as a
 * weight or as a banner that helps to identify the device. Both exchanges share the reply bound
 * and the line end rule, but differ in failure: reading a weight throws, while probing for a
 * banner gives nothing on an input or output error. The parsing functions and the building of a
 * proposed profile need no connection.
 */
#include "features/device/hardware/scale_probe.h"

#include <QRegularExpression>

#include <qcoro/qcorotask.h>

#include "core/errors/exceptions.h"
#include "features/device/hardware/device_socket.h"

namespace kv {
namespace {

constexpr qsizetype kWeightReplyLimit = 4 * 1024;
constexpr qsizetype kBannerEnough = 80;
constexpr int kLongestBannerLabel = 39;

// A weight or a banner ends at its first CR or LF.
qsizetype lineEnd(const QByteArray& received) {
    // The result counts the bytes up to and including the line end, and 0 means the reply goes on:
    // "1.25" followed by CR gives 5.
    for (qsizetype i = 0; i < received.size(); ++i) {
        if (received[i] == '\r' || received[i] == '\n') return i + 1;
    }
    return 0;
}

// A banner ends at its line end, or once it is long enough to tell.
qsizetype bannerEnd(const QByteArray& received) {
    if (const qsizetype end = lineEnd(received)) return end;
    // 80 bytes without a line end still wait for more; 81 end the banner, with all bytes received
    // so far kept.
    return received.size() > kBannerEnough ? received.size() : 0;
}

}  // namespace

std::optional<double> parseWeight(const QString& reply) {
    const std::optional<ScaleWeight> reading = parseWeightReading(reply);
    return reading ? std::optional<double>(reading->value) : std::nullopt;
}

std::optional<ScaleWeight> parseWeightReading(const QString& reply) {
    // In "ST,GS,+0001.250kg" the first match is "+0001.250"; the letters and commas before it are
    // skipped.
    static const QRegularExpression number(QStringLiteral("[-+]?[0-9]+\\.?[0-9]*"));
    static const QRegularExpression unit(QStringLiteral(" *([A-Za-z]+)"));
    const QRegularExpressionMatch match = number.match(reply);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = match.captured().toDouble(&ok);
    // The pattern admits digit runs of any length, so a number too large for a double ends here.
    if (!ok) return std::nullopt;
    // Anchored where the number ends, so that only letters directly after it, or after spaces,
    // count as the unit. An unanchored search would take "GS" from "1.25;GS".
    const QRegularExpressionMatch after =
        unit.match(reply, match.capturedEnd(), QRegularExpression::NormalMatch,
                   QRegularExpression::AnchorAtOffsetMatchOption);
    return ScaleWeight{.value = value, .unit = after.hasMatch() ? after.captured(1) : QString()};
}

// The parameters are taken by value because the coroutine still uses them after suspending, when a
// caller's temporaries may be gone.
QCoro::Task<ScaleWeight> readWeight(ScaleEndpoint scale, ScaleTimings timings) {
    DeviceSocket socket;
    co_await socket.connectTo(scale.host, scale.port, timings.weightConnect);
    ReplyCollector replies(socket, kWeightReplyLimit);
    const auto reply = co_await replies.ask(
        QByteArray(1, '\r'),
        {.silence = timings.weightSilence, .whole = timings.exchange, .write = timings.write}, lineEnd);
    socket.close();
    // A scale that closes the connection, or fills the bound without a line end, said what it had.
    using End = ReplyCollector::Reply::End;
    // Only these two ends are failures. If the scale sends "1.25" and closes without a CR, the
    // text is still parsed and gives 1.25.
    if (reply.end == End::silence || reply.end == End::deadline) {
        throw DeviceIoError(DeviceIoError::Kind::readTimeout,
                            reply.end == End::silence
                                ? QStringLiteral("No reply from the scale at %1").arg(socket.peer())
                                : QStringLiteral("The scale at %1 did not finish its reply within %2 ms")
                                      .arg(socket.peer())
                                      .arg(timings.exchange.count()));
    }
    // Latin-1 turns each byte into one character, so odd bytes cannot make the decoding fail;
    // trimming removes the line end before the text is parsed or quoted.
    const QString text = QString::fromLatin1(reply.bytes).trimmed();
    const auto weight = parseWeightReading(text);
    if (!weight) throw Exception(QStringLiteral("Cannot parse scale response: \"%1\"").arg(text));
    co_return *weight;
}

QCoro::Task<std::optional<QString>> readScaleBanner(QString host, quint16 port,
                                                    std::chrono::milliseconds connect,
                                                    std::chrono::milliseconds silence,
                                                    std::chrono::milliseconds whole) {
    DeviceSocket socket;
    if (!co_await socket.tryConnectTo(host, port, connect)) co_return std::nullopt;
    ReplyCollector replies(socket, kWeightReplyLimit);
    ReplyCollector::Reply banner;
    try {
        banner = co_await replies.ask(QByteArray(1, '\r'),
                                      {.silence = silence, .whole = whole, .write = silence}, bannerEnd);
    } catch (const DeviceIoError&) {
        // A failed exchange is an ordinary outcome of probing and becomes an empty result;
        // exceptions of other types pass through to the caller.
        co_return std::nullopt;
    }
    socket.close();
    using End = ReplyCollector::Reply::End;
    // Silence gives no banner, whereas a reply of just a line end gives an empty text, so the
    // caller can tell that something answered.
    if (banner.end == End::silence || banner.end == End::deadline) co_return std::nullopt;
    co_return QString::fromLatin1(banner.bytes).trimmed();
}

ScaleProfile foundScale(const QString& host, quint16 port, const std::optional<QString>& banner) {
    const QString fallback = QStringLiteral("Scale @ %1:%2").arg(host).arg(port);
    QString label = fallback;
    // The length is measured before unprintable characters are dropped, so a banner of 40
    // characters gives the fallback label even if fewer would remain.
    if (banner && !banner->isEmpty() && banner->size() <= kLongestBannerLabel) {
        QString printable;
        for (const QChar c : *banner) {
            if (c.unicode() >= 0x20 && c.unicode() <= 0x7E) printable += c;
        }
        label = printable + QStringLiteral(" (") + host + QLatin1Char(')');
    }
    // Dropping a leading control character can leave a space in front, which this removes.
    label = label.trimmed();
    if (label.isEmpty()) label = fallback;

    ScaleProfile profile;
    profile.id = QStringLiteral("disc_") + QString(host).replace(QLatin1Char('.'), QLatin1Char('_')) +
                 QLatin1Char('_') + QString::number(port);
    profile.label = label;
    profile.connectionMode = ScaleConnectionMode::networkTcp;
    profile.address = host;
    profile.port = port;
    // Looks at the whole banner, also one too long for a label: 60 characters with a "<" among
    // them give the fallback label but still choose XML.
    profile.protocol =
        banner && banner->contains(QLatin1Char('<')) ? ScaleProtocol::xmlGeneric : ScaleProtocol::casAscii;
    return profile;
}

}  // namespace kv
