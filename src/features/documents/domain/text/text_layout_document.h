#pragma once

// The one frame of the invoice, quote and purchase-order texts (58 mm, 80 mm and A4). Each document
// describes itself once as a DocumentText; the three layouts below print any such description.

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <vector>

#include "features/documents/domain/document_context.h"
#include "features/documents/domain/text/text_layout.h"

namespace kv::textlayout {

// An information line: the label of `key` and its value.
struct InfoLine {
    std::string_view key;
    QString value;
};

// What one document line prints, on paper rolls (text and thermal) and in the A4 table.
struct ItemText {
    QString name;  // the first line on the rolls
    double quantity = 0;
    ExactAmount price;  // unit price or cost
    Money total;
    QString sku;        // rolls of 80 mm: a line under the name when not empty
    QStringList after;  // rolls of 80 mm: lines under the amounts
    QStringList cells;  // A4: one text per table column
};

// A column of the A4 item table.
struct Column {
    const char* header;
    int width;
    bool rightAligned;
    bool cutToWidth;
};

// A line of the totals: an amount, or a rule that only the 80 mm and A4 layouts draw. The thermal
// rolls print the same lines as the 80 mm text.
struct TotalLine {
    std::string_view rollKey;  // label on 58 mm, followed by ": "; empty: not printed there
    std::string_view key;      // label on 80 mm
    const char* pageLabel;     // A4 label (fixed text)
    Money amount;
    bool onlyAboveZero = false;   // left out when the amount is 0 or less
    bool takenOff = false;        // printed with "-" in front
    bool upperCaseLabel = false;  // the 80 mm label in capitals
    bool bold = false;            // the label in bold on the thermal rolls
    QChar rule;                   // not null: this line is a rule

    bool isRule() const { return !rule.isNull(); }
    // An amount line that is printed: not a rule, and above 0 when it has to be.
    bool printed() const { return !isRule() && (!onlyAboveZero || amount > Money()); }
    // The amount with " DH", "-" in front when it is taken off.
    QString amountText() const;
    // The 80 mm label in the document's language.
    QString rollLabel(const Labels& t) const;
};

inline TotalLine ruleLine(QChar ch) {
    return {.pageLabel = "", .rule = ch};
}

struct PaymentLine {
    QString method;
    Money amount;
};

// The document's last line on 80 mm and A4: a thank-you, or the number of item lines.
enum class Ending { ThankYou, ItemCount };

struct DocumentText {
    std::string_view titleKey;
    std::vector<InfoLine> rollInfo;  // 58 mm
    std::vector<InfoLine> info;      // 80 mm and A4
    std::vector<Column> columns;     // A4 item table
    std::vector<ItemText> items;
    std::vector<TotalLine> totals;
    std::vector<PaymentLine> payments;
    std::optional<QString> notes;
    std::optional<QString> terms;
    bool termsOnRoll = false;  // the 80 mm text prints the terms too
    Ending ending = Ending::ThankYou;
};

// The text of the context's format: 58 mm (32 columns), A4 (80), or the 80 mm text (42) for 80 mm
// and A5 alike, with the merchant's header and the labels of the context.
QString documentText(const DocumentContext& context, const DocumentText& doc);

}  // namespace kv::textlayout
