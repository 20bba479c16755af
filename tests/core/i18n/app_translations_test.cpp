#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/i18n/plural_rules.h"
#include "core/i18n/update/translation_update.h"

using namespace kv;

namespace {

const char* const kLanguages[] = {"en", "fr", "ar"};

// One message of a translation file: its id and its text, or the forms of a message with plural
// forms.
struct TsRow {
    std::string first;  // the id
    QString second;     // the text; the first form of a plural message
    QStringList forms;  // the forms of a plural message
    bool plural = false;
};

// The messages of one translation file, in file order.
std::vector<TsRow> readTsFile(const char* language) {
    QFile file(QStringLiteral(KV_TRANSLATIONS_DIR "/kortiva_%1.ts").arg(QLatin1String(language)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::vector<TsRow> rows;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("message")) {
            rows.push_back({.first = xml.attributes().value("id").toString().toStdString(),
                            .plural = xml.attributes().value("numerus") == QLatin1String("yes")});
        } else if (xml.name() == QLatin1String("translation") && !rows.back().plural) {
            rows.back().second = xml.readElementText();
        } else if (xml.name() == QLatin1String("numerusform")) {
            rows.back().forms << xml.readElementText();
            rows.back().second = rows.back().forms.front();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rows;
}

// Texts fixed for the interface: they must appear exactly like this in each language.
struct FixedRow {
    const char* key;
    const char* en;
    const char* fr;
    const char* ar;
};

// clang-format off
const FixedRow kFixedRows[] = {
    {"select_your_profile", "Select your profile", "Sélectionner votre profil", "اختر ملفك الشخصي"},
    {"choose_account_subtitle", "Choose an account to sign in with your PIN.", "Choisissez un compte pour vous connecter avec votre code PIN.", "اختر حساباً لتسجيل الدخول بالرقم السري."},
    {"syncing_users", "Syncing users...", "Synchronisation des utilisateurs...", "مزامنة المستخدمين..."},
    {"sync_users", "Sync Users", "Synch. utilisateurs", "مزامنة المستخدمين"},
    {"sync_to_load_accounts", "Sync from the server to load accounts.", "Synchronisez depuis le serveur pour charger les comptes.", "زامن من الخادم لتحميل الحسابات."},
    {"no_users", "No users found", "Aucun utilisateur trouvé", "لم يتم العثور على مستخدمين"},
    {"enter_pin", "Enter PIN", "Entrer le code PIN", "أدخل الرقم السري"},
    {"role_owner", "Owner", "Propriétaire", "المالك"},
    {"role_admin", "Admin", "Administrateur", "مسؤول"},
    {"role_manager", "Manager", "Responsable", "مدير"},
    {"role_cashier", "Cashier", "Caissier", "أمين الصندوق"},
    {"role_waiter", "Waiter", "Serveur", "نادل"},
    {"locked", "Locked", "Verrouillé", "مقفل"},
    {"enter_pin_to_unlock", "Enter PIN to unlock", "Entrez votre PIN pour déverrouiller", "أدخل رمز PIN لإلغاء القفل"},
    {"unlock", "Unlock", "Déverrouiller", "فتح القفل"},
    {"switch_user", "Switch User", "Changer d'utilisateur", "تبديل المستخدم"},
    {"save", "Save", "Enregistrer", "حفظ"},
    {"cancel", "Cancel", "Annuler", "إلغاء"},
    {"search_verb", "Search", "Rechercher", "بحث"},
    {"loading", "Loading...", "Chargement...", "جار التحميل..."},
    {"saved_offline", "Saved offline — will sync when connected", "Enregistré hors ligne — synchronisé à la connexion", "تم الحفظ دون اتصال — ستتم المزامنة عند الاتصال"},
    {"none_option", "— None —", "— Aucun —", "— لا شيء —"},
    {"no_category_option", "— No Category —", "— Sans catégorie —", "— بدون فئة —"},
    {"payment_cash", "Cash", "Espèces", "نقداً"},
    {"payment_card", "Card", "Carte", "بطاقة"},
    {"payment_cheque", "Chèque", "Chèque", "شيك"},
    {"payment_virement", "Virement", "Virement", "تحويل"},
    {"payment_credit", "Crédit", "Crédit", "ائتمان"},
    {"payment_of", "Payment of", "Paiement de", "دفع بمبلغ"},
    {"recorded", "recorded", "enregistré", "تم تسجيله"},
    {"balance_prefix", "Balance:", "Solde:", "الرصيد:"},
    {"units_suffix", "units", "unités", "وحدات"},
    {"ticket_label", "Ticket", "Ticket", "تذكرة"},
    {"hint_business_name", "Kortiva Shop", "Kortiva Shop", "Kortiva Shop"},
    {"doc_thank_you_pos", "Thank you — Kortiva POS", "Merci — Kortiva POS", "شكراً — Kortiva POS"},
    {"doc_invoice_num", "Invoice #", "Facture N°", "فاتورة #"},
    {"doc_quote_num", "Quote #", "Devis N°", "عرض #"},
    {"doc_po_num", "PO #", "BC N°", "طلبية #"},
    {"doc_subtotal_ht", "Subtotal HT", "Sous-total HT", "قبل الضريبة"},
    {"doc_tva", "TVA", "TVA", "الضريبة"},
    {"doc_total_ttc", "TOTAL TTC", "TOTAL TTC", "الإجمالي شامل الضريبة"},
};

// English texts of printed documents, fixed because receipts and documents are laid out around them.
const std::pair<const char*, const char*> kDocumentTexts[] = {
    {"doc_invoice", "INVOICE"},
    {"doc_quote", "QUOTE"},
    {"doc_purchase_order", "PURCHASE ORDER"},
    {"doc_shift_report", "SHIFT REPORT"},
    {"doc_shift_open", "OPEN"},
    {"doc_shift_closed", "CLOSED"},
    {"doc_invoice_num", "Invoice #"},
    {"doc_quote_num", "Quote #"},
    {"doc_po_num", "PO #"},
    {"doc_order", "Order"},
    {"doc_date", "Date"},
    {"doc_due_date", "Due Date"},
    {"doc_valid_until", "Valid Until"},
    {"doc_customer", "Customer"},
    {"doc_supplier", "Supplier"},
    {"doc_status", "Status"},
    {"doc_payment", "Payment"},
    {"doc_expected", "Expected"},
    {"doc_expected_delivery", "Expected Delivery"},
    {"doc_cashier", "Cashier"},
    {"doc_opened", "Opened"},
    {"doc_closed", "Closed"},
    {"doc_duration", "Duration"},
    {"doc_still_active", "Still Active"},
    {"doc_item", "ITEM"},
    {"doc_items", "ITEMS"},
    {"doc_product", "PRODUCT"},
    {"doc_qty", "QTY"},
    {"doc_unit_price", "UNIT PRICE"},
    {"doc_sku", "SKU"},
    {"doc_ordered", "ORDERED"},
    {"doc_received", "RECEIVED"},
    {"doc_cost", "COST"},
    {"doc_col_date", "DATE"},
    {"doc_col_method", "METHOD"},
    {"doc_col_amount", "AMOUNT"},
    {"doc_col_reference", "REFERENCE"},
    {"doc_col_pm", "PAYMENT METHOD"},
    {"doc_col_type", "TYPE"},
    {"doc_col_description", "DESCRIPTION"},
    {"doc_col_time", "TIME"},
    {"doc_col_ref", "REF"},
    {"doc_col_payment", "PAYMENT"},
    {"doc_subtotal", "SUBTOTAL"},
    {"doc_subtotal_ht", "Subtotal HT"},
    {"doc_tva", "TVA"},
    {"doc_tax", "TAX"},
    {"doc_discount", "DISCOUNT"},
    {"doc_discount_item", "Discount"},
    {"doc_shipping", "SHIPPING"},
    {"doc_total_ttc", "TOTAL TTC"},
    {"doc_total", "TOTAL"},
    {"doc_paid", "PAID"},
    {"doc_balance_due", "BALANCE DUE"},
    {"doc_due", "DUE"},
    {"doc_notes", "Notes"},
    {"doc_terms", "Terms"},
    {"doc_terms_conditions", "TERMS & CONDITIONS"},
    {"doc_payments", "Payments"},
    {"doc_thank_you", "Thank You!"},
    {"doc_thank_you_business", "Thank you for your business!"},
    {"doc_thank_you_pos", "Thank you — Kortiva POS"},
    {"doc_opening_amount", "Opening Amount"},
    {"doc_total_orders", "Total Orders"},
    {"doc_transactions", "Transactions"},
    {"doc_total_sales", "Total Sales"},
    {"doc_payment_methods", "PAYMENT METHODS"},
    {"doc_method", "Method"},
    {"doc_total_collected", "TOTAL COLLECTED"},
    {"doc_cheque_details", "CHEQUE DETAILS"},
    {"doc_cash_drawer", "CASH DRAWER"},
    {"doc_cash_sales", "Cash Sales"},
    {"doc_cash_refunds", "Cash Refunds"},
    {"doc_cash_drops", "Cash Drops"},
    {"doc_cash_payouts", "Cash Payouts"},
    {"doc_expected_cash", "Expected Cash"},
    {"doc_actual_cash", "Actual Cash"},
    {"doc_actual_cash_counted", "Actual Cash Counted"},
    {"doc_difference", "Difference"},
    {"doc_in_register", "IN REGISTER"},
    {"doc_expected_cash_card", "EXPECTED CASH"},
    {"doc_total_sales_card", "TOTAL SALES"},
    {"doc_difference_card", "DIFFERENCE"},
    {"doc_cash_transactions", "Cash Transactions"},
    // Section headings of the shift report, and the short labels of the 58 and 80 mm layouts.
    {"doc_sales_summary", "SALES SUMMARY"},
    {"doc_payment_breakdown", "PAYMENT BREAKDOWN"},
    {"doc_cash_details", "CASH DETAILS"},
    {"doc_orders_summary", "ORDERS SUMMARY"},
    {"doc_invoice_num_short", "Inv#"},
    {"doc_quote_num_short", "Quote#"},
    {"doc_po_num_short", "PO#"},
    {"doc_due_short", "Due"},
    {"doc_valid_short", "Valid"},
    {"doc_orders", "Orders"},
    {"doc_item_count", "Items"},
};
// clang-format on

QString textOf(std::string_view key, const char* language) {
    return AppTranslations::tr(key, language);
}

}  // namespace

// ---- The translation files and what the build made of them ----

TEST(TranslationFiles, TheThreeLanguagesHaveTheEnglishKeysInTheSameOrder) {
    const auto en = readTsFile("en");
    ASSERT_FALSE(en.empty());
    std::set<std::string> seen;
    for (const TsRow& row : en) {
        const std::string& key = row.first;
        EXPECT_TRUE(seen.insert(key).second) << "duplicate key " << key;
        EXPECT_FALSE(key.empty());
        EXPECT_NE(key.front(), '_') << key;
        EXPECT_NE(key.back(), '_') << key;
        for (char ch : key) {
            EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_') << key;
        }
    }
    for (const char* language : {"fr", "ar"}) {
        const auto rows = readTsFile(language);
        ASSERT_EQ(rows.size(), en.size()) << language;
        for (std::size_t i = 0; i < en.size(); ++i) {
            ASSERT_EQ(rows[i].first, en[i].first) << language << " row " << i;
            EXPECT_EQ(rows[i].plural, en[i].plural) << language << " " << en[i].first;
        }
    }
    // The lookup knows the same keys, in the same order.
    ASSERT_EQ(AppTranslations::keys().size(), en.size());
    for (std::size_t i = 0; i < en.size(); ++i) EXPECT_EQ(AppTranslations::keys()[i], en[i].first);
}

TEST(TranslationFiles, HoldEveryKeyTheCodeUsesAndNoOther) {
    // The extraction runs over the sources into a copy of the files: every key the code uses must
    // already be in the three files (with plural forms when it is looked up with a count), every key
    // of the files must be used or planned, and nothing may be left to write.
    QTemporaryDir copy;
    ASSERT_TRUE(copy.isValid());
    for (const QString& name : {QStringLiteral("kortiva_en.ts"), QStringLiteral("kortiva_fr.ts"),
                                QStringLiteral("kortiva_ar.ts"), QStringLiteral("planned_keys.txt")}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KV_TRANSLATIONS_DIR "/") + name, copy.filePath(name)))
            << name.toStdString();
    }
    const i18n::Extraction extraction =
        i18n::extractKeys(QStringLiteral(KV_LUPDATE), QStringLiteral(KV_SOURCE_DIR));
    EXPECT_GT(extraction.keys.size(), 300u);
    const i18n::UpdateReport report = i18n::updateFolder(extraction, copy.path(), {}, true);
    EXPECT_TRUE(report.clean()) << report.lines().join(QLatin1Char('\n')).toStdString()
                                << "\n(scripts/update_translations brings the files up to date)";
}

