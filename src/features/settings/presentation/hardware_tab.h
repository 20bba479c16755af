#pragma once

#include <QWidget>

#include <vector>

#include "features/settings/presentation/settings_pieces.h"

namespace kv {

// The hardware tab: the peripheral switches. They show fixed values (scanner and drawer on, scale
// and customer display off) and store nothing.
class HardwareTab : public QWidget {
    Q_OBJECT
public:
    explicit HardwareTab(QWidget* parent);
    ui::ToggleRow* tile(int index) const { return tiles_[static_cast<std::size_t>(index)]; }

protected:
    void changeEvent(QEvent* event) override;

private:
    settings_ui::Texts texts_;
    std::vector<ui::ToggleRow*> tiles_;
};

}  // namespace kv
