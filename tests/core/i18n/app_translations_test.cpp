#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/i18n/translation_table.h"

using namespace kv;

namespace {

struct NamedTable {
    const char* code;
    std::span<const TranslationEntry> entries;
};

std::vector<NamedTable> allTables() {
    return {{"en", englishTranslations()}, {"fr", frenchTranslations()}, {"ar", arabicTranslations()}};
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

std::string_view textOf(std::span<const TranslationEntry> table, std::string_view key) {
    for (const TranslationEntry& e : table) {
        if (e.key == key) return e.text;
    }
    return {};
}

}  // namespace

// ---- The tables themselves ----

TEST(TranslationTable, EnglishHas736DistinctWellFormedKeysWithTexts) {
    const auto en = englishTranslations();
    EXPECT_EQ(en.size(), 736u);
    std::set<std::string_view> seen;
    for (const TranslationEntry& e : en) {
        EXPECT_TRUE(seen.insert(e.key).second) << "duplicate key " << e.key;
        EXPECT_FALSE(e.key.empty());
        EXPECT_NE(e.key.front(), '_') << e.key;
        EXPECT_NE(e.key.back(), '_') << e.key;
        for (char ch : e.key) {
            EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_') << e.key;
        }
    }
}

TEST(TranslationTable, KeyFamiliesHaveTheirSizes) {
    // Guards against a key lost, renamed or moved to another family when the table is edited.
    const std::map<std::string, std::size_t> expected{
        {"doc", 95},      {"label", 75},    {"section", 28}, {"col", 28},    {"no", 25},   {"field", 17},
        {"subtitle", 16}, {"settings", 14}, {"report", 13},  {"filter", 12}, {"hint", 11}, {"payment", 10},
        {"toggle", 8},    {"snack", 7},     {"conn", 7},     {"range", 6},   {"role", 5},  {"info", 5},
        {"status", 4},    {"margin", 4},    {"title", 4}};
    std::map<std::string, std::size_t> counted;
    for (const TranslationEntry& e : englishTranslations()) {
        const auto cut = e.key.find('_');
        if (cut == std::string_view::npos) continue;
        const std::string family(e.key.substr(0, cut));
        if (expected.contains(family)) ++counted[family];
    }
    EXPECT_EQ(counted, expected);
}

TEST(TranslationTable, FrenchAndArabicHaveTheEnglishKeysInTheSameOrder) {
    const auto en = englishTranslations();
    for (const NamedTable& t : allTables()) {
        if (t.entries.empty()) {
            GTEST_SKIP() << "the " << t.code << " table is not in this build yet";
        }
        ASSERT_EQ(t.entries.size(), en.size()) << t.code;
        for (std::size_t i = 0; i < en.size(); ++i) {
            ASSERT_EQ(t.entries[i].key, en[i].key) << t.code << " row " << i;
        }
    }
}

TEST(TranslationTable, EveryTextIsNonEmptyAndOneLineExceptTheInventoryBullets) {
    for (const NamedTable& t : allTables()) {
        for (const TranslationEntry& e : t.entries) {
            EXPECT_FALSE(e.text.empty()) << t.code << " " << e.key;
            if (e.key == "inventory_info_bullets") continue;
            EXPECT_EQ(e.text.find('\n'), std::string_view::npos) << t.code << " " << e.key;
        }
    }
}

TEST(TranslationTable, InventoryBulletsAreFourBulletedLinesInEveryLanguage) {
    for (const NamedTable& t : allTables()) {
        if (t.entries.empty()) continue;
        const std::string text(textOf(t.entries, "inventory_info_bullets"));
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
            lines.push_back(text.substr(start, nl - start));
        }
        lines.push_back(text.substr(start));
        ASSERT_EQ(lines.size(), 4u) << t.code;
        for (const std::string& line : lines) EXPECT_TRUE(line.starts_with("• ")) << t.code << ": " << line;
    }
}

TEST(TranslationTable, EnglishColumnHeadingsAreCapitals) {
    for (const TranslationEntry& e : englishTranslations()) {
        if (!e.key.starts_with("col_")) continue;
        const QString text = QString::fromUtf8(e.text.data(), qsizetype(e.text.size()));
        EXPECT_EQ(text, text.toUpper()) << e.key;
    }
}

TEST(TranslationTable, FixedTextsAreUsedExactly) {
    for (const FixedRow& row : kFixedRows) {
        EXPECT_EQ(textOf(englishTranslations(), row.key), row.en) << row.key;
        if (!frenchTranslations().empty()) {
            EXPECT_EQ(textOf(frenchTranslations(), row.key), row.fr) << row.key;
        }
        if (!arabicTranslations().empty()) {
            EXPECT_EQ(textOf(arabicTranslations(), row.key), row.ar) << row.key;
        }
    }
    for (const auto& [key, text] : kDocumentTexts) {
        EXPECT_EQ(textOf(englishTranslations(), key), text) << key;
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
        EXPECT_EQ(AppTranslations::tr("no_products_found", code), "no_products_found") << code;
    }
    EXPECT_EQ(AppTranslations::tr("", "en"), "");
}

TEST(AppTranslations, EveryKeyGivesItsLanguagesTextOrElseTheEnglishOne) {
    for (const NamedTable& t : allTables()) {
        for (const TranslationEntry& e : englishTranslations()) {
            std::string_view expected = textOf(t.entries, e.key);
            if (expected.empty()) expected = e.text;
            ASSERT_EQ(AppTranslations::tr(e.key, t.code),
                      QString::fromUtf8(expected.data(), qsizetype(expected.size())))
                << t.code << " " << e.key;
        }
    }
}

TEST(AppTranslations, FrenchAndArabicTexts) {
    if (frenchTranslations().empty() || arabicTranslations().empty()) {
        GTEST_SKIP() << "the French or Arabic table is not in this build yet";
    }
    EXPECT_EQ(AppTranslations::tr("save", "fr"), "Enregistrer");
    EXPECT_EQ(AppTranslations::tr("save", "ar"), QString::fromUtf8("حفظ"));
    EXPECT_EQ(AppTranslations::tr("doc_po_num", "fr"), "BC N°");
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
    EXPECT_EQ(kv::tr("no_products_found"), "no_products_found");
    language = "es";
    EXPECT_EQ(kv::tr("save"), "Save");
}

TEST_F(CurrentLanguage, AHookThatCannotAnswerGivesEnglish) {
    localeHook() = [] { return std::optional<QString>(); };
    EXPECT_EQ(kv::tr("cancel"), "Cancel");

    localeHook() = []() -> std::optional<QString> { throw std::runtime_error("settings gone"); };
    EXPECT_EQ(kv::tr("cancel"), "Cancel");
}
