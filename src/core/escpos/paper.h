#pragma once

namespace kv::escpos {

// The two thermal rolls. Both print 12-dot characters in normal size.
enum class Paper { mm58, mm80 };

inline constexpr int kCharWidthDots = 12;

// Printable width in dots: 384 on 58 mm, 576 on 80 mm.
constexpr int dotWidth(Paper paper) {
    return paper == Paper::mm58 ? 384 : 576;
}

// Characters on one line: 32 on 58 mm, 48 on 80 mm.
constexpr int charsPerLine(Paper paper) {
    return dotWidth(paper) / kCharWidthDots;
}

}  // namespace kv::escpos
