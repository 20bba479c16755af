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

// The area a list screen draws in, showing one of: the content (a table), a spinner while it loads,
// an empty placeholder, or why it could not load:
// - queued: a change kept offline ("Saved Offline", orange, cloud upload);
// - offline: the server cannot be reached ("You are offline", orange, Wi-Fi off);
// - error: "Unable to load data" in red, with the message itself below;
// each with a Retry button when a retry action is given. A content loaded while offline (the copy
// kept last time) shows with a slim orange line above it saying so.
class LoadArea : public QWidget {
    Q_OBJECT
public:
    enum class Mode { content, loading, empty, problem };

    explicit LoadArea(QWidget* content, QWidget* parent = nullptr);

    void showContent(bool fromCache = false);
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
    QWidget* cacheLine_;
    StartLabel* cacheText_;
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
