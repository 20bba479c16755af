#pragma once

// Reading ESC/POS jobs in tests: bytes from a hex text, a job as hex text (readable in failures),
// and a job split into the commands the writer uses.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kv::test {

// "1B 24 00 00" -> the four bytes.
inline QByteArray hexBytes(const char* spaced) {
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// The bytes as upper-case hex pairs separated by spaces.
inline QString hexText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// One command of a job: a raster image (with its header and size), a printed text run, or any other
// command with its bytes.
struct EscPosItem {
    enum Kind { text, image, lineFeed, position, align, bold, kanjiOff, feed, cut } kind;
    QByteArray bytes;  // the whole command (for text: the text's bytes)
    int value = 0;     // position in dots, alignment digit, bold flag, feed lines
    int widthBytes = 0, height = 0;
    QByteArray dots;
};

// Splits a job into commands; returns an empty list (and sets ok to false) on a byte the writer
// never sends outside a text.
inline std::vector<EscPosItem> scanEscPos(const QByteArray& job, bool* ok = nullptr) {
    std::vector<EscPosItem> items;
    auto u = [&job](qsizetype i) { return static_cast<unsigned char>(job[i]); };
    qsizetype i = 0;
    const qsizetype n = job.size();
    bool good = true;
    while (i < n) {
        const unsigned char c = u(i);
        if (c == 0x1B && i + 3 < n && u(i + 1) == '$') {
            items.push_back({EscPosItem::position, job.mid(i, 4), u(i + 2) | (u(i + 3) << 8)});
            i += 4;
        } else if (c == 0x1B && i + 2 < n && u(i + 1) == 'a') {
            items.push_back({EscPosItem::align, job.mid(i, 3), u(i + 2) - '0'});
            i += 3;
        } else if (c == 0x1B && i + 2 < n && u(i + 1) == 'E') {
            items.push_back({EscPosItem::bold, job.mid(i, 3), u(i + 2)});
            i += 3;
        } else if (c == 0x1B && i + 2 < n && u(i + 1) == 'd') {
            items.push_back({EscPosItem::feed, job.mid(i, 3), u(i + 2)});
            i += 3;
        } else if (c == 0x1C && i + 1 < n && u(i + 1) == '.') {
            items.push_back({EscPosItem::kanjiOff, job.mid(i, 2)});
            i += 2;
        } else if (c == 0x1D && i + 2 < n && u(i + 1) == 'V') {
            items.push_back({EscPosItem::cut, job.mid(i, 3), u(i + 2)});
            i += 3;
        } else if (c == 0x1D && i + 7 < n && u(i + 1) == 'v' && u(i + 2) == '0') {
            EscPosItem item{EscPosItem::image, job.mid(i, 8)};
            item.widthBytes = u(i + 4) | (u(i + 5) << 8);
            item.height = u(i + 6) | (u(i + 7) << 8);
            item.dots = job.mid(i + 8, qsizetype(item.widthBytes) * item.height);
            items.push_back(item);
            i += 8 + qsizetype(item.widthBytes) * item.height;
        } else if (c == 0x0A) {
            items.push_back({EscPosItem::lineFeed, job.mid(i, 1)});
            ++i;
        } else if (c < 0x20) {
            good = false;
            break;
        } else {
            qsizetype j = i;
            while (j < n && u(j) >= 0x20) ++j;
            items.push_back({EscPosItem::text, job.mid(i, j - i)});
            i = j;
        }
    }
    if (ok) *ok = good;
    if (!good) items.clear();
    return items;
}

}  // namespace kv::test
