#pragma once

// What the screen benchmarks share: a window that notes when it painted a step's result, the steps of
// a visit timed on the window's thread's event loop (its largest gap, a 1 ms timer's ticks, and the
// time until painted), the process's memory, the type and icon font loaded as a running terminal has
// them, and the figures' medians with their least and largest.

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/i18n/app_translations.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"

namespace kv::bench {

using Clock = std::chrono::steady_clock;

// ---- Steps, timed -------------------------------------------------------------------------------

// The window of the runs. It notes when it has painted with the step's result ready when the paint
// began (an update request handled): a step counts as shown once the window painted it.
class Window : public QWidget {
public:
    std::function<bool()> ready;
    std::optional<Clock::time_point> shownAt;

protected:
    bool event(QEvent* e) override {
        const bool wasReady = e->type() == QEvent::UpdateRequest && ready && !shownAt && ready();
        const bool handled = QWidget::event(e);
        if (wasReady) shownAt = Clock::now();
        return handled;
    }
};

struct Figure {
    double held = 0;
    double paint = 0;
};

struct Step {
    std::string name;
    std::function<void()> act;
    std::function<bool()> ready;              // what the step shows is there to paint
    std::function<bool()> settled = nullptr;  // and its animation has ended
};

inline Window* stage = nullptr;

// Runs a step on this (the window's) thread's event loop until it is painted and settled.
inline Figure run(const Step& step) {
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    stage->shownAt.reset();
    stage->ready = step.ready;
    const Clock::time_point begun = Clock::now();
    Clock::time_point last = begun;
    double gap = 0;
    bool timedOut = false;
    const auto done = [&] { return stage->shownAt && (!step.settled || step.settled()); };
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        gap = std::max(gap, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        if (done()) loop.quit();
        if (now - begun > std::chrono::seconds(60)) {
            timedOut = true;
            loop.quit();
        }
        // Nothing was left to paint (the step changed nothing on screen): paint once.
        if (!stage->shownAt && step.ready() && now - begun > std::chrono::milliseconds(500)) stage->update();
    });
    step.act();
    last = Clock::now();
    gap = std::chrono::duration<double, std::milli>(last - begun).count();
    tick.start();
    loop.exec();
    stage->ready = nullptr;
    if (timedOut) {
        std::fprintf(stderr, "step %s did not end\n", step.name.c_str());
        std::exit(1);
    }
    return {gap, std::chrono::duration<double, std::milli>(*stage->shownAt - begun).count()};
}

// A visit's figures: each step's, in order, and the memory after the first page and after 20 steps.
struct Visit {
    std::vector<std::pair<std::string, Figure>> steps;
    double rssFirstPage = 0;
    double rssAfter = 0;
    double rssWhole = 0;  // where a screen fills in after its first page: once it is whole
    double peak = 0;      // VmHWM at the end
};

// VmRSS of this process, in MiB.
inline double rssMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').at(0).toDouble() / 1024;
    return 0;
}

inline Visit runVisit(const std::vector<Step>& steps) {
    Visit visit;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        visit.steps.emplace_back(steps[i].name, run(steps[i]));
        if (i == 0) visit.rssFirstPage = rssMiB();
        if (i == 20) visit.rssAfter = rssMiB();
    }
    if (visit.rssAfter == 0) visit.rssAfter = rssMiB();
    return visit;
}

struct Stats {
    double median = 0, min = 0, max = 0;
    int n = 0;
};

inline Stats statsOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back(), static_cast<int>(v.size())};
}

inline QJsonArray statsJson(const Stats& s) {
    return {s.median, s.min, s.max, s.n};
}

inline QString shown(const Stats& s) {
    return QStringLiteral("%1 [%2–%3]").arg(s.median, 0, 'f', 2).arg(s.min, 0, 'f', 2).arg(s.max, 0, 'f', 2);
}

// The stage (a 1366 × 768 window with a column layout) shown and painted once, with the type and the
// icon font loaded at the kit's sizes and the translations read, as a running terminal has them when
// the user opens a screen:
// what a first text at a size costs a process (its font found and loaded) is not the screens'. The
// bare screens start from the same.
inline void openStage() {
    stage = new Window;
    stage->resize(1366, 768);
    auto* column = new QVBoxLayout(stage);
    auto* label = new QLabel(QStringLiteral("Kortiva"), stage);
    column->addWidget(label);
    stage->show();
    stage->repaint();
    delete label;
    QImage type(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&type);
    // The icon font first: a font added to the application's (as the icon font is, at a terminal's
    // start) empties the cache of fonts loaded before it.
    for (int size = 10; size <= 36; ++size) {
        ui::icon::paint(p, "receipt_long", QRectF(0, 0, size, size), Qt::black);
        (void)QFontMetricsF(ui::icon::font(size), stage).height();
    }
    for (int size = 9; size <= 24; ++size) {
        for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
            const QFont font = ui::sizedFont(stage->font(), size, weight);
            p.setFont(font);
            p.drawText(QPointF(0, 32), QStringLiteral("Kortiva 0123"));
            (void)QFontMetricsF(font, stage).height();  // what a layout asks of the font: its common metrics
        }
    }
    (void)kv::tr("save");  // the translations, read once at a terminal's start
    p.end();
    QCoreApplication::processEvents();
}