TEST(TranslationFiles, EveryKeyIsInEveryCompiledLanguageWithItsFilesText) {
    // The compiled files come from lrelease in the build: a key it dropped, or a language file that
    // was not built into the program, shows here.
    for (const char* language : kLanguages) {
        for (const TsRow& row : readTsFile(language)) {
            const std::string& key = row.first;
            ASSERT_TRUE(AppTranslations::has(key, language)) << language << " " << key;
            if (!row.plural) {
                ASSERT_EQ(AppTranslations::tr(key, language), row.second) << language << " " << key;
                continue;
            }
            // Each form, read with a count that takes it.
            const auto samples = i18n::pluralSamples(language);
            ASSERT_EQ(row.forms.size(), qsizetype(samples.size())) << language << " " << key;
            for (std::size_t i = 0; i < samples.size(); ++i) {
                QString form = row.forms[qsizetype(i)];
                form.replace(QStringLiteral("%n"), QString::number(samples[i]));
                EXPECT_EQ(AppTranslations::tr(key, language, samples[i]), form) << language << " " << key;
            }
        }
    }
    EXPECT_FALSE(AppTranslations::has("save", "es"));
    EXPECT_FALSE(AppTranslations::has("not_a_key", "en"));
}

TEST(TranslationTable, KeyFamiliesHaveTheirSizes) {
    // Guards against a key lost, renamed or moved to another family when the table is edited.
    const std::map<std::string, std::size_t> expected{
        {"doc", 95},      {"label", 78},    {"section", 28}, {"col", 51},    {"no", 29},   {"field", 17},
        {"subtitle", 16}, {"settings", 14}, {"report", 13},  {"filter", 12}, {"hint", 14}, {"payment", 13},
        {"toggle", 8},    {"snack", 7},     {"conn", 7},     {"range", 6},   {"role", 6},  {"info", 5},
        {"status", 7},    {"margin", 4},    {"title", 4}};
    std::map<std::string, std::size_t> counted;
    for (std::string_view key : AppTranslations::keys()) {
        const auto cut = key.find('_');
        if (cut == std::string_view::npos) continue;
        const std::string family(key.substr(0, cut));
        if (expected.contains(family)) ++counted[family];
    }
    EXPECT_EQ(counted, expected);
}

