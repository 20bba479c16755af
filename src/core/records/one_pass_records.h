#pragma once

// Described records (record.h) read from big lists in one pass (core/json/one_pass_reader.h): the
// key dispatch and the required-field bitmask come from the record's table. The rules are those of
// the record's strict reading, and anything else is Unreadable, so the caller reads the same bytes
// through fromJson, which says what is wrong. Users link simdjson themselves.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/json/one_pass_reader.h"
#include "core/records/record.h"

namespace kv::records {

// The texts the lists read share beyond one reading (the pages of a long list are read one by one):
// each made once and given to every reading that meets it again. Only texts short enough to be
// names, codes and days are kept; one that no record holds any more (only the table has it) goes
// when the table is full, so what stays once the lists are gone is a few thousand short texts.
class KeptTexts {
public:
    static constexpr std::size_t kLongest = 256;  // UTF-8 bytes

    // Lives as long as the process: a list may still be read while the process ends.
    static KeptTexts& everyList() {
        static auto* texts = new KeptTexts;
        return *texts;
    }

    // The kept text of `utf8` (at most kLongest bytes), made and kept when it is new.
    QString of(std::string_view utf8) {
        const std::lock_guard held(lock_);
        if (const auto seen = texts_.find(utf8); seen != texts_.end()) return seen->second;
        QString made = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        keep(utf8, made);
        return made;
    }

    // The kept text of `utf8`, if any.
    std::optional<QString> find(std::string_view utf8) {
        const std::lock_guard held(lock_);
        if (const auto seen = texts_.find(utf8); seen != texts_.end()) return seen->second;
        return std::nullopt;
    }

    // Keeps `made`, the text of `utf8`, unless that text is kept already.
    void adopt(std::string_view utf8, const QString& made) {
        if (utf8.size() > kLongest) return;
        const std::lock_guard held(lock_);
        if (!texts_.contains(utf8)) keep(utf8, made);
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static constexpr std::size_t kMost = 16384;

    // With the lock held. Once the table is full, the texts no record holds go, looked for again
    // only after a quarter as many texts were left out (never a walk of the table for each text).
    void keep(std::string_view utf8, const QString& made) {
        if (texts_.size() >= kMost && ++leftOut_ >= kMost / 4) {
            leftOut_ = 0;
            std::erase_if(texts_, [](const auto& kept) { return kept.second.isDetached(); });
        }
        if (texts_.size() < kMost) texts_.emplace(std::string(utf8), made);
    }

    std::mutex lock_;
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts_;
    std::size_t leftOut_ = 0;
};

// What the records of one list share as they are read: dates parsed once for each text (a list holds
// few distinct days), the texts that take a few values only (a status, a discount's type) made once
// each, and the texts that come back across the list (a product's name on many lines, a customer's
// on many documents, the usual terms) made once each and shared, so that thousands of documents
// take a few copies of them rather than one each (their first copies shared with the lists and pages
// read before through KeptTexts). The other texts are shared too when their field's first texts show
// that they come back (a supplier's id on many orders, a product's code on many lines); a field
// whose first texts nearly all differ (ids, numbers) has each made anew. One list reads its dates by
// one rule.
class ListTexts {
public:
    using Value = json::one_pass::Value;

    [[noreturn]] static void refuse() { json::one_pass::unreadable(); }

    // A date, parsed by `parse` (std::string_view -> std::optional<QDateTime>): Unreadable when it
    // does not parse.
    template <class Parse>
    QDateTime date(Value v, Parse&& parse) {
        const std::string_view text = v.utf8();
        if (const auto seen = dates_.find(text); seen != dates_.end()) return seen->second;
        std::optional<QDateTime> at = parse(text);
        if (!at) refuse();
        if (dates_.size() < kMostDates) dates_.emplace(std::string(text), *at);
        return std::move(*at);
    }

    QString shared(Value v, std::size_t limit = json::kTextLimit) {
        const std::string_view text = v.utf8(limit);  // stays where it is until the list is read
        if (const auto seen = texts_.find(text); seen != texts_.end()) return seen->second;
        QString made = keptOrMade(text);
        if (texts_.size() < kMostTexts) texts_.emplace(text, made);
        return made;
    }

    QString word(Value v) {
        const std::string_view text = v.utf8();
        for (const auto& [utf8, made] : words_) {
            if (utf8 == text) return made;
        }
        QString made = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        if (words_.size() < kMostWords) words_.emplace_back(std::string(text), made);
        return made;
    }

    // The field whose value is read next (readOnePass says it), for `text`.
    void enter(const void* field) { field_ = field; }

