#pragma once

#include <QString>

#include "core/ui/color_roles.h"
#include "core/ui/surface.h"

class QLabel;

namespace kv::ui {

// One figure of the totals under an editor's lines: a small bold label over the amount, on a light
// rounded box. The main one (the total to pay) is larger and takes its tone's colours.
class TotalChip : public Surface {
    Q_OBJECT
public:
    TotalChip(const QString& label, const QString& amount, bool main, const roles::ToneColors& tone,
              QWidget* parent = nullptr);

    QString label() const;
    QString amount() const;

private:
    QLabel* label_;
    QLabel* amount_;
};

}  // namespace kv::ui
