#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>
#include <QStringList>

#include "core/ui/surface.h"

class QHBoxLayout;
class QVBoxLayout;

namespace kv::ui {

// One row of a list of things (a stored profile, a found device): a mark at the start, the title
// over its details (a grey line, a line of badges), then the row's own widgets at the end. On a pale
// rounded ground unless the style gives none.
class ItemRow : public Surface {
    Q_OBJECT
public:
    struct Style {
        qreal titleSize = 14;
        QFont::Weight titleWeight = QFont::Bold;
        QColor titleColor;  // invalid: the strong ink
        QMargins margins{14, 10, 10, 10};
        int spacing = 12;     // between the mark, the texts and the widgets at the end
        int lineSpacing = 6;  // between the title and its details
        bool framed = true;   // on the pale ground with a hairline border
    };

    ItemRow(QWidget* mark, const QString& title, const Style& style, QWidget* parent = nullptr);
    ItemRow(QWidget* mark, const QString& title, QWidget* parent = nullptr)
        : ItemRow(mark, title, Style{}, parent) {}

    // A line of text under the title (11, muted).
    void addDetail(const QString& text);
    // A badge on the line of badges under the title.
    void addBadge(const QString& text, const QColor& ink, const QColor& ground);
    // A badge in the colour on a faint ground of it.
    void addTint(const QString& text, const QColor& colour);
    // A widget at the end of the row, after those added before.
    void addTrailing(QWidget* widget);

    // The title, then each detail and badge in the order added, joined with " | ".
    QString text() const { return words_.join(QStringLiteral(" | ")); }

private:
    QStringList words_;
    QVBoxLayout* texts_;
    QHBoxLayout* badges_ = nullptr;
    QHBoxLayout* row_;
};

}  // namespace kv::ui
