/*
 * Reads the command's arguments, then either prints the stored terminal record or checks and
 * stores a new one. The address and the record are both checked before anything is written. The
 * record goes into the encrypted store first and the server address into the settings second, so a
 * failure of the second step has to undo the first. Results go to `out`, problems to `err`, and
 * the outcome is the process exit code.
 */
#include "features/device/provisioning.h"

#include <QUrl>

#include "core/errors/exceptions.h"
#include "core/network/api_config.h"
#include "features/device/data/terminal_dto.h"

namespace kv {
namespace {

const char* const kUsage =
    "Usage:\n"
    "  kortiva-pos provision --server URL [--replace-damaged-store] < terminal.json\n"
    "      Reads the terminal record (JSON) from standard input, checks it and keeps it in the\n"
    "      encrypted store; URL is the back office's address (https; plain http only for this\n"
    "      machine: 127.0.0.1, ::1, localhost). When the encrypted store is damaged (or its key\n"
    "      file is lost), --replace-damaged-store keeps its files aside, renamed, and starts a new\n"
    "      store holding only this record.\n"
    "  kortiva-pos provision --show\n"
    "      Prints the stored record without its API token, and the server address.\n";

// An unscoped enum, so its values convert by themselves to the int the functions return. Scripts
// can depend on these numbers.
enum Exit { Done = 0, Failed = 1, WrongUsage = 2 };

const char* const kReplaceOption = "--replace-damaged-store";

// What to tell about a store that cannot be read; for a damaged one, how to go on.
QString storeProblem(const SecureStoreError& e, const QString& server) {
    // Other failures get no advice to replace the store, because provision() refuses to replace
    // one that is not damaged.
    if (!e.isDamage())
        return QStringLiteral("cannot read the encrypted store: %1").arg(QString::fromUtf8(e.what()));
    // The three values go into one arg() call, which fills all places in a single pass. With
    // chained calls, a "%" followed by digits in the error text or in a percent-encoded URL could
    // be taken for a place to fill.
    return QStringLiteral(
               "the encrypted store is damaged: %1\n"
               "Nothing was changed. To set this terminal up anew, keeping the damaged files aside (the "
               "users, bookmarks and printer settings they held are not carried over), run:\n"
               "  kortiva-pos provision --server %2 %3 < terminal.json")
        .arg(QString::fromUtf8(e.what()), server.isEmpty() ? QStringLiteral("URL") : server,
             QLatin1String(kReplaceOption));
}

// Flushes by itself, because the argument loop returns its result directly and never reaches the
// flush at the end of runProvisionCommand.
int usageError(QTextStream& err, const QString& problem) {
    err << "provision: " << problem << "\n" << kUsage;
    err.flush();
    return WrongUsage;
}

int show(QTextStream& out, QTextStream& err, SecureStore& store) {
    // Read before the store, so that the advice about a damaged store can already name the
    // address.
    const QString server = ApiConfig::baseUrl();
    std::optional<QString> text;
    try {
        text = store.read(QString::fromLatin1(kCachedTerminalKey));
    } catch (const SecureStoreError& e) {
        err << "provision: " << storeProblem(e, server) << "\n";
        return Failed;
    }
    out << "Server address: " << (server.isEmpty() ? QStringLiteral("(not set)") : server) << "\n";
    if (!text) {
        out << "No terminal record is stored.\n";
        // A missing record counts as a failure, so a script can learn from the exit code whether
        // the terminal has one. The address has been printed by then.
        return Failed;
    }
    // A stored text the reader rejects is reported by its error only; the raw text is not printed,
    // as it could contain the token.
    try {
        const TerminalDto dto = TerminalDto::fromJsonText(*text);
        Json shown = dto.toJson();
        // Removed from the JSON copy before it is printed; the line below tells only whether there
        // is a token, and an empty one counts as none.
        shown.erase("api_token");
        out << "API token: " << (dto.apiToken && !dto.apiToken->isEmpty() ? "stored (not shown)" : "none")
            << "\n"
            << QString::fromStdString(shown.dump(2)) << "\n";
        return Done;
    } catch (const Exception& e) {
        err << "provision: " << e.message() << "\n";
        return Failed;
    }
}

int provision(const QString& server, bool replaceDamaged, QTextStream& in, QTextStream& out, QTextStream& err,
              SecureStore& store) {
    // Strict mode leaves a malformed address invalid instead of correcting it, so the check below
    // judges what was really typed.
    const QUrl url(server, QUrl::StrictMode);
    // An empty text from the check means the address is accepted.
    if (const QString problem = ApiConfig::checkServerAddress(url); !problem.isEmpty()) {
        err << "provision: " << problem << "\n";
        return Failed;
    }
    const QString input = in.readAll();
    // Blank input gets its own message, which tells how to pass the record, rather than a JSON
    // error.
    if (input.trimmed().isEmpty()) {
        err << "provision: no terminal record on standard input (give it as JSON, e.g. < terminal.json)\n";
        return Failed;
    }
    TerminalDto dto;
    try {
        dto = TerminalDto::fromJsonText(input);
    } catch (const Exception& e) {
        err << "provision: " << e.message() << "\n";
        return Failed;
    }
    // Only a warning: the record is still stored. A missing token and an empty one are treated
    // alike.
    if (!dto.apiToken || dto.apiToken->isEmpty()) {
        err << "provision: warning: the record has no API token; requests will go out without credentials\n";
    }
    // From here on the normalized form is used: it is what gets saved, shown and put into the
    // advice.
    const QString baseUrl = ApiConfig::normalizedBaseUrl(url);
    const QString key = QString::fromLatin1(kCachedTerminalKey);

    // A damaged store is never replaced unless asked, and then kept aside.
    std::optional<QString> previous;
    // This read does two jobs: it finds out whether the store is readable before anything changes,
    // and it keeps the old record for the undo below. It stays empty when there was no record or
    // the store was damaged.
    try {
        previous = store.read(key);
    } catch (const SecureStoreError& e) {
        // Both are needed: the option does not replace a store that failed for a reason other than
        // damage.
        if (!e.isDamage() || !replaceDamaged) {
            err << "provision: " << storeProblem(e, baseUrl) << "\n";
            return Failed;
        }
        // Has to succeed before the write below; if the files cannot be set aside, the command
        // stops without storing the record.
        try {
            for (const QString& kept : store.setAsideDamaged())
                out << "The damaged file is kept as " << kept << "\n";
        } catch (const SecureStoreError& aside) {
            err << "provision: the damaged store could not be set aside: " << aside.what() << "\n";
            return Failed;
        }
    }

    try {
        // Stores the record as written back from the checked dto, not the input text itself.
        store.write(key, QString::fromStdString(dto.toJson().dump()));
    } catch (const SecureStoreError& e) {
        err << "provision: cannot write the encrypted store: " << e.what() << "\n";
        return Failed;
    }
    try {
        ApiConfig::setBaseUrl(baseUrl);
    } catch (const Exception& e) {
        // All or nothing: the new token must not go to the old server address.
        try {
            // An earlier record is written back; without one the key is removed, so the terminal
            // is again without a record. If this fails too, the new record remains, and the
            // warning says so.
            previous ? store.write(key, *previous) : store.remove(key);
        } catch (const SecureStoreError& undo) {
            err << "provision: warning: the new record stays stored, with the old server address: "
                << undo.what() << "\n";
        }
        // The error that started the undo is reported last, whether or not the undo worked.
        err << "provision: " << e.message() << "\n";
        return Failed;
    }
    out << "Provisioned terminal \"" << dto.deviceName << "\" (tenant " << dto.tenantId << ", branch "
        << dto.branchId << ") with server " << baseUrl << "\n";
    return Done;
}

}  // namespace

int runProvisionCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err,
                        SecureStore& store) {
    // Optional, so that "--server=" with nothing after it still counts as given and is judged by
    // the address check, not reported as missing. When the option is repeated, the last one
    // counts.
    std::optional<QString> server;
    bool showRecord = false;
    bool replaceDamaged = false;
    // The whole line is parsed before the store or the input is touched, so a wrong argument
    // changes nothing.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out << kUsage;
            return Done;
        } else if (arg == QLatin1String("--show")) {
            showRecord = true;
        } else if (arg == QLatin1String(kReplaceOption)) {
            replaceDamaged = true;
        } else if (arg == QLatin1String("--server")) {
            if (i + 1 >= args.size()) return usageError(err, QStringLiteral("--server needs a URL"));
            // Moves the index on as well, so the loop does not read the URL again as an argument.
            server = args[++i];
        } else if (arg.startsWith(QLatin1String("--server="))) {
            // 9 is the length of "--server=", so "--server=URL" gives "URL".
            server = arg.mid(9);
        } else if (arg.startsWith(QLatin1Char('-'))) {
            // Only the option's name: what follows "=" may be a secret typed in the wrong place.
            return usageError(err,
                              QStringLiteral("unknown option %1").arg(arg.section(QLatin1Char('='), 0, 0)));
        } else {
            // The argument is not repeated in the message, since it could be the token itself.
            return usageError(
                err, QStringLiteral("unexpected argument (the record and its API token are read from "
                                    "standard input only, never from the command line)"));
        }
    }
    int code = WrongUsage;
    // The combinations that exclude each other come first, so neither show() nor provision() runs
    // with options that contradict. The replace option alone falls through to the last branch.
    if (showRecord && server) {
        code = usageError(err, QStringLiteral("give either --server or --show"));
    } else if (showRecord && replaceDamaged) {
        code = usageError(err, QStringLiteral("%1 goes with --server").arg(QLatin1String(kReplaceOption)));
    } else if (showRecord) {
        code = show(out, err, store);
    } else if (server) {
        code = provision(*server, replaceDamaged, in, out, err, store);
    } else {
        code = usageError(err, QStringLiteral("--server URL is required"));
    }
    // Both streams are buffered; flushing here gets the messages out before the caller acts on the
    // code.
    out.flush();
    err.flush();
    return code;
}

}  // namespace kv