TEST(TranslationTable, EveryTextIsNonEmptyAndOneLineExceptTheInventoryBullets) {
    for (const char* language : kLanguages) {
        for (std::string_view key : AppTranslations::keys()) {
            const QString text = textOf(key, language);
            EXPECT_FALSE(text.isEmpty()) << language << " " << key;
            if (key == "inventory_info_bullets") continue;
            EXPECT_FALSE(text.contains(QLatin1Char('\n'))) << language << " " << key;
        }
        // Every form of a plural message is written too.
        for (const TsRow& row : readTsFile(language)) {
            for (const QString& form : row.forms) {
                EXPECT_FALSE(form.isEmpty()) << language << " " << row.first;
                EXPECT_FALSE(form.contains(QLatin1Char('\n'))) << language << " " << row.first;
            }
        }
    }
}

TEST(TranslationTable, InventoryBulletsAreFourBulletedLinesInEveryLanguage) {
    for (const char* language : kLanguages) {
        const QStringList lines = textOf("inventory_info_bullets", language).split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 4) << language;
        for (const QString& line : lines) EXPECT_TRUE(line.startsWith(QString::fromUtf8("• "))) << language;
    }
}

TEST(TranslationTable, EnglishColumnHeadingsAreCapitals) {
    for (std::string_view key : AppTranslations::keys()) {
        if (!key.starts_with("col_")) continue;
        const QString text = textOf(key, "en");
        EXPECT_EQ(text, text.toUpper()) << key;
    }
}

