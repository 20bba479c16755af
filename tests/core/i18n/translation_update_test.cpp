// The extraction on small source trees of its own: what reaches the three translation files, what is
// kept, what is reported.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/i18n/update/translation_update.h"

using namespace kv::i18n;

namespace {

// Wraps ready-made message elements in a whole TS document with a single unnamed context. Both
// place markers are filled in one call, so a marker-like text inside the messages is not
// substituted again.
QString tsText(const char* language, const QString& messages) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" "
               "language=\"%1\">\n"
               "<context>\n    <name></name>\n%2</context>\n</TS>\n")
        .arg(QLatin1String(language), messages);
}

// Builds one finished message in the layout the updater itself writes, so a test can compare an
// element with it character for character. Nothing is escaped for XML: the texts given here must
// not hold characters such as < or &.
QString plain(const char* id, const char* source, const char* text) {
    return QStringLiteral(
               "    <message id=\"%1\">\n        <source>%2</source>\n        <translation>%3</translation>\n"
               "    </message>\n")
        .arg(QLatin1String(id), QString::fromUtf8(source), QString::fromUtf8(text));
}

// A source tree, the three files and the planned list in a folder of the test's own.
class TranslationUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        // Opening a file for writing does not create its parent folders, so both are made here
        // before any helper writes into them.
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("src/features/shop")));
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("translations")));
    }

    // Replaces the whole file. The file object closes as it goes out of scope, so the text is on
    // disk before the next read or run. A failed assertion leaves this helper but does not stop
    // the test that called it.
    void write(const QString& relative, const QString& text) {
        QFile file(root_.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << relative.toStdString();
        file.write(text.toUtf8());
    }
    QString read(const QString& relative) const {
        QFile file(root_.filePath(relative));
        // An EXPECT, because a fatal assertion can't be used in a function that returns a value.
        // If the file won't open, the test is marked failed and the caller gets an empty text.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        return QString::fromUtf8(file.readAll());
    }
    // There is one source file, so each call replaces all the code the previous one wrote, and the
    // next run sees just the new uses.
    void code(const QString& text) { write(QStringLiteral("src/features/shop/shop.cpp"), text); }
    void files(const QString& en, const QString& fr, const QString& ar) {
        write(QStringLiteral("translations/kortiva_en.ts"), tsText("en", en));
        write(QStringLiteral("translations/kortiva_fr.ts"), tsText("fr", fr));
        write(QStringLiteral("translations/kortiva_ar.ts"), tsText("ar", ar));
    }
    QString file(const char* language) const {
        return read(QStringLiteral("translations/kortiva_%1.ts").arg(QLatin1String(language)));
    }

    // Extracts the keys afresh from the source folder on each call, then updates the translations
    // folder, so a second call sees both the current code and whatever the first call left in the
    // files. Inside this function the flag hides the helper of the same name.
    UpdateReport run(UpdateOptions options = {}, bool write = true) {
        const Extraction extraction =
            extractKeys(QStringLiteral(KV_LUPDATE), root_.filePath(QStringLiteral("src")));
        return updateFolder(extraction, root_.filePath(QStringLiteral("translations")), options, write);
    }

    // The ids of a file, in order.
    static QStringList ids(const QString& text) {
        // Matches ids of lower-case letters, digits and underscores. An id with any other
        // character would be left out of the list without notice, so the test messages keep to
        // these.
        static const QRegularExpression id(QStringLiteral("<message id=\"([a-z0-9_]+)\""));
        QStringList out;
        // Matches come in document order, so comparing the result with a list checks the order of
        // the messages as well as their presence.
        for (auto it = id.globalMatch(text); it.hasNext();) out << it.next().captured(1);
        return out;
    }
    // The element of one message.
    static QString message(const QString& text, const char* id) {
        // The lazy [\s\S]*? crosses line breaks, which a plain dot would not, and stops at the
        // first closing tag instead of running on into later messages. The quote after the id
        // keeps "a" from matching "ab". The indentation and final line break are part of the
        // match, so it can equal what plain() builds. An absent id gives an empty text.
        const QRegularExpression element(
            QStringLiteral("    <message id=\"%1\"[\\s\\S]*?</message>\n").arg(QLatin1String(id)));
        return element.match(text).captured();
    }

    // Removes the folder when the fixture is destroyed. Each test gets a fixture of its own, so no
    // files pass from one test to the next.
    QTemporaryDir root_;
};

