#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

#include "core/collections/load_problem.h"

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace kv::ui {

class Button;
class LoadingState;
class StartLabel;
class IconTile;

// What a list shows when it has nothing: centred, the icon (36, light grey) in a 72 × 72 rounded
// light box, and the text (14, light grey) below it. A tab's placeholder before and without rows.
class EmptyPlaceholder : public QWidget {
    Q_OBJECT
public:
    EmptyPlaceholder(std::string_view icon, const QString& text, QWidget* parent = nullptr);
    void setIcon(std::string_view icon);
    void setText(const QString& text);
    QString text() const;

private:
    QLabel* icon_;
    QLabel* text_;
    std::string iconName_;
};

// A slim rounded line in the offline tone, an icon before a short text, that says what the figures
// near it are: the copy of a list kept on this terminal, or figures that may be out of date. A list's
// load area shows it over the list; a form opened from such a list shows it over what it offers.
class MarkLine : public QWidget {
    Q_OBJECT
public:
    explicit MarkLine(QWidget* parent = nullptr);
    // A mark saying, in `text`, that the figures near it may be out of date; hidden until shown.
    static MarkLine* outOfDate(const QString& text, QWidget* parent);

    void set(std::string_view icon, const QString& text);
    QString text() const;
    // Shows or hides the mark; whether that changed it (what holds it then fits its content again).
    bool setShown(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* icon_;
    StartLabel* text_;
};

// What the mark line over a list's content says of it.
enum class ContentMark {
    none,
    fromCache,       // the copy kept last time, read while offline
    mayBeOutOfDate,  // a change the back office may have made since is not shown yet
};

// The area a list screen draws in, showing one of: the content (a table), a spinner while it loads,
// an empty placeholder, or why it could not load:
// - queued: a change kept offline ("Saved Offline", orange, cloud upload);
// - offline: the server cannot be reached ("You are offline", orange, Wi-Fi off);
// - error: "Unable to load data" in red, with the message itself below;
// each with a Retry button when a retry action is given. A content loaded while offline (the copy
// kept last time), or whose figures may be out of date, shows with a mark line above it saying so.
class LoadArea : public QWidget {
    Q_OBJECT
public:
    enum class Mode { content, loading, empty, problem };

    explicit LoadArea(QWidget* content, QWidget* parent = nullptr);

    void showContent(bool fromCache = false);
    void showContent(ContentMark mark);
    void showLoading();
    void showEmpty(std::string_view icon, const QString& text);
    void showProblem(const LoadProblem& problem, std::function<void()> retry = {});
    // A message that reaches the screen only as text, classified by classifyLoadMessage.
    void showMessage(const QString& message, std::function<void()> retry = {});

    Mode mode() const { return mode_; }
    LoadProblemKind problemKind() const { return problem_.kind; }
    QString problemTitle() const;
    QString problemHint() const;
    bool offersRetry() const;
    bool showsCacheLine() const;
    // The mark over the content shown (none while something else shows).
    ContentMark contentMark() const;
    QString markText() const;
    QWidget* content() const { return content_; }
    EmptyPlaceholder* placeholder() const { return empty_; }
    // Whether the area is as tall as the page it shows (a short list in a column), rather than as
    // its tallest page (the default: a table that fills a screen keeps its height).
    void setFitsShownPage(bool fits);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyProblem();
    void showPage(QWidget* page, bool refit = false);

    Mode mode_ = Mode::content;
    bool fitsShownPage_ = false;
    LoadProblem problem_;
    std::function<void()> retry_;
    QStackedLayout* stack_;
    QWidget* contentPage_;
    void applyMark();

    ContentMark mark_ = ContentMark::none;
    MarkLine* markLine_;
    QWidget* content_;
    LoadingState* loading_;
    EmptyPlaceholder* empty_;
    QWidget* problemPage_;
    IconTile* problemIcon_;
    StartLabel* problemTitle_;
    StartLabel* problemHint_;
    Button* retryButton_;
};

}  // namespace kv::ui
