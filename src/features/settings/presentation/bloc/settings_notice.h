#pragma once

#include <QString>

#include <chrono>
#include <memory>

#include "core/state/broadcast.h"

namespace kv {

// A floating notice the settings dialog shows: its text, what it means (which decides its colour
// and icon) and how long it stays.
struct SettingsNotice {
    enum class Tone {
        plain,    // the toolkit's default look
        success,  // green with a check mark
        warning,  // orange: something partly failed
        error,    // red: something failed
    };

    QString text;
    Tone tone = Tone::plain;
    std::chrono::seconds duration{4};

    static SettingsNotice plain(QString text) { return {std::move(text), Tone::plain}; }
    // The short confirmation of a saved, deleted or sent item (two seconds).
    static SettingsNotice saved(QString text) {
        return {std::move(text), Tone::success, std::chrono::seconds(2)};
    }
    static SettingsNotice success(QString text) { return {std::move(text), Tone::success}; }
    static SettingsNotice warning(QString text) { return {std::move(text), Tone::warning}; }
    static SettingsNotice error(QString text) { return {std::move(text), Tone::error}; }

    bool operator==(const SettingsNotice&) const = default;
};

// The notices of one opening of the settings dialog. Every machine of the dialog posts through
// the same stream; once the dialog has closed, nothing is posted any more.
class SettingsNotices {
public:
    [[nodiscard]] Subscription listen(Broadcast<SettingsNotice>::Listener fn) {
        return stream_.listen(std::move(fn));
    }
    void post(const SettingsNotice& notice) {
        if (!closed_) stream_.emit(notice);
    }
    void close() {
        closed_ = true;
        stream_.clear();
    }
    bool isClosed() const { return closed_; }

private:
    Broadcast<SettingsNotice> stream_;
    bool closed_ = false;
};

}  // namespace kv
