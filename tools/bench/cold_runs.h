#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace kv::bench {

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

// The median of five fresh processes of `program` started with `arguments`, each printing the
// milliseconds of its one timed step; -1 when one of them fails.
inline double medianCold(const QString& program, const QStringList& arguments, int timeoutMs = 120000) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        child.start(program, arguments);
        if (!child.waitForFinished(timeoutMs) || child.exitCode() != 0) return -1;
        runs.push_back(QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble());
    }
    return median(runs);
}

// The same, started with "--cold KIND".
inline double medianCold(const QString& program, const char* kind) {
    return medianCold(program, {QStringLiteral("--cold"), QString::fromLatin1(kind)});
}

}  // namespace kv::bench