TEST(TranslationTable, FixedTextsAreUsedExactly) {
    for (const FixedRow& row : kFixedRows) {
        EXPECT_EQ(textOf(row.key, "en"), QString::fromUtf8(row.en)) << row.key;
        EXPECT_EQ(textOf(row.key, "fr"), QString::fromUtf8(row.fr)) << row.key;
        EXPECT_EQ(textOf(row.key, "ar"), QString::fromUtf8(row.ar)) << row.key;
    }
    for (const auto& [key, text] : kDocumentTexts) {
        EXPECT_EQ(textOf(key, "en"), QString::fromUtf8(text)) << key;
    }
}

// ---- Lookup with an explicit language ----

TEST(AppTranslations, LooksUpEachLanguageAndFallsBackToEnglishThenToTheKey) {
    EXPECT_EQ(AppTranslations::tr("save", "en"), "Save");
    // Shops use the French words for these payment methods, English interface included.
    EXPECT_EQ(AppTranslations::tr("payment_cheque", "en"), "Chèque");
    EXPECT_EQ(AppTranslations::tr("payment_virement", "en"), "Virement");
    EXPECT_EQ(AppTranslations::tr("payment_credit", "en"), "Crédit");

    // A language the tables do not have (a stored "es", nothing, a region form) reads as English.
    for (const char* code : {"es", "", "EN", "fr_FR"}) {
        EXPECT_EQ(AppTranslations::tr("save", code), "Save") << code;
        EXPECT_EQ(AppTranslations::tr("doc_total_ttc", code), "TOTAL TTC") << code;
    }

    // A key in no table comes back as itself, in every language.
    for (const char* code : {"en", "fr", "ar", "es"}) {
        EXPECT_EQ(AppTranslations::tr("not_a_key", code), "not_a_key") << code;
    }
    EXPECT_EQ(AppTranslations::tr("", "en"), "");
}

