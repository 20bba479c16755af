#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace kv::ui {

class Glide;
class StartLabel;
class IconTile;

// A page with a dark navigation column at its start side and the chosen page beside it: the
// settings dialog's tabs, the management panel's tabs.
class SideNavPage : public QWidget {
    Q_OBJECT
public:
    enum class NavStyle {
        row,      // icon and name side by side, a dot at the end of the chosen one (settings)
        compact,  // icon over a one-line name, the chosen one filled with the highlight (management)
    };

    struct Options {
        NavStyle style = NavStyle::row;
        int sidebarWidth = 210;
        QColor sidebar;  // invalid: the navigation role
        // A white strip over the page: the page's icon in a light square and its title.
        bool contentHeader = true;
        // The outer corners of the navigation column (inside a rounded card).
        qreal cornerRadius = 0;
    };

    // One entry of the navigation column; hover and choice glide in over 150 ms.
    class NavItem : public QAbstractButton {
    public:
        NavItem(std::string_view icon, NavStyle style, QWidget* parent);
        bool hovered() const;
        QSize sizeHint() const override;
        // The room the one-line name of an entry takes, in the chosen (bold) look.
        qreal labelWidth() const;
        // The entry's width that shows its name whole, with its icon and its chosen mark.
        int wholeWidth() const;

    protected:
        void checkStateSet() override;
        void nextCheckState() override {}
        void enterEvent(QEnterEvent* event) override;
        void leaveEvent(QEvent* event) override;
        void paintEvent(QPaintEvent* event) override;

    private:
        std::string icon_;
        NavStyle style_;
        Glide* hover_;
        Glide* chosen_;
    };

    explicit SideNavPage(const Options& options, QWidget* parent = nullptr);

    // Adds a page; the first one added is shown first.
    void addPage(const QString& key, std::string_view icon, const QString& title, QWidget* page);
    // A button of the navigation column that opens no page (a back button), before the pages.
    NavItem* addNavAction(const QString& key, std::string_view icon, const QString& title);
    void setTitle(const QString& key, const QString& title);

    // Shows a page without telling (no currentChanged).
    void setCurrent(const QString& key);
    QString current() const;
    QWidget* page(const QString& key) const;
    NavItem* navItem(const QString& key) const;
    QStringList keys() const;
    QString headerTitle() const;

    // A part over the pages, under the header strip (a screen's own header and toolbar).
    void addAboveContent(QWidget* part);

    // Room above and below the navigation entries (a logo, a close button).
    QVBoxLayout* sidebarTop() const { return top_; }
    QVBoxLayout* sidebarBottom() const { return bottom_; }

Q_SIGNALS:
    // The user chose a page.
    void currentChanged(const QString& key);
    // The user tapped a navigation action.
    void actionTriggered(const QString& key);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Entry {
        QString key;
        std::string icon;
        QString title;
        NavItem* item;
        QWidget* page;  // none for an action
    };
    const Entry* entry(const QString& key) const;
    void showPage(const QString& key);
    // Compact entries are as wide as their widest name needs, the column as wide as its entries
    // need, never narrower than asked: no name is cut, in any language.
    void fitNames();

    Options options_;
    std::vector<Entry> entries_;
    QString current_;
    QWidget* sidebar_;
    QVBoxLayout* top_;
    QVBoxLayout* items_;
    QScrollArea* scroll_;  // the entries, scrolling when the window is too low for them
    QVBoxLayout* bottom_;
    QWidget* header_ = nullptr;
    IconTile* headerIcon_ = nullptr;
    StartLabel* headerTitle_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QStackedWidget* stack_;
};

}  // namespace kv::ui
