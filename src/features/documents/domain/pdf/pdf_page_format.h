#pragma once

#include <QSizeF>

namespace kv::pdf {

// A portrait page of a printed document, in points (72 to the inch), with the margins every
// document keeps: 28 pt left and right, 24 pt top and bottom.
struct PdfPageFormat {
    const char* name;
    QSizeF size;

    static constexpr double kMarginX = 28;
    static constexpr double kMarginY = 24;

    double contentWidth() const { return size.width() - 2 * kMarginX; }
};

inline const PdfPageFormat kA4{"A4", QSizeF(595.28, 841.89)};
inline const PdfPageFormat kA5{"A5", QSizeF(419.53, 595.28)};

}  // namespace kv::pdf
