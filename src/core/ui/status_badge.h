#pragma once

#include <QColor>
#include <QWidget>

#include "core/collections/status_tone.h"
#include "core/ui/badge.h"
#include "core/ui/color_roles.h"

namespace kv::ui {

// The colours of a status tone: green, amber, red, blue or grey, each on its pale ground.
roles::ToneColors statusColors(StatusTone tone);

// A status word as the shop reads it: a word of the status table (compared lower-cased and whole)
// in the shop's language, in capitals when it was written in capitals ("OVERDUE"); any other word
// as given, its first character upper-cased.
QString statusText(const QString& status);

// A small rounded badge of a status: the status word as the shop reads it (statusText), small and
// bold, in its ink on its ground.
class StatusBadge : public QWidget {
    Q_OBJECT
public:
    StatusBadge(const QString& text, const QColor& ink, const QColor& ground, QWidget* parent = nullptr);

    // A badge of a status word, its colours from the one status table (compared lower-cased and
    // whole; any other word grey).
    static StatusBadge* fromStatus(const QString& status, QWidget* parent = nullptr);

    QString shownText() const { return statusText(text_); }
    QColor ink() const { return ink_; }
    QColor ground() const { return ground_; }

    QSize sizeHint() const override;

    // The look of a status badge, for painting one in a table cell.
    static Badge::Style style(const QColor& ink, const QColor& ground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor ink_, ground_;
};

}  // namespace kv::ui