// Seven keys, used in different ways: a constant table, a direct call, both branches of a
// conditional, a call with a count, a call through a labels object, and a key with its English
// text in a comment above. Tests add two of them to the files beforehand, which leaves five to be
// found as new.
const char* const kSaleCode = R"(
#include "core/i18n/app_translations.h"

namespace kv {

struct Tab {
    const char* key;
    const char* icon;
};
constexpr Tab kTabs[] = {{KV_TR_NOOP("tab_general"), "tune"}};

void show(bool refund, int lines, const textlayout::Labels& t) {
    kv::tr("save");
    refund ? kv::tr("title_refund") : kv::tr("title_sale");
    kv::tr("items_count", lines);
    t("doc_total");
    //% "Brand new"
    kv::tr("brand_new");
}

}  // namespace kv
)";

}  // namespace

TEST_F(TranslationUpdate, ANewKeyUsedInCodeReachesTheThreeFilesAndASecondRunChangesNothing) {
    code(QString::fromLatin1(kSaleCode));
    files(plain("save", "Save", "Save") + plain("title_sale", "Sale", "Sale"),
          plain("save", "Save", "Enregistrer") + plain("title_sale", "Sale", "Vente"),
          plain("save", "Save", "حفظ") + plain("title_sale", "Sale", "بيع"));
    const QString frBefore = file("fr");

    const UpdateReport first = run();
    // The added keys are reported alphabetically, not in order of use: "tab_general" stands first
    // in the code but fourth here.
    EXPECT_EQ(first.added,
              (QStringList{"brand_new", "doc_total", "items_count", "tab_general", "title_refund"}));
    EXPECT_TRUE(first.errors.isEmpty()) << first.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(first.changedFiles, (QStringList{"kortiva_en.ts", "kortiva_fr.ts", "kortiva_ar.ts"}));

    // Every file: the messages it had, as they were written, then the new keys in one order.
    const QStringList order{"save",        "title_sale",  "brand_new",   "doc_total",
                            "items_count", "tab_general", "title_refund"};
    for (const char* language : {"en", "fr", "ar"}) EXPECT_EQ(ids(file(language)), order) << language;
    // Cuts the old file just before its closing context tag. The new file must begin with exactly
    // that text, so the existing messages are neither reformatted nor moved, and the new ones
    // follow them.
    EXPECT_TRUE(file("fr").startsWith(frBefore.left(frBefore.indexOf(QLatin1String("</context>")))));
    EXPECT_NE(file("fr").indexOf(QLatin1String("<translation>Enregistrer</translation>")), -1);
    EXPECT_NE(file("ar").indexOf(QString::fromUtf8("<translation>بيع</translation>")), -1);

    // New texts are empty and unfinished; a count gives the plural forms of the file's language.
    EXPECT_NE(message(file("fr"), "title_refund")
                  .indexOf(QLatin1String("<translation type=\"unfinished\"></translation>")),
              -1);
    // The number of empty forms depends on the language of the file: "items_count" gets two in
    // English and French but six in Arabic, all under one unfinished translation.
    for (const auto& [language, forms] : {std::pair{"en", 2}, std::pair{"fr", 2}, std::pair{"ar", 6}}) {
        const QString items = message(file(language), "items_count");
        EXPECT_NE(items.indexOf(QLatin1String("numerus=\"yes\"")), -1) << language;
        EXPECT_EQ(items.count(QLatin1String("<numerusform></numerusform>")), forms) << language;
        EXPECT_NE(items.indexOf(QLatin1String("type=\"unfinished\"")), -1) << language;
    }
    // An English text written beside the use is the English text, and what the others translate.
    EXPECT_NE(message(file("en"), "brand_new").indexOf(QLatin1String("<translation>Brand new</translation>")),
              -1);
    EXPECT_NE(message(file("ar"), "brand_new").indexOf(QLatin1String("<source>Brand new</source>")), -1);
    // Entries pair a language with a key. The same key can be finished in one file and not in
    // another: "brand_new" took its English text from the code, while Arabic still waits for a
    // translator.
    EXPECT_TRUE(first.unfinished.contains(QStringLiteral("ar: brand_new")));
    EXPECT_FALSE(first.unfinished.contains(QStringLiteral("en: brand_new")));

    // Again: nothing to add, no file touched; what is left is the texts still to write.
    const QString en = file("en"), fr = file("fr"), ar = file("ar");
    const UpdateReport second = run();
    EXPECT_TRUE(second.added.isEmpty());
    EXPECT_TRUE(second.changedFiles.isEmpty());
    EXPECT_FALSE(second.unfinished.isEmpty());
    EXPECT_EQ(file("en"), en);
    EXPECT_EQ(file("fr"), fr);
    EXPECT_EQ(file("ar"), ar);
}

