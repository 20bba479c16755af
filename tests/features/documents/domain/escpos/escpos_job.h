#pragma once

// Reading and writing out ESC/POS jobs in the document tests.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

#include "escpos_test_bytes.h"

namespace kv::test {

// A job written out by hand: command bytes from hex, texts as their Latin-1 bytes.
class Job {
public:
    Job& cmd(const char* hex) {
        bytes_ += hexBytes(hex);
        return *this;
    }
    Job& text(const char* latin1) {
        bytes_ += QByteArray(latin1);
        return *this;
    }
    Job& rule(int n, char ch = '-') {
        bytes_ += QByteArray(n, ch);
        return *this;
    }
    QString hex() const { return hexText(bytes_); }

private:
    QByteArray bytes_;
};

// The end of every job: feed two lines, five line feeds, full cut.
inline const QByteArray kJobEnd = hexBytes("1B 64 02 0A 0A 0A 0A 0A 1D 56 30");

inline std::vector<EscPosItem> scan(const QByteArray& job) {
    bool ok = false;
    auto items = scanEscPos(job, &ok);
    EXPECT_TRUE(ok) << "a byte the writer never sends";
    return items;
}

inline std::vector<EscPosItem> imagesOf(const std::vector<EscPosItem>& items) {
    std::vector<EscPosItem> out;
    for (const auto& item : items) {
        if (item.kind == EscPosItem::image) out.push_back(item);
    }
    return out;
}

// The texts of the job, in order (each run between commands).
inline QStringList textsOf(const std::vector<EscPosItem>& items) {
    QStringList out;
    for (const auto& item : items) {
        if (item.kind == EscPosItem::text) out << QString::fromLatin1(item.bytes);
    }
    return out;
}

inline QStringList textsOf(const QByteArray& job) {
    return textsOf(scan(job));
}

}  // namespace kv::test
