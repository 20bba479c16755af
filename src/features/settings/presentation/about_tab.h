#pragma once

#include <QWidget>

namespace kv {

// The about panel: the logo, the product's name, its version and the maker.
class AboutTab : public QWidget {
    Q_OBJECT
public:
    explicit AboutTab(QWidget* parent);
};

}  // namespace kv