TEST_F(TranslationUpdate, FilesThatDifferAreBroughtToTheEnglishKeysAndOrder) {
    // Keys added by hand at the end of each file, in a different order in French and missing in Arabic.
    code(QStringLiteral("void f() { kv::tr(\"a\"); kv::tr(\"b\"); kv::tr(\"c\"); }\n"));
    files(plain("a", "A", "A") + plain("b", "B", "B") + plain("c", "C", "C"),
          plain("a", "A", "Fa") + plain("c", "C", "Fc") + plain("b", "B", "Fb"), plain("a", "A", "Aa"));
    const UpdateReport report = run();
    for (const char* language : {"en", "fr", "ar"})
        EXPECT_EQ(ids(file(language)), (QStringList{"a", "b", "c"})) << language;
    // Moving "c" behind "b" must carry its French text along unchanged.
    EXPECT_EQ(message(file("fr"), "c"), plain("c", "C", "Fc"));
    // The Arabic file gets the English text to translate.
    EXPECT_NE(message(file("ar"), "b").indexOf(QLatin1String("<source>B</source>")), -1);
    // A key counts as added when even one file lacked it: English and French already had "b" and
    // "c", Arabic did not.
    EXPECT_EQ(report.added, (QStringList{"b", "c"}));
}

TEST_F(TranslationUpdate, KeysNoCodeUsesAreReportedAndRemovedOnlyWhenAsked) {
    code(QStringLiteral("void f() { kv::tr(\"kept\"); }\n"));
    const QString en = plain("kept", "Kept", "Kept") + plain("gone", "Gone", "Gone");
    files(en, plain("kept", "Kept", "Gardé") + plain("gone", "Gone", "Parti"),
          plain("kept", "Kept", "محفوظ") + plain("gone", "Gone", "ذهب"));

    UpdateReport report = run();
    EXPECT_EQ(report.obsolete, QStringList{"gone"});
    // An unused key alone is enough to make the report unclean, although nothing was written.
    EXPECT_FALSE(report.clean());
    EXPECT_TRUE(report.changedFiles.isEmpty());
    EXPECT_EQ(file("en"), tsText("en", en));

    report = run({.dropObsolete = true});
    EXPECT_EQ(report.dropped, QStringList{"gone"});
    for (const char* language : {"en", "fr", "ar"})
        EXPECT_EQ(ids(file(language)), QStringList{"kept"}) << language;
    // Reads the files that the dropping run wrote: with "gone" removed everywhere and "kept"
    // translated in all three, nothing is left to report.
    EXPECT_TRUE(run().clean());
}

