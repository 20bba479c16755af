// The bare baseline of startup_bench: a minimal Qt window over the terminal's database, the way a
// plain program would do it. It opens the database (KORTIVA_HOME's), reads a page of 12 product
// names with a prepared statement, shows itself maximised and paints them; then reads and paints the
// first 12 products whose name holds the search word. It writes the moment of its first paint where
// KORTIVA_FIRST_PAINT_STAMP says (the monotonic clock, nanoseconds), prints when the search was
// asked and shown, then its memory.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void say(const char* key, double value) {
    std::printf("%s=%.3f\n", key, value);
}

class BareWindow : public QWidget {
public:
    explicit BareWindow(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        read("SELECT name FROM products ORDER BY id LIMIT 12", nullptr);
    }
    ~BareWindow() override { sqlite3_close(db_); }

    void search(const char* word) {
        const std::string pattern = std::string("%") + word + "%";
        read("SELECT name FROM products WHERE name LIKE ?1 ORDER BY id LIMIT 12", pattern.c_str());
        repaint();
    }
    int shown() const { return static_cast<int>(names_.size()); }
    bool painted() const { return painted_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!painted_) {
            painted_ = true;
            QFile stamp(qEnvironmentVariable("KORTIVA_FIRST_PAINT_STAMP"));
            if (stamp.open(QIODevice::WriteOnly)) stamp.write(QByteArray::number(nowNs()));
        }
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        int y = 40;
        for (const QString& name : names_) {
            p.drawText(40, y, name);
            y += 24;
        }
    }

private:
    void read(const char* sql, const char* parameter) {
        names_.clear();
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        if (parameter) sqlite3_bind_text(s, 1, parameter, -1, SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            names_.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
        }
        sqlite3_finalize(s);
    }

    sqlite3* db_ = nullptr;
    QStringList names_;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    say("main_ns", static_cast<double>(nowNs()));
    QApplication app(argc, argv);
    say("qapp_ns", static_cast<double>(nowNs()));
    BareWindow window(QDir(qEnvironmentVariable("KORTIVA_HOME")).filePath("data/kortiva_pos.sqlite"));
    window.showMaximized();
    QElapsedTimer waited;
    waited.start();
    while (!window.painted() && waited.elapsed() < 10000) QTest::qWait(1);
    if (!window.painted() || window.shown() == 0) return 1;
    say("typed_ns", static_cast<double>(nowNs()));
    window.search("saffron");
    say("found_ns", static_cast<double>(nowNs()));
    if (window.shown() == 0) return 1;
    QTest::qWait(1000);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const double mib = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        if (line.startsWith("VmRSS:")) say("rss_MiB", mib);
        if (line.startsWith("VmHWM:")) say("peak_rss_MiB", mib);
    }
    return 0;
}