TEST(AppTranslations, FrenchAndArabicTexts) {
    EXPECT_EQ(AppTranslations::tr("save", "fr"), "Enregistrer");
    EXPECT_EQ(AppTranslations::tr("save", "ar"), QString::fromUtf8("حفظ"));
    EXPECT_EQ(AppTranslations::tr("doc_po_num", "fr"), QString::fromUtf8("BC N°"));
    // Texts come back as written: a percent sign is no placeholder.
    EXPECT_EQ(AppTranslations::tr("rate_percent", "en"), "Rate (%)");
}

// ---- Plural forms ----

TEST(PluralForms, OneMessageGivesEachLanguagesFormForTheCount) {
    struct Case {
        const char* language;
        qint64 count;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"en", 1, "1 item"},   {"en", 3, "3 items"},   {"en", 0, "0 items"},   {"en", 21, "21 items"},
        {"fr", 1, "1 article"}, {"fr", 3, "3 articles"}, {"fr", 0, "0 article"}, {"fr", 21, "21 articles"},
        // Arabic: zero, one, two, few (3-10), many (11-99), other (100-102), and the same again past 100.
        {"ar", 0, "لا أصناف"}, {"ar", 1, "صنف واحد"}, {"ar", 2, "صنفان"}, {"ar", 3, "3 أصناف"},
        {"ar", 11, "11 صنفًا"}, {"ar", 100, "100 صنف"}, {"ar", 103, "103 أصناف"}, {"ar", 111, "111 صنفًا"},
        {"ar", 1000, "1000 صنف"},
        // A language the tables do not have counts in English.
        {"es", 1, "1 item"},   {"es", 3, "3 items"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(AppTranslations::tr("cart_items_count", c.language, c.count), QString::fromUtf8(c.text))
            << c.language << " " << c.count;
    }
}

