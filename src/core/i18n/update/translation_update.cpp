/*
 * Merges the translation keys found in the sources into the .ts files, carrying the messages it
 * keeps over as text. extractKeys has lupdate write its findings to a temporary file and turns
 * them into sorted keys plus a list of problems. updateFolder reads the three files and the
 * planned keys, hands them to updateFiles, which works on text alone, and writes what changed if
 * asked to. Input that cannot be read or parsed throws std::runtime_error, while a mismatch
 * between code and messages becomes an error in the report and the rest goes on.
 */
#include "core/i18n/update/translation_update.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "core/i18n/plural_rules.h"

namespace kv::i18n {
namespace {

const QString kLanguages[] = {QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ar")};

QString fileNameOf(const QString& language) {
    return QStringLiteral("kortiva_%1.ts").arg(language);
}

QString plannedFileName() {
    return QStringLiteral("planned_keys.txt");
}

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// Keys are lower-case ASCII words joined by "_".
bool isKey(const QString& id) {
    static const QRegularExpression shape(QStringLiteral("^[a-z0-9]+(_[a-z0-9]+)*$"));
    return shape.match(id).hasMatch();
}

QString escaped(const QString& text) {
    QString out = text;
    // The ampersand has to go first: replaced after the others, it would escape the ampersands
    // that they had just put in, and a less-than sign would read back as the four characters of
    // its entity.
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return out;
}

// ---- Reading a translation file ----

// One message as written: its text runs from the start of its line to the end of the line that
// closes it, with any blank lines after it.
struct Block {
    QString id;
    bool numerus = false;
    // What goes back into the file; the fields around it only serve the decisions, so editing them
    // changes nothing on disk.
    QString raw;
    QString type;         // the translation's type attribute ("", "unfinished", "vanished", "obsolete")
    QString source;       // the <source> text
    QString translation;  // the text of a plain message
    int forms = 0;        // the number of forms of a plural message
};

// The head, the raw text of each block in order and the tail put together give the whole file, so
// one whose messages need no change is rebuilt as it was, apart from a line break added after a
// message that had none.
struct TsFile {
    QString name;
    QString language;
    QString head;  // everything before the first message
    std::vector<Block> blocks;
    QString tail;  // everything after the last message

    const Block* find(const QString& id) const {
        for (const Block& b : blocks)
            if (b.id == id) return &b;
        return nullptr;
    }
};

// The details of the messages, read by an XML reader (which also checks the file is well formed).
std::vector<Block> readMessages(const QString& text, const QString& name, QString& language) {
    std::vector<Block> messages;
    QXmlStreamReader xml(text);
    int contexts = 0;
    bool inTranslation = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // Matters for plural messages only: for a plain one, readElementText below has already
        // consumed the end tag and the flag was not raised.
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("translation")) {
            inTranslation = false;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const auto tag = xml.name();
        if (tag == QLatin1String("TS")) {
            language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (tag == QLatin1String("context")) {
            ++contexts;
        } else if (tag == QLatin1String("message")) {
            Block b;
            b.id = xml.attributes().value(QLatin1String("id")).toString();
            b.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            if (b.id.isEmpty())
                fail(name + QStringLiteral(": a message without an id (the files are id-based)"));
            messages.push_back(b);
        } else if (tag == QLatin1String("source") && !messages.empty()) {
            messages.back().source = xml.readElementText();
        } else if (tag == QLatin1String("translation") && !messages.empty()) {
            Block& b = messages.back();
            b.type = xml.attributes().value(QLatin1String("type")).toString();
            if (b.numerus) {
                inTranslation = true;
            } else {
                b.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (tag == QLatin1String("numerusform") && inTranslation && !messages.empty()) {
            ++messages.back().forms;
        }
    }
    // atEnd is also true after an error, so malformed XML leaves the loop early and is caught
    // here, before the half-read list is used.
    if (xml.hasError()) {
        fail(QStringLiteral("%1: line %2: %3").arg(name).arg(xml.lineNumber()).arg(xml.errorString()));
    }
    // parseTs puts new messages into the one context there is; with none or several, the place for
    // them would be missing or unclear.
    if (contexts != 1) fail(name + QStringLiteral(": expected one context of id-based messages"));
    return messages;
}

// Pairs two readings of the file by position: the n-th message of the XML reader supplies the
// fields, the n-th match of the pattern supplies the raw text. Different counts mean that the
// pairing does not hold, so the file is refused. A message inside an XML comment leads to that,
// because the pattern finds it and the reader does not.
TsFile parseTs(const QString& text, const QString& name) {
    TsFile file;
    file.name = name;
    std::vector<Block> messages = readMessages(text, name, file.language);

    // The same messages as text, so that they are written back exactly as they stand.
    static const QRegularExpression element(
        QStringLiteral("[ \\t]*<message[ >][\\s\\S]*?</message>[ \\t]*\\n?"));
    static const QRegularExpression blank(QStringLiteral("^\\s*$"));
    // End of the last match, or -1 while no message has been met; the tests of its sign below tell
    // an empty file from one with messages.
    qsizetype end = -1;
    std::size_t index = 0;
    for (auto it = element.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (index >= messages.size()) fail(name + QStringLiteral(": cannot read the messages"));
        if (end < 0) {
            file.head = text.left(match.capturedStart());
        } else {
            // Only blank lines may stand between two messages; they stay with the one before.
            const QString gap = text.mid(end, match.capturedStart() - end);
            if (!blank.match(gap).hasMatch()) {
                fail(name + QStringLiteral(": something other than messages stands before \"%1\"")
                                .arg(messages[index].id));
            }
            file.blocks.back().raw += gap;
        }
        Block b = messages[index++];
        b.raw = match.captured();
        if (!b.raw.endsWith(QLatin1Char('\n'))) b.raw += QLatin1Char('\n');
        file.blocks.push_back(std::move(b));
        end = match.capturedEnd();
    }
    if (index != messages.size()) fail(name + QStringLiteral(": cannot read the messages"));
    if (end < 0) {
        // No message yet: new ones go before the context's end.
        const qsizetype close = text.indexOf(QLatin1String("</context>"));
        if (close < 0) fail(name + QStringLiteral(": no context"));
        const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), close) + 1;
        file.head = text.left(lineStart);
        file.tail = text.mid(lineStart);
    } else {
        file.tail = text.mid(end);
    }
    return file;
}

// A message for a key new to a file.
QString newBlock(const QString& id, bool plural, const QString& language, const QString& source,
                 const QString& englishText) {
    QString out = QStringLiteral("    <message id=\"%1\"%2>\n")
                      .arg(id, plural ? QStringLiteral(" numerus=\"yes\"") : QString());
    out += QStringLiteral("        <source>%1</source>\n").arg(escaped(source));
    if (plural) {
        out += QStringLiteral("        <translation type=\"unfinished\">\n");
        // As many empty forms as the language has, 2 for en and fr and 6 for ar, or the next run
        // would report the message for its form count.
        for (int i = 0; i < pluralFormCount(language.toStdString()); ++i)
            out += QStringLiteral("            <numerusform></numerusform>\n");
        out += QStringLiteral("        </translation>\n");
    } else if (!englishText.isEmpty()) {
        out += QStringLiteral("        <translation>%1</translation>\n").arg(escaped(englishText));
    } else {
        out += QStringLiteral("        <translation type=\"unfinished\"></translation>\n");
    }
    out += QStringLiteral("    </message>\n");
    return out;
}

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail(path + QStringLiteral(": ") + file.errorString());
    return QString::fromUtf8(file.readAll());
}

void writeText(const QString& path, const QString& text) {
    // QSaveFile writes to a temporary file that replaces the old one in commit, so a failed write
    // leaves the old translation in place. The chain stops at the first step that fails, whose
    // message is then reported.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        fail(path + QStringLiteral(": ") + file.errorString());
}

QString joined(const QStringList& list) {
    return list.join(QStringLiteral(", "));
}

}  // namespace

// ---- Extraction ----

QStringList lupdateOptions() {
    // Line locations have to be absolute because extractKeys reads each line attribute as it
    // stands, while lupdate's relative style writes differences. The heuristics, each switched off
    // by its own option, would otherwise fill in translations guessed from other messages. In the
    // last value, = takes the name tr away from QObject::tr and += adds names to the id-based
    // functions; without the first, calls of kv::tr could be read as context-based texts.
    return {
        QStringLiteral("-silent"),
        QStringLiteral("-extensions"),
        QStringLiteral("cpp,h"),
        QStringLiteral("-locations"),
        QStringLiteral("absolute"),
        QStringLiteral("-disable-heuristic"),
        QStringLiteral("sametext"),
        QStringLiteral("-disable-heuristic"),
        QStringLiteral("similartext"),
        QStringLiteral("-disable-heuristic"),
        QStringLiteral("number"),
        // kv::tr and AppTranslations::tr are read as qtTrId (Qt's own QObject::tr is not used), so
        // are the documents' labels (t); the markers are qtTrId's no-op forms.
        QStringLiteral("-tr-function-alias"),
        QStringLiteral("tr=kvQObjectTrIsNotUsed,qtTrId+=tr,qtTrId+=t,QT_TRID_NOOP+=KV_TR_NOOP,"
                       "QT_TRID_N_NOOP+=KV_TR_N_NOOP"),
    };
}

// Runs lupdate over sourceDir and reads back the .ts file it wrote. Failures of the tool or of the
// file throw; a single unusable lookup is only noted in problems, and the other keys are still
// returned.
Extraction extractKeys(const QString& lupdate, const QString& sourceDir) {
    QTemporaryDir temp;
    if (!temp.isValid()) fail(QStringLiteral("no temporary folder: ") + temp.errorString());
    const QString output = temp.filePath(QStringLiteral("extracted.ts"));
    const QString sources = QFileInfo(sourceDir).absoluteFilePath();

    QProcess process;
    process.start(lupdate, lupdateOptions() << sources << QStringLiteral("-ts") << output);
    if (!process.waitForStarted(30'000))
        fail(QStringLiteral("cannot run lupdate (%1): %2").arg(lupdate, process.errorString()));
    process.closeWriteChannel();
    // Five minutes at most. The exit status is tested before the code, which means nothing after a
    // crash.
    if (!process.waitForFinished(300'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        fail(QStringLiteral("lupdate failed: ") + QString::fromLocal8Bit(process.readAllStandardError()));
    }

    // Locations are written relative to the output's folder; reports give them from the folder
    // above the sources ("src/...").
    const QDir outputDir(temp.path());
    const QDir reportRoot = QFileInfo(sources).dir();
    Extraction extraction;
    std::map<QString, UsedKey> keys;
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("lupdate wrote nothing: ") + file.errorString());
    QXmlStreamReader xml(&file);
    QString context;
    std::optional<UsedKey> current;
    bool hasId = false;
    QString text;
    // Judges the message just read at its end tag, when its id, place and text are all known: no
    // id or a badly shaped one becomes a problem, the rest become keys.
    const auto finish = [&] {
        if (!current) return;
        if (!hasId) {
            extraction.problems << QStringLiteral(
                                       "%1: a text looked up by context (\"%2\" in %3), not by key")
                                       .arg(current->where, text, context);
        } else if (!isKey(current->id)) {
            extraction.problems << QStringLiteral("%1: \"%2\" is not a key (lower-case words joined by _)")
                                       .arg(current->where, current->id);
        } else {
            current->englishText = text;
            // emplace leaves an entry that is already there, so the first use gives the place and
            // text; a later one is compared for its count and otherwise ignored.
            auto [it, added] = keys.emplace(current->id, *current);
            if (!added && it->second.plural != current->plural) {
                extraction.problems << QStringLiteral("%1: \"%2\" is used both with and without a count")
                                           .arg(current->where, current->id);
            }
        }
        current.reset();
    };
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("message")) finish();
        if (token != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            current = UsedKey{};
            current->id = xml.attributes().value(QLatin1String("id")).toString();
            current->plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            hasId = !current->id.isEmpty();
            text.clear();
        } else if (xml.name() == QLatin1String("location") && current && current->where.isEmpty()) {
            // Only the first location is kept. With the output in /tmp/x and the sources in
            // /work/src, ../../work/src/a.cpp is made absolute from /tmp/x, cleaned to
            // /work/src/a.cpp and shown as src/a.cpp with its line.
            const QString path = QDir::cleanPath(
                outputDir.absoluteFilePath(xml.attributes().value(QLatin1String("filename")).toString()));
            current->where = reportRoot.relativeFilePath(path) + QLatin1Char(':') +
                             xml.attributes().value(QLatin1String("line")).toString();
        } else if (xml.name() == QLatin1String("source") && current) {
            text = xml.readElementText();
        }
    }
    if (xml.hasError()) fail(QStringLiteral("cannot read lupdate's output: ") + xml.errorString());
    for (auto& [id, key] : keys) extraction.keys.push_back(std::move(key));
    return extraction;
}

// ---- Update ----

bool UpdateReport::clean() const {
    // dropped is left out because it is either empty or a copy of obsolete: keys just removed
    // still make the report unclean.
    return added.isEmpty() && obsolete.isEmpty() && nowUsed.isEmpty() && unfinished.isEmpty() &&
           errors.isEmpty() && changedFiles.isEmpty();
}

QStringList UpdateReport::lines() const {
    QStringList out;
    if (!added.isEmpty()) {
        out << QStringLiteral("%1 key(s) added, to be translated in each file: %2")
                   .arg(added.size())
                   .arg(joined(added));
    }
    if (!dropped.isEmpty()) {
        out << QStringLiteral("%1 obsolete key(s) removed: %2").arg(dropped.size()).arg(joined(dropped));
    } else if (!obsolete.isEmpty()) {
        out << QStringLiteral(
                   "%1 obsolete key(s), used by no code: %2 (remove them with --drop-obsolete, or list a "
                   "key kept for a screen still to be built in planned_keys.txt)")
                   .arg(obsolete.size())
                   .arg(joined(obsolete));
    }
    if (!nowUsed.isEmpty()) {
        out << QStringLiteral("%1 planned key(s) now used in code, taken off planned_keys.txt: %2")
                   .arg(nowUsed.size())
                   .arg(joined(nowUsed));
    }
    if (!unfinished.isEmpty()) {
        out << QStringLiteral("%1 text(s) to write (marked unfinished): %2")
                   .arg(unfinished.size())
                   .arg(joined(unfinished));
    }
    for (const QString& error : errors) out << QStringLiteral("error: ") + error;
    if (!changedFiles.isEmpty()) out << QStringLiteral("files changed: ") + joined(changedFiles);
    return out;
}

// Parses the files, settles which keys are wanted, sets aside messages that clash with their use,
// fixes one common order and rebuilds each file in it. result.files has the order of texts, which
// updateFolder relies on to pair them by index.
UpdateResult updateFiles(const Extraction& extraction, const std::vector<TsText>& texts,
                         const QStringList& plannedKeys, const UpdateOptions& options) {
    UpdateResult result;
    UpdateReport& report = result.report;
    report.errors = extraction.problems;

    std::vector<TsFile> files;
    const TsFile* english = nullptr;
    for (const TsText& t : texts) {
        files.push_back(parseTs(t.text, fileNameOf(t.language)));
        if (files.back().language != t.language) {
            fail(files.back().name + QStringLiteral(": its language is \"%1\"").arg(files.back().language));
        }
    }
    // Looked up only after the loop above, since push_back may move the files and would leave an
    // earlier pointer dangling.
    for (const TsFile& f : files)
        if (f.language == QLatin1String("en")) english = &f;
    if (!english) fail(QStringLiteral("no English translation file"));

    // The keys every file must hold: those the code uses and the planned ones.
    struct Wanted {
        bool plural = false;
        QString englishText;
        QString where;  // empty for a planned key
    };
    std::map<QString, Wanted> wanted;
    for (const UsedKey& key : extraction.keys) wanted[key.id] = {key.plural, key.englishText, key.where};
    for (const QString& id : plannedKeys) {
        if (wanted.contains(id)) {
            report.nowUsed << id;
            continue;
        }
        // No code tells whether a planned key has a count, so the English message decides; without
        // one the key is taken as plain.
        const Block* b = english->find(id);
        wanted[id] = {b && b->numerus, QString(), QString()};
    }

    // A message whose plural forms do not match its use, or its language, is reported and left alone.
    std::set<QString> refused;
    std::map<QString, QStringList> againstUse;  // key -> the files whose message does not fit its use
    for (const TsFile& f : files) {
        for (const Block& b : f.blocks) {
            const auto it = wanted.find(b.id);
            // Planned keys have no place of use and are passed over here. A wrong fit in one file
            // refuses the key everywhere: it is not created in the files that lack it until the
            // clash is settled.
            if (it != wanted.end() && !it->second.where.isEmpty() && it->second.plural != b.numerus) {
                againstUse[b.id] << f.name;
                refused.insert(b.id);
            }
            const int forms = pluralFormCount(f.language.toStdString());
            // An Arabic message with 2 forms, for instance, is reported as having 2 where its
            // language has 6. This check also covers planned and obsolete messages, which the one
            // above leaves out.
            if (b.numerus && b.forms != forms) {
                report.errors << QStringLiteral("%1: \"%2\" has %3 plural form(s), its language has %4")
                                     .arg(f.name, b.id)
                                     .arg(b.forms)
                                     .arg(forms);
                refused.insert(b.id);
            }
        }
    }
    for (const auto& [id, names] : againstUse) {
        const Wanted& w = wanted.at(id);
        report.errors << (w.plural
                              ? QStringLiteral(
                                    "%1: \"%2\" is looked up with a count, but its message in %3 has "
                                    "no plural forms (a document's language is passed with "
                                    "AppTranslations::tr(key, language): write its key as a "
                                    "variable, or through the document's labels)")
                              : QStringLiteral("%1: \"%2\" is looked up without a count, but its message in "
                                               "%3 has plural forms"))
                             .arg(w.where, id, joined(names));
    }

    // Obsolete keys: in some file, wanted by nobody.
    std::set<QString> obsolete;
    for (const TsFile& f : files) {
        for (const Block& b : f.blocks) {
            if (wanted.contains(b.id) || obsolete.contains(b.id)) continue;
            obsolete.insert(b.id);
            report.obsolete << b.id;
        }
    }
    if (options.dropObsolete) report.dropped = report.obsolete;
    const auto kept = [&](const QString& id) { return !(options.dropObsolete && obsolete.contains(id)); };

    // The order of every file: the English file's messages, then the keys it lacks, sorted.
    QStringList order;
    for (const Block& b : english->blocks)
        if (kept(b.id)) order << b.id;
    // With English holding b and a, and c and d wanted besides, the order is b, a, c, d. A refused
    // key that English lacks is left out; where another file has it, the last loop over that
    // file's blocks puts it back at the end.
    for (const auto& [id, w] : wanted)
        if (!english->find(id) && !refused.contains(id)) order << id;

    // The English text shown as <source> of a new message: the English file's text, the text
    // written beside the use, or another file's <source>.
    const auto sourceOf = [&](const QString& id) {
        // The forms of a plural message are counted but not stored, so such a key goes on to the
        // next two sources.
        if (const Block* b = english->find(id); b && !b->numerus && !b->translation.isEmpty())
            return b->translation;
        if (const auto it = wanted.find(id); it != wanted.end() && !it->second.englishText.isEmpty())
            return it->second.englishText;
        for (const TsFile& f : files)
            if (const Block* b = f.find(id); b && !b->source.isEmpty()) return b->source;
        return QString();
    };

    std::set<QString> added;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const TsFile& f = files[i];
        QString text = f.head;
        std::set<QString> written;
        for (const QString& id : std::as_const(order)) {
            if (const Block* b = f.find(id)) {
                text += b->raw;
                if (b->type == QLatin1String("unfinished"))
                    report.unfinished << f.language + QStringLiteral(": ") + id;
            } else if (const auto it = wanted.find(id); it != wanted.end() && !refused.contains(id)) {
                // Reached only for wanted keys that are not refused: an obsolete key that this
                // file lacks is not spread to it.
                const bool plural = it->second.plural;
                // A text written in the code finishes a plain English message at once; the other
                // languages get it only as the source and stay unfinished.
                const QString englishText =
                    f.language == QLatin1String("en") && !plural ? it->second.englishText : QString();
                text += newBlock(id, plural, f.language, sourceOf(id), englishText);
                if (englishText.isEmpty()) report.unfinished << f.language + QStringLiteral(": ") + id;
                added.insert(id);
            }
            written.insert(id);
        }
        // Messages of this file only (obsolete ones) stay at its end unless dropped.
        for (const Block& b : f.blocks)
            if (!written.contains(b.id) && kept(b.id)) text += b.raw;
        text += f.tail;
        if (text != texts[i].text) report.changedFiles << f.name;
        result.files.push_back({f.language, text});
    }
    for (const QString& id : std::as_const(order))
        if (added.contains(id)) report.added << id;
    return result;
}

