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

bool endsLine(const QByteArray& reply) {
    return reply.contains('\r') || reply.contains('\n');
}

}  // namespace

std::optional<double> parseWeight(const QString& reply) {
    const std::optional<ScaleWeight> reading = parseWeightReading(reply);
    return reading ? std::optional<double>(reading->value) : std::nullopt;
}

std::optional<ScaleWeight> parseWeightReading(const QString& reply) {
    static const QRegularExpression number(QStringLiteral("[-+]?[0-9]+\\.?[0-9]*"));
    static const QRegularExpression unit(QStringLiteral(" *([A-Za-z]+)"));
    const QRegularExpressionMatch match = number.match(reply);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = match.captured().toDouble(&ok);
    if (!ok) return std::nullopt;
    const QRegularExpressionMatch after =
        unit.match(reply, match.capturedEnd(), QRegularExpression::NormalMatch,
                   QRegularExpression::AnchorAtOffsetMatchOption);
    return ScaleWeight{.value = value, .unit = after.hasMatch() ? after.captured(1) : QString()};
}

QCoro::Task<ScaleWeight> readWeight(ScaleEndpoint scale, ScaleTimings timings) {
    DeviceSocket socket;
    co_await socket.connectTo(scale.host, scale.port, timings.weightConnect);
    co_await socket.writeAll(QByteArray(1, '\r'), timings.write);
    QByteArray reply;
    while (!endsLine(reply) && reply.size() < kWeightReplyLimit) {
        const auto chunk = co_await socket.readChunk(timings.weightSilence, kWeightReplyLimit - reply.size());
        if (chunk.status == DeviceSocket::Chunk::Status::closed) break;
        if (chunk.status == DeviceSocket::Chunk::Status::silent) {
            throw DeviceIoError(DeviceIoError::Kind::readTimeout,
                                QStringLiteral("No reply from the scale at %1").arg(socket.peer()));
        }
        reply += chunk.bytes;
    }
    socket.close();
    const QString text = QString::fromLatin1(reply).trimmed();
    const auto weight = parseWeightReading(text);
    if (!weight) throw Exception(QStringLiteral("Cannot parse scale response: \"%1\"").arg(text));
    co_return *weight;
}

QCoro::Task<std::optional<QString>> readScaleBanner(QString host, quint16 port,
                                                    std::chrono::milliseconds connect,
                                                    std::chrono::milliseconds silence) {
    DeviceSocket socket;
    if (!co_await socket.tryConnectTo(host, port, connect)) co_return std::nullopt;
    try {
        co_await socket.writeAll(QByteArray(1, '\r'), silence);
    } catch (const DeviceIoError&) {
        co_return std::nullopt;
    }
    QByteArray banner;
    while (banner.size() <= kBannerEnough && !endsLine(banner)) {
        const auto chunk = co_await socket.readChunk(silence, kWeightReplyLimit);
        if (chunk.status == DeviceSocket::Chunk::Status::closed) break;
        if (chunk.status == DeviceSocket::Chunk::Status::silent) co_return std::nullopt;
        banner += chunk.bytes;
    }
    socket.close();
    co_return QString::fromLatin1(banner).trimmed();
}

ScaleProfile foundScale(const QString& host, quint16 port, const std::optional<QString>& banner) {
    const QString fallback = QStringLiteral("Scale @ %1:%2").arg(host).arg(port);
    QString label = fallback;
    if (banner && !banner->isEmpty() && banner->size() <= kLongestBannerLabel) {
        QString printable;
        for (const QChar c : *banner) {
            if (c.unicode() >= 0x20 && c.unicode() <= 0x7E) printable += c;
        }
        label = printable + QStringLiteral(" (") + host + QLatin1Char(')');
    }
    label = label.trimmed();
    if (label.isEmpty()) label = fallback;

    ScaleProfile profile;
    profile.id = QStringLiteral("disc_") + QString(host).replace(QLatin1Char('.'), QLatin1Char('_')) +
                 QLatin1Char('_') + QString::number(port);
    profile.label = label;
    profile.connectionMode = ScaleConnectionMode::networkTcp;
    profile.address = host;
    profile.port = port;
    profile.protocol =
        banner && banner->contains(QLatin1Char('<')) ? ScaleProtocol::xmlGeneric : ScaleProtocol::casAscii;
    return profile;
}

}  // namespace kv