// A visit as one line of JSON (what a cold child prints) and back.
inline QJsonObject visitJson(const Visit& v) {
    QJsonArray steps;
    for (const auto& [name, f] : v.steps)
        steps.append(QJsonArray{QString::fromStdString(name), f.held, f.paint});
    return {{QStringLiteral("steps"), steps},
            {QStringLiteral("rss_first"), v.rssFirstPage},
            {QStringLiteral("rss_after"), v.rssAfter},
            {QStringLiteral("rss_whole"), v.rssWhole},
            {QStringLiteral("peak"), v.peak}};
}

inline Visit visitFrom(const QJsonObject& o) {
    Visit v;
    for (const QJsonValue& s : o.value(QStringLiteral("steps")).toArray()) {
        const QJsonArray a = s.toArray();
        v.steps.emplace_back(a.at(0).toString().toStdString(),
                             Figure{a.at(1).toDouble(), a.at(2).toDouble()});
    }
    v.rssFirstPage = o.value(QStringLiteral("rss_first")).toDouble();
    v.rssAfter = o.value(QStringLiteral("rss_after")).toDouble();
    v.rssWhole = o.value(QStringLiteral("rss_whole")).toDouble();
    v.peak = o.value(QStringLiteral("peak")).toDouble();
    return v;
}

// The "--name=value" arguments of a benchmark by name, each one of `known`; exits on any other.
inline std::map<QString, QString> benchArguments(int argc, char** argv, const QStringList& known) {
    std::map<QString, QString> values;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QString name = a.section(QLatin1Char('='), 0, 0).mid(2);
        if (!a.startsWith(QLatin1String("--")) || !a.contains(QLatin1Char('=')) || !known.contains(name)) {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            std::exit(2);
        }
        values[name] = a.section(QLatin1Char('='), 1);
    }
    return values;
}

using Visits = std::map<std::string, std::vector<Visit>>;

// Every step's figures of the screen `ours` beside its bare way, printed as a table under `title`
// and given as JSON, in the order of a visit: warm, all its occurrences; cold, its first occurrence
// in each process.
inline QJsonArray stepFigures(const char* title, Visits& warm, Visits& cold, const std::string& ours,
                              const std::string& bare) {
    std::vector<std::string> names;
    for (const auto& [name, f] : (warm[ours].empty() ? cold[ours] : warm[ours]).front().steps)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    QJsonArray stepsJson;
    std::printf("\n%-34s %-26s %-26s %-26s %-26s\n", title, "held", "held, bare", "paint", "paint, bare");
    for (const std::string& name : names) {
        QJsonObject stepJson{{QStringLiteral("step"), QString::fromStdString(name)}};
        for (const bool isCold : {false, true}) {
            std::map<std::string, std::vector<double>> held, paint;
            for (const std::string& kind : {ours, bare}) {
                for (const Visit& v : (isCold ? cold : warm)[kind]) {
                    for (const auto& [n, f] : v.steps) {
                        if (n != name) continue;
                        held[kind].push_back(f.held);
                        paint[kind].push_back(f.paint);
                        if (isCold) break;
                    }
                }
            }
            if (held[ours].empty()) continue;
            const Stats h = statsOf(held[ours]), hb = statsOf(held[bare]), p = statsOf(paint[ours]),
                        pb = statsOf(paint[bare]);
            std::printf("%-34s %-26s %-26s %-26s %-26s\n", (name + (isCold ? ", cold" : ", warm")).c_str(),
                        shown(h).toUtf8().constData(), shown(hb).toUtf8().constData(),
                        shown(p).toUtf8().constData(), shown(pb).toUtf8().constData());
            stepJson.insert(isCold ? QStringLiteral("cold") : QStringLiteral("warm"),
                            QJsonObject{{QStringLiteral("held"), statsJson(h)},
                                        {QStringLiteral("held_bare"), statsJson(hb)},
                                        {QStringLiteral("paint"), statsJson(p)},
                                        {QStringLiteral("paint_bare"), statsJson(pb)}});
        }
        stepsJson.append(stepJson);
    }
    return stepsJson;
}

}  // namespace kv::bench
