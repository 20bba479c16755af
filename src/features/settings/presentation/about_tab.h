#pragma once

#include <QWidget>

#include "features/settings/presentation/settings_pieces.h"

namespace kv {

// The about panel: the logo, the product's name, its version and the maker.
class AboutTab : public QWidget {
    Q_OBJECT
public:
    explicit AboutTab(QWidget* parent);

private:
    settings_ui::Texts texts_;
};

}  // namespace kv
