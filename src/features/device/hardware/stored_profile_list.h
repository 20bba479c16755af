#pragma once

#include <QString>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/json/json.h"
#include "platform/secure_store.h"

namespace kv {

// The part of StoredProfileList that does not depend on the record type.
class StoredJsonArray {
public:
    StoredJsonArray(SecureStore& store, QString key, const char* what);

    // The stored text; nothing when the key is absent or holds the empty text.
    std::optional<QString> text() const;
    // The stored text as a JSON array; a discarded value when it is not one.
    static Json parseArray(const QString& text);
    void warnUnreadable(const char* why) const;
    // Copies `text` to the first free key of "<key>.unreadable", "<key>.unreadable.2", ...
    void setAside(const QString& text);
    // Writes the array, together with `alongside` (other keys of the store), as one change.
    void replace(const Json& array, const std::map<QString, QString>& alongside = {});

private:
    SecureStore& store_;
    QString key_;
    const char* what_;
};

// A list of profiles kept as the JSON text of one array under one key of the encrypted store.
//
// Reading is lenient per element: an element that cannot be read is left out and the others are
// kept. A text that is not a JSON array, or a non-empty array none of whose elements can be read,
// gives no list (the caller then uses its defaults). Reading never writes.
//
// Writing never loses what the store held: before a new list replaces a stored text that could not
// be read in full, that text is copied to a key of its own ("<key>.unreadable", then
// "<key>.unreadable.2", ...). Store errors propagate from both.
template <class T>
class StoredProfileList {
public:
    using ReadOne = std::function<std::optional<T>(const Json&)>;

    StoredProfileList(SecureStore& store, QString key, const char* what, ReadOne readOne)
        : array_(store, std::move(key), what), readOne_(std::move(readOne)) {}

    std::optional<std::vector<T>> read() const {
        const std::optional<QString> text = array_.text();
        if (!text) return std::nullopt;
        return fromText(*text, true);
    }

    // Replaces the stored list; `alongside` are values of other keys written in the same change,
    // so that the list and what depends on it are stored together or not at all.
    void write(const Json& array, const std::map<QString, QString>& alongside = {}) {
        if (const std::optional<QString> text = array_.text(); text && isDamaged(*text))
            array_.setAside(*text);
        array_.replace(array, alongside);
    }

private:
    std::optional<std::vector<T>> fromText(const QString& text, bool warn) const {
        const Json array = StoredJsonArray::parseArray(text);
        if (array.is_discarded()) {
            if (warn) array_.warnUnreadable("is not a JSON list; the defaults are used");
            return std::nullopt;
        }
        std::vector<T> items;
        items.reserve(array.size());
        std::size_t bad = 0;
        for (const Json& element : array) {
            if (auto item = readOne_(element)) {
                items.push_back(std::move(*item));
            } else {
                ++bad;
            }
        }
        if (bad > 0 && items.empty()) {
            if (warn) array_.warnUnreadable("holds no element that can be read; the defaults are used");
            return std::nullopt;
        }
        if (bad > 0 && warn) array_.warnUnreadable("holds elements that cannot be read; they are left out");
        return items;
    }

    bool isDamaged(const QString& text) const {
        const Json array = StoredJsonArray::parseArray(text);
        if (array.is_discarded()) return true;
        for (const Json& element : array) {
            if (!readOne_(element)) return true;
        }
        return false;
    }

    StoredJsonArray array_;
    ReadOne readOne_;
};

// Replaces the first item with the same id in its place, or appends `item`.
template <class T>
void upsertById(std::vector<T>& items, const T& item) {
    const auto it =
        std::find_if(items.begin(), items.end(), [&](const T& other) { return other.id == item.id; });
    if (it != items.end()) {
        *it = item;
    } else {
        items.push_back(item);
    }
}

}  // namespace kv
