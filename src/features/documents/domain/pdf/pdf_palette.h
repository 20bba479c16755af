#pragma once

#include <QColor>

namespace kv::pdf {

// A colour that carries a meaning on the documents: the strong form for text, bands and filled
// badges, the light tint behind coloured text.
struct PdfColor {
    QColor strong;
    QColor tint;
};

namespace palette {

inline QColor rgb(double r, double g, double b) {
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}

// Indigo is the documents' identity colour (header band, items, document number, grand total);
// slate is the colour of labels, table heads and secondary text.
inline const PdfColor indigo{rgb(0.388, 0.4, 0.945), rgb(0.933, 0.949, 1.0)};
inline const PdfColor blue{rgb(0.231, 0.51, 0.965), rgb(0.933, 0.949, 1.0)};
inline const PdfColor green{rgb(0.063, 0.725, 0.506), rgb(0.925, 0.992, 0.961)};
inline const PdfColor red{rgb(0.937, 0.267, 0.267), rgb(1.0, 0.949, 0.949)};
inline const PdfColor amber{rgb(0.961, 0.62, 0.043), rgb(1.0, 0.988, 0.925)};
inline const PdfColor violet{rgb(0.545, 0.361, 0.965), rgb(0.961, 0.953, 1.0)};
inline const PdfColor slate{rgb(0.278, 0.337, 0.412), rgb(0.945, 0.961, 0.976)};

// Greys of the frame: amounts, borders and rules, the information bar's background, the band's
// second line.
inline const QColor darkText = rgb(0.2, 0.255, 0.333);
inline const QColor border = rgb(0.886, 0.91, 0.941);
inline const QColor rule = rgb(0.8, 0.835, 0.882);
inline const QColor barBackground = rgb(0.973, 0.98, 0.988);
inline const QColor bandSubtitle = rgb(0.878, 0.906, 1.0);

}  // namespace palette
}  // namespace kv::pdf
