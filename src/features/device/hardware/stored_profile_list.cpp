/*
 * Handles the store access and JSON parsing that need no record type, so the list template keeps
 * only the per-element work. The text read here is parsed, judged by the template and, when
 * damaged, copied aside before the new array goes over it.
 */
#include "features/device/hardware/stored_profile_list.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStoredProfiles, "kortiva.hardware.profiles")

namespace kv {

StoredJsonArray::StoredJsonArray(SecureStore& store, QString key, const char* what)
    : store_(store), key_(std::move(key)), what_(what) {}

std::optional<QString> StoredJsonArray::text() const {
    std::optional<QString> text = store_.read(key_);
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}

Json StoredJsonArray::parseArray(const QString& text) {
    Json json = parseJsonOrDiscarded(toStd(text));
    // Valid JSON of another kind, such as an object, becomes the same discarded value as a syntax
    // error, so callers need one test.
    if (!json.is_array()) return Json(Json::value_t::discarded);
    return json;
}

void StoredJsonArray::warnUnreadable(const char* why) const {
    qCWarning(lcStoredProfiles).noquote() << "the stored" << what_ << why;
}

void StoredJsonArray::setAside(const QString& text) {
    QString target = key_ + QStringLiteral(".unreadable");
    // With ".unreadable" and ".unreadable.2" taken, the loop stops at ".unreadable.3"; no earlier
    // copy is overwritten.
    for (int n = 2; store_.containsKey(target); ++n) target = key_ + QStringLiteral(".unreadable.%1").arg(n);
    store_.write(target, text);
    qCWarning(lcStoredProfiles).noquote()
        << "the stored" << what_ << "could not be read in full; kept as" << target;
}

void StoredJsonArray::replace(const Json& array, const std::map<QString, QString>& alongside) {
    if (alongside.empty()) {
        store_.write(key_, toQ(array.dump()));
        return;
    }
    std::map<QString, QString> values = alongside;
    // Set after the copy, so the array wins if `alongside` also names this key.
    values[key_] = toQ(array.dump());
    store_.writeMany(values);
}

}  // namespace kv
