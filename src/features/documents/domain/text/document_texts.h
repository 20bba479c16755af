#pragma once

// The plain-text forms of the printed documents (declared with their ESC/POS forms in
// document_builders.h), each in the format of its context, with the merchant's header and the labels
// in the context's language. Widths count UTF-16 code units, nothing is reordered for right-to-left
// labels, every line ends with "\n". They print nothing and never fail for a well-formed record.
//
// - An invoice, a quote, a supplier purchase order: 58 mm (32 columns) for mm58, A4 (80) for a4, the
//   80 mm text (42) for mm80 and a5.
// - A register shift report: 58 mm (32 columns), 80 mm (42), and a wide layout for A4 (80) and A5
//   (64). The totals sections appear when the shift carries its summary.
// - The receipt of a sale, for printers that take text: 32 columns for mm58, 42 for every other
//   format (a4 and a5 print the 42-column receipt too), closed by the shop's footer note.

#include "features/documents/domain/document_builders.h"