    // A text of the field entered last: shared with the same text of that field read before while
    // the field's texts come back, else made anew.
    QString text(Value v, std::size_t limit = json::kTextLimit) {
        const std::string_view text = v.utf8(limit);
        FieldTexts& field = fieldTexts();
        if (field.eachItsOwn) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        if (++field.read == kFirstTexts + 1) {
            // Its first texts seen: each its own when they nearly all differ, else kept for the
            // lists read after this one too.
            if (field.made.size() > kFirstTexts - kFirstTexts / 8) {
                field.eachItsOwn = true;
                field.made = {};
                return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            }
            for (const auto& [utf8, first] : field.made) KeptTexts::everyList().adopt(utf8, first);
        }
        if (const auto seen = field.made.find(text); seen != field.made.end()) return seen->second;
        // A field whose texts come back shares them beyond this list too (KeptTexts): its first ones
        // taken from there when kept there, else made here (and kept once the field is seen to repeat).
        QString made;
        if (field.read > kFirstTexts) {
            made = keptOrMade(text);
        } else if (std::optional<QString> kept = text.size() <= KeptTexts::kLongest
                                                     ? KeptTexts::everyList().find(text)
                                                     : std::nullopt) {
            made = std::move(*kept);
        } else {
            made = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
        if (field.made.size() < kMostTexts) field.made.emplace(text, made);
        return made;
    }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // The texts of one field read so far, while they come back.
    struct FieldTexts {
        const void* field = nullptr;
        std::size_t read = 0;
        bool eachItsOwn = false;  // its first texts nearly all differ
        std::unordered_map<std::string_view, QString> made;
    };
    static constexpr std::size_t kMostDates = 4096;
    static constexpr std::size_t kMostWords = 16;
    static constexpr std::size_t kMostTexts = 8192;
    // A field's texts come back when more than an eighth of its first ones are texts it had already.
    static constexpr std::size_t kFirstTexts = 256;

    // The text every list shares (KeptTexts), or a text of its own when it is too long for that.
    static QString keptOrMade(std::string_view text) {
        if (text.size() > KeptTexts::kLongest)
            return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return KeptTexts::everyList().of(text);
    }

    FieldTexts& fieldTexts() {
        if (last_ < fields_.size() && fields_[last_].field == field_) return fields_[last_];
        for (last_ = 0; last_ < fields_.size(); ++last_) {
            if (fields_[last_].field == field_) return fields_[last_];
        }
        fields_.push_back(FieldTexts{.field = field_, .read = 0, .eachItsOwn = false, .made = {}});
        return fields_.back();
    }

    std::unordered_map<std::string, QDateTime, TextHash, std::equal_to<>> dates_;
    std::unordered_map<std::string_view, QString> texts_;
    std::vector<std::pair<std::string, QString>> words_;
    std::vector<FieldTexts> fields_;
    std::size_t last_ = 0;
    const void* field_ = nullptr;
};

template <class R, class Texts>
R readOnePass(json::one_pass::Object o, Texts& texts);

namespace detail {

// A bit per required field, at its index in the table.
template <class R>
constexpr std::uint64_t requiredMask() {
    static_assert(fieldCount<R> <= 64);
    std::uint64_t mask = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((mask |= std::is_same_v<typename FieldAt<R, I>::Presence, Required> ? std::uint64_t{1} << I : 0),
         ...);
    }
    (std::make_index_sequence<fieldCount<R>>{});
    return mask;
}

// One address for each field of each record: what a list's texts know the field by.
template <class R, std::size_t I>
inline constexpr char fieldTag = 0;

// Reads the field at I when `key` is its key.
template <class R, std::size_t I, class Texts>
bool takeField(std::string_view key, json::one_pass::Value& v, R& r, json::one_pass::Required& required,
               Texts& texts) {
    using F = FieldAt<R, I>;
    using Kind = typename F::Kind;
    using P = typename F::Presence;
    constexpr auto field = fieldAt<R, I>();
    if constexpr (isKeptHere<P>) {
        return false;
    } else {
        if (key != field.key) return false;
        auto& member = r.*F::member;
        texts.enter(&fieldTag<R, I>);
        if constexpr (std::is_same_v<P, Required>) {
            member = Kind::readOnePass(v, texts);
            required.saw(std::uint64_t{1} << I);
        } else if (v.isNull()) {
            member = initialValue<Kind>(field.presence);
        } else {
            member = Kind::readOnePass(v, texts);
        }
        return true;
    }
}

}  // namespace detail

// One record of a list, its fields in the order they come; a key not in the table is checked and
// left (a key that comes twice: the last one counts, as in a document).
template <class R, class Texts>
R readOnePass(json::one_pass::Object o, Texts& texts) {
    R r;
    json::one_pass::Required required(detail::requiredMask<R>());
    o.eachField([&](std::string_view key, json::one_pass::Value v) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)(detail::takeField<R, I>(key, v, r, required, texts) || ...);
        }
        (std::make_index_sequence<fieldCount<R>>{});
    });
    required.check();
    return r;
}

template <class R>
template <class Value, class Texts>
std::vector<R> ListOf<R>::readOnePass(Value v, Texts& texts) {
    std::vector<R> out;
    v.eachObject([&](std::size_t n) { out.reserve(n); },
                 [&](json::one_pass::Object o) { out.push_back(records::readOnePass<R>(o, texts)); });
    return out;
}

// A list of records in the bytes of a reply or a list file, in one pass; nothing when the bytes are
// not such a list or a record is not one the strict reading takes at once.
template <class R>
std::optional<std::vector<R>> readList(const QByteArray& bytes, json::one_pass::ListShape shape) {
    std::vector<R> out;
    ListTexts texts;
    const bool read = json::one_pass::readList(
        bytes, shape, [&](std::size_t n) { out.reserve(n); },
        [&](json::one_pass::Object row) { out.push_back(readOnePass<R>(row, texts)); });
    if (!read) return std::nullopt;
    return out;
}

// The text records::writeList gives of the list readList<R> reads from `bytes`, made one record at a
// time: each is read, written and let go, so that a page of thousands is never held whole
// (`reservePerRecord` bytes of room for each). Nothing when readList<R> would give nothing.
template <class R>
std::optional<QByteArray> rewriteList(const QByteArray& bytes, json::one_pass::ListShape shape,
                                      std::size_t reservePerRecord = 512) {
    std::optional<json::JsonWriter> w;
    ListTexts texts;
    const bool read = json::one_pass::readList(
        bytes, shape,
        [&](std::size_t n) {
            w.emplace(n * reservePerRecord + 2);
            w->open('[');
        },
        [&](json::one_pass::Object row) { write(*w, readOnePass<R>(row, texts)); });
    if (!read || !w) return std::nullopt;
    w->close(']');
    return w->take();
}

}  // namespace kv::records
