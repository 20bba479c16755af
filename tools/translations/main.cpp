// Brings the translation files up to date with the keys the code uses (see
// core/i18n/update/translation_update.h), or checks that they are.
//
//   kortiva-update-translations --lupdate PATH --sources DIR --translations DIR [--drop-obsolete] [--check]
//
// Exits 1 when the files needed a change that --check did not make, or when a key cannot be taken.
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <exception>

#include "core/i18n/update/translation_update.h"

// Parses the options, collects the keys from the sources, hands them to the folder update and
// turns its report into printed lines and an exit code. The extraction has to come first because
// the update works from its result. Both run inside one try block, so an exception from either
// ends the run with 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Brings the translation files up to date with the code's keys."));
    parser.addHelpOption();
    const QCommandLineOption lupdate(QStringLiteral("lupdate"), QStringLiteral("Qt's lupdate."),
                                     QStringLiteral("path"));
    const QCommandLineOption sources(QStringLiteral("sources"), QStringLiteral("The source folder."),
                                     QStringLiteral("dir"));
    const QCommandLineOption translations(QStringLiteral("translations"),
                                          QStringLiteral("The folder of the translation files."),
                                          QStringLiteral("dir"));
    const QCommandLineOption drop(QStringLiteral("drop-obsolete"),
                                  QStringLiteral("Remove the keys no code uses."));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Change nothing; fail when a change is due."));
    parser.addOptions({lupdate, sources, translations, drop, check});
    // For --help or an unknown option, process() ends the program itself, so nothing below runs.
    parser.process(app);
    // The parser treats every option as optional, so the required ones are checked here. Exit code
    // 2 keeps a wrong call apart from the 1 of a failed run.
    if (!parser.isSet(lupdate) || !parser.isSet(sources) || !parser.isSet(translations)) {
        std::fprintf(stderr, "--lupdate, --sources and --translations are required\n");
        return 2;
    }

    try {
        const kv::i18n::Extraction extraction =
            kv::i18n::extractKeys(parser.value(lupdate), parser.value(sources));
        // The last argument is the negated --check: true without the flag, false with it.
        const kv::i18n::UpdateReport report =
            kv::i18n::updateFolder(extraction, parser.value(translations),
                                   {.dropObsolete = parser.isSet(drop)}, !parser.isSet(check));
        std::printf("translations: %zu key(s) used in code\n", extraction.keys.size());
        for (const QString& line : report.lines()) std::printf("translations: %s\n", qPrintable(line));
        // Errors are tested after the report is printed, so their exit does not hide its lines,
        // and they give 1 with or without --check.
        if (!report.errors.isEmpty()) return 1;
        // With a change due and no errors, --check exits 1, while a plain run exits 0 without
        // printing "up to date".
        if (parser.isSet(check) && !report.clean()) return 1;
        if (report.clean()) std::printf("translations: up to date\n");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "translations: %s\n", e.what());
        return 1;
    }
}