TEST(PluralForms, ACountInASentenceWithOtherValues) {
    // The held ticket's line: the count picks the form, the total goes where the language puts it.
    EXPECT_EQ(AppTranslations::tr("held_ticket_summary", "en", 5).arg(QStringLiteral("12.50")),
              "5 Items - Total: 12.50 DH");
    EXPECT_EQ(AppTranslations::tr("held_ticket_summary", "fr", 1).arg(QStringLiteral("3.00")),
              QString::fromUtf8("1 article - Total : 3.00 DH"));
    // Arabic keeps the amount and its currency in one left-to-right run (marks around them).
    EXPECT_EQ(AppTranslations::tr("held_ticket_summary", "ar", 2).arg(QStringLiteral("3.00")),
              QString::fromUtf8("صنفان - الإجمالي: \u200E3.00 DH\u200E"));
}

TEST(PluralForms, FormsAgreeWithTheCompiledFilesRules) {
    // lrelease writes each language's plural rule into its compiled file, and QTranslator picks a
    // form by it; the table's own choice of form must be the same for every count.
    for (const char* language : kLanguages) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/kortiva_%1.qm").arg(QLatin1String(language))));
        for (int n = 0; n <= 1200; ++n) {
            QString expected = translator.translate(nullptr, "cart_items_count", nullptr, n);
            expected.replace(QStringLiteral("%n"), QString::number(n));
            ASSERT_EQ(AppTranslations::tr("cart_items_count", language, n), expected) << language << " " << n;
        }
    }
}

TEST(PluralForms, FallBackLikePlainTexts) {
    // A key without plural forms gives its text (no %n to fill), a key nobody has gives itself.
    EXPECT_EQ(AppTranslations::tr("save", "fr", 3), "Enregistrer");
    EXPECT_EQ(AppTranslations::tr("not_a_key", "ar", 3), "not_a_key");
}

// ---- Lookup in the interface's current language ----

class CurrentLanguage : public ::testing::Test {
protected:
    void SetUp() override { saved_ = std::exchange(localeHook(), LocaleHook{}); }
    void TearDown() override { localeHook() = std::move(saved_); }

private:
    LocaleHook saved_;
};

TEST_F(CurrentLanguage, FollowsTheHookAtEachCall) {
    EXPECT_EQ(kv::tr("save"), "Save");  // no settings state yet

    QString language = "ar";
    localeHook() = [&] { return std::optional<QString>(language); };
    EXPECT_EQ(kv::tr("save"), AppTranslations::tr("save", "ar"));
    language = "fr";
    EXPECT_EQ(kv::tr("save"), AppTranslations::tr("save", "fr"));
    EXPECT_EQ(kv::tr("not_a_key"), "not_a_key");
    language = "es";
    EXPECT_EQ(kv::tr("save"), "Save");
}

TEST_F(CurrentLanguage, CountsFollowTheHookToo) {
    EXPECT_EQ(kv::tr("cart_items_count", 1), "1 item");
    QString language = "fr";
    localeHook() = [&] { return std::optional<QString>(language); };
    EXPECT_EQ(kv::tr("cart_items_count", 3), "3 articles");
    language = "ar";
    EXPECT_EQ(kv::tr("cart_items_count", 11), QString::fromUtf8("11 صنفًا"));
    localeHook() = []() -> std::optional<QString> { throw std::runtime_error("settings gone"); };
    EXPECT_EQ(kv::tr("cart_items_count", 2), "2 items");
}

TEST_F(CurrentLanguage, AHookThatCannotAnswerGivesEnglish) {
    localeHook() = [] { return std::optional<QString>(); };
    EXPECT_EQ(kv::tr("cancel"), "Cancel");

    localeHook() = []() -> std::optional<QString> { throw std::runtime_error("settings gone"); };
    EXPECT_EQ(kv::tr("cancel"), "Cancel");
}