TEST_F(TranslationUpdate, PlannedKeysAreKeptAndLeaveTheListOnceUsed) {
    code(QStringLiteral("void f() { kv::tr(\"now_used\"); }\n"));
    files(plain("future", "Future", "Future") + plain("now_used", "Now", "Now"),
          plain("future", "Future", "Futur") + plain("now_used", "Now", "Maintenant"),
          plain("now_used", "Now", "الآن"));
    write(QStringLiteral("translations/planned_keys.txt"),
          QStringLiteral("# Screens to come.\nfuture\nnow_used\n"));

    const UpdateReport report = run();
    // No code uses "future", but its place in the planned list keeps it from being reported as
    // obsolete.
    EXPECT_TRUE(report.obsolete.isEmpty());
    EXPECT_EQ(report.nowUsed, QStringList{"now_used"});
    // Just the line of the used key goes; the remark and the key still to come stay as written.
    EXPECT_EQ(read(QStringLiteral("translations/planned_keys.txt")),
              QStringLiteral("# Screens to come.\nfuture\n"));
    // A planned key the Arabic file lacked is added there like a used one.
    EXPECT_EQ(ids(file("ar")), (QStringList{"future", "now_used"}));
    EXPECT_TRUE(run().nowUsed.isEmpty());
}

TEST_F(TranslationUpdate, UsesTheFilesCannotTakeAreErrorsAndAddNothing) {
    struct Case {
        const char* name;
        const char* code;
        // The number of plural forms, as text. Null leaves the "count" message out of all three
        // files.
        const char* arabicForms;  // the Arabic file's "count" message
        const char* error;
    };
    const Case cases[] = {
        // A document's language passed beside a literal key reads as a count.
        {"literal key with a language", "void f() { AppTranslations::tr(\"save\", language); }", nullptr,
         "is looked up with a count"},
        {"count on a plain message", "void f() { kv::tr(\"save\", 3); }", nullptr,
         "is looked up with a count"},
        {"plain use of a plural message", "void f() { kv::tr(\"save\"); kv::tr(\"count\"); }", "6",
         "is looked up without a count"},
        {"too few Arabic forms", "void f() { kv::tr(\"save\"); kv::tr(\"count\", 2); }", "2",
         "its language has 6"},
        {"text that is no key", "void f() { kv::tr(\"Save Settings\"); kv::tr(\"save\"); }", nullptr,
         "is not a key"},
        {"text looked up by context",
         "void f() { kv::tr(\"save\"); QCoreApplication::translate(\"Shop\", \"Hello\"); }", nullptr,
         "looked up by context"},
    };
    // All cases share one folder, so each rewrites the code and the three files before it runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        code(QString::fromLatin1(c.code));
        const auto countMessage = [&](int forms) {
            QString out = QStringLiteral(
                "    <message id=\"count\" numerus=\"yes\">\n        <source>%n</source>\n"
                "        <translation>\n");
            for (int i = 0; i < forms; ++i)
                out += QStringLiteral("            <numerusform>%n</numerusform>\n");
            return out + QStringLiteral("        </translation>\n    </message>\n");
        };
        // English and French get their correct two forms in every case that has the message, so a
        // wrong number can come from the Arabic file alone: "2" there leads to the error that its
        // language has 6.
        const QString count = c.arabicForms ? countMessage(2) : QString();
        const QString arabicCount =
            c.arabicForms ? countMessage(QByteArray(c.arabicForms).toInt()) : QString();
        files(plain("save", "Save", "Save") + count, plain("save", "Save", "Enregistrer") + count,
              plain("save", "Save", "حفظ") + arabicCount);
        const QString before = file("en");

        const UpdateReport report = run();
        // Fatal, so a case without an error ends the whole test and the later cases do not run.
        ASSERT_FALSE(report.errors.isEmpty());
        EXPECT_NE(report.errors.join(QLatin1Char('\n')).indexOf(QLatin1String(c.error)), -1)
            << report.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(report.clean());
        EXPECT_EQ(file("en"), before);
    }
}