// Reads the folder, has updateFiles work out the new texts and puts them on disk if write is set.
// Without it the report still names the files that would change, which makes the call a check.
UpdateReport updateFolder(const Extraction& extraction, const QString& folder, const UpdateOptions& options,
                          bool write) {
    const QDir dir(folder);
    std::vector<TsText> texts;
    for (const QString& language : kLanguages)
        texts.push_back({language, readText(dir.filePath(fileNameOf(language)))});

    // planned_keys.txt: one key a line; lines starting with # and blank lines are kept as they are.
    const QString plannedPath = dir.filePath(plannedFileName());
    const QString plannedText = QFileInfo::exists(plannedPath) ? readText(plannedPath) : QString();
    QStringList planned;
    // Empty parts are kept, so joining with line breaks restores the file: two keys and a final
    // line break split into three parts, the last one empty.
    const QStringList plannedLines = plannedText.split(QLatin1Char('\n'));
    for (const QString& line : plannedLines) {
        const QString key = line.trimmed();
        if (!key.isEmpty() && !key.startsWith(QLatin1Char('#'))) planned << key;
    }

    UpdateResult result = updateFiles(extraction, texts, planned, options);
    QString newPlanned;
    if (!result.report.nowUsed.isEmpty()) {
        QStringList keptLines;
        // Comments and blank lines survive, because nowUsed holds only keys taken from the list
        // above.
        for (const QString& line : plannedLines)
            if (!result.report.nowUsed.contains(line.trimmed())) keptLines << line;
        newPlanned = keptLines.join(QLatin1Char('\n'));
        result.report.changedFiles << plannedFileName();
    }
    // Writing comes last, after everything that can fail in reading or parsing, so a bad file
    // stops the run with the folder untouched. Errors in the report do not hold it back: the
    // messages concerned are written as they stood.
    if (write) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (result.files[i].text != texts[i].text)
                writeText(dir.filePath(fileNameOf(texts[i].language)), result.files[i].text);
        }
        if (!result.report.nowUsed.isEmpty()) writeText(plannedPath, newPlanned);
    }
    return result.report;
}

}  // namespace kv::i18n
