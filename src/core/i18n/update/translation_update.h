#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kv::i18n {

// Keeps the three translation files (translations/kortiva_{en,fr,ar}.ts) in step with the keys the
// code uses. The keys are extracted from the code by Qt's lupdate, which is told that kv::tr,
// AppTranslations::tr and the documents' labels (t) are spellings of qtTrId and that KV_TR_NOOP and
// KV_TR_N_NOOP are spellings of QT_TRID_NOOP and QT_TRID_N_NOOP; a call with a count is a message
// with plural forms. The files are then brought up to date here rather than by lupdate's own merge,
// which would empty the English text kept in each message's <source>:
//   - every key the code uses, or that planned_keys.txt keeps for screens still to be built, is in
//     the three files; a key new to a file is added in the English file's order (new keys at the
//     end, sorted), its text empty and marked unfinished, with plural forms when it is used with a
//     count (the number of forms of the file's language); an English text written beside the use
//     ("//% \"text\"") becomes the English text and every file's <source>;
//   - the messages already there are kept exactly as written, French and Arabic texts included;
//     the French and Arabic files list their keys in the English file's order;
//   - a key no code uses and that is not planned is reported as obsolete, and removed from the
//     three files only when asked (dropObsolete);
//   - a planned key the code now uses is taken off planned_keys.txt.
// Running it twice changes nothing the second time.

// A key found in the code.
struct UsedKey {
    QString id;
    bool plural = false;  // looked up with a count
    QString englishText;  // the "//%" text written beside a use, if any
    QString where;        // "path:line" of a use, relative to the folder above the sources
};

struct Extraction {
    std::vector<UsedKey> keys;  // sorted by id
    QStringList problems;       // uses that name no key (a context message, a text that is not a key)
};

// Runs `lupdate` over the C++ files under `sourceDir`. Throws std::runtime_error when lupdate cannot
// be run, fails, or writes nothing readable.
Extraction extractKeys(const QString& lupdate, const QString& sourceDir);

// The arguments given to lupdate before the sources and the output file (shown in reports and docs).
QStringList lupdateOptions();

struct UpdateOptions {
    bool dropObsolete = false;
};

// What an update did or, for a check, would do.
struct UpdateReport {
    QStringList added;         // keys added to at least one file
    QStringList obsolete;      // keys in a file that no code uses and that are not planned
    QStringList dropped;       // obsolete keys removed from the files (dropObsolete)
    QStringList nowUsed;       // planned keys the code uses now, taken off the list
    QStringList unfinished;    // "fr: key" for each text still marked unfinished
    QStringList errors;        // plural use against a plain message and the like; nothing is added for them
    QStringList changedFiles;  // file names whose text changes

    // Whether the files already hold every key the code uses, and nothing else is to be done.
    bool clean() const;
    // The report as lines for a person.
    QStringList lines() const;
};

// One translation file: its language and its text.
struct TsText {
    QString language;  // "en", "fr", "ar"
    QString text;
};

struct UpdateResult {
    std::vector<TsText> files;  // the new texts, in the order given
    UpdateReport report;
};

// Brings `files` up to date with `extraction`. The English file must be among them. Throws
// std::runtime_error for a file that is not a translation file of the project's shape (one context
// of id-based messages).
UpdateResult updateFiles(const Extraction& extraction, const std::vector<TsText>& files,
                         const QStringList& plannedKeys, const UpdateOptions& options);

// The same on a folder holding kortiva_en.ts, kortiva_fr.ts, kortiva_ar.ts and planned_keys.txt;
// writes the files that change when `write` is true.
UpdateReport updateFolder(const Extraction& extraction, const QString& folder, const UpdateOptions& options,
                          bool write);

}  // namespace kv::i18n
