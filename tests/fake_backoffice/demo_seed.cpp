// The demo shop: a Moroccan neighbourhood shop with a trilingual catalogue, staff of every role,
// a few customers, units, the terminal that belongs to it, and its paperwork
// (demo_seed_documents.cpp). Every collection is kept in the form the
// back office sends it, so the routes can serve it untouched.
//
// The data is written as small tables and turned into JSON by loops; ids, SKUs and barcodes are
// derived from the tables so that the shop is the same on every run.
#include <string>

#include "demo_shop.h"

namespace kv::fake {

namespace {

struct Names {
    const char* en;
    const char* fr;
    const char* ar;
};

Json names(const Names& n) {
    return Json{{"en", n.en}, {"fr", n.fr}, {"ar", n.ar}};
}

Json textOrNull(const char* text) {
    return text ? Json(text) : Json(nullptr);
}

// --- Shop and terminal ---------------------------------------------------------------------------

constexpr const char* kTenantName = "Atlas Market";
constexpr const char* kBranchName = "Casablanca Maarif";

// --- Staff who may sign in on the terminal -------------------------------------------------------

struct UserRow {
    const char* name;
    const char* email;
    const char* pin;
    const char* role;
};

// Easy PINs on purpose: whoever tries the demo reads them from the README.
constexpr UserRow kUsers[] = {
    {"Youssef El Amrani", "youssef.elamrani@atlasmarket.example", "1111", "branch_owner"},
    {"Salma Benali", "salma.benali@atlasmarket.example", "2222", "branch_admin"},
    {"Karim Tazi", "karim.tazi@atlasmarket.example", "3333", "branch_manager"},
    {"Fatima Zahra Idrissi", "fatimazahra.idrissi@atlasmarket.example", "1234", "cashier"},
    {"Mehdi Alaoui", "mehdi.alaoui@atlasmarket.example", "4321", "cashier"},
    {"Hamza Berrada", "hamza.berrada@atlasmarket.example", "5555", "waiter"},
};

// --- Catalogue -------------------------------------------------------------------------------------

struct CategoryRow {
    int id;
    Names name;
};

constexpr CategoryRow kCategories[] = {
    {1, {"Fruits & Vegetables", "Fruits et légumes", "فواكه وخضر"}},
    {2, {"Olives & Spices", "Olives et épices", "زيتون وتوابل"}},
    {3, {"Dairy & Cheese", "Produits laitiers et fromages", "ألبان وأجبان"}},
    {4, {"Bakery & Pastry", "Boulangerie et pâtisserie", "مخبزة وحلويات"}},
    {5, {"Beverages", "Boissons", "مشروبات"}},
    {6, {"Groceries", "Épicerie", "بقالة"}},
    {7, {"Household", "Entretien et maison", "المنزل والتنظيف"}},
    {8, {"Clothing & Accessories", "Textile et accessoires", "ملابس وإكسسوارات"}},
};

enum class SoldBy { piece, kg };

// A product's id is its category times 100 plus its place in the category, so ids stay readable
// and below 99999: the label scales take a weighed product's id as its PLU number.
struct ProductRow {
    int id;
    SoldBy soldBy;
    const char* sku;  // packaged goods only; a weighed product's SKU is its 5-digit scale code
    Names name;
    double price;  // tax included, per piece or per kilogram
    double taxRate;
    double stock;      // pieces or kilograms; unused with variants (their stocks are summed)
    double minPrice;   // 0 when there is none
    double wholesale;  // below 0 when there is none
};

constexpr double kNone = -1;

// clang-format off
constexpr ProductRow kProducts[] = {
    // Fruits & vegetables: fresh produce is VAT-exempt.
    {101, SoldBy::kg, nullptr, {"Tomatoes", "Tomates", "طماطم"}, 6.5, 0, 85.5, 0, kNone},
    {102, SoldBy::kg, nullptr, {"Potatoes", "Pommes de terre", "بطاطس"}, 5.0, 0, 120, 0, kNone},
    {103, SoldBy::kg, nullptr, {"Onions", "Oignons", "بصل"}, 4.5, 0, 96, 0, kNone},
    {104, SoldBy::kg, nullptr, {"Carrots", "Carottes", "جزر"}, 5.5, 0, 48.25, 0, kNone},
    {105, SoldBy::kg, nullptr, {"Courgettes", "Courgettes", "كوسة"}, 7.0, 0, 32, 0, kNone},
    {106, SoldBy::kg, nullptr, {"Oranges", "Oranges", "برتقال"}, 8.0, 0, 150, 0, kNone},
    {107, SoldBy::kg, nullptr, {"Bananas", "Bananes", "موز"}, 14.0, 0, 60.5, 0, kNone},
    {108, SoldBy::kg, nullptr, {"Apples", "Pommes", "تفاح"}, 18.0, 0, 44, 0, kNone},
    {109, SoldBy::piece, "FV-MINT", {"Fresh mint (bunch)", "Menthe fraîche (botte)", "نعناع طري (ربطة)"}, 2.0, 0, 40, 0, kNone},
    {110, SoldBy::kg, nullptr, {"Medjool dates", "Dattes Medjool", "تمر المجهول"}, 120.0, 0, 18.75, 110.0, kNone},
    // Olives & spices.
    {201, SoldBy::kg, nullptr, {"Green olives", "Olives vertes", "زيتون أخضر"}, 35.0, 10, 25, 0, kNone},
    {202, SoldBy::kg, nullptr, {"Black olives", "Olives noires", "زيتون أسود"}, 40.0, 10, 22.5, 0, kNone},
    {203, SoldBy::kg, nullptr, {"Cracked olives", "Olives cassées", "زيتون مكسر"}, 38.0, 10, 15, 0, kNone},
    {204, SoldBy::kg, nullptr, {"Cumin", "Cumin", "كمون"}, 120.0, 20, 6.4, 0, kNone},
    {205, SoldBy::kg, nullptr, {"Sweet paprika", "Paprika doux", "فلفل أحمر حلو"}, 90.0, 20, 5.2, 0, kNone},
    {206, SoldBy::kg, nullptr, {"Ras el hanout", "Ras el hanout", "رأس الحانوت"}, 160.0, 20, 3.8, 0, kNone},
    {207, SoldBy::piece, "SP-SAFFRON-1G", {"Saffron (1 g)", "Safran (1 g)", "زعفران (1 غ)"}, 45.0, 20, 30, 40.0, kNone},
    {208, SoldBy::piece, "SP-LEMON-JAR", {"Preserved lemons (jar)", "Citrons confits (bocal)", "حامض مصير (برطمان)"}, 25.0, 10, 24, 0, kNone},
    // Dairy & cheese.
    {301, SoldBy::piece, "DA-MILK-1L", {"Fresh milk 1 L", "Lait frais 1 L", "حليب طري 1 ل"}, 7.0, 0, 60, 0, 6.5},
    {302, SoldBy::piece, "DA-LBEN-1L", {"Buttermilk (lben) 1 L", "Lben 1 L", "لبن 1 ل"}, 8.5, 0, 36, 0, kNone},
    {303, SoldBy::piece, "DA-YOG-4", {"Plain yoghurt (4 pack)", "Yaourt nature (lot de 4)", "ياغورت طبيعي (4 علب)"}, 10.0, 7, 48, 0, kNone},
    {304, SoldBy::piece, "DA-BUTTER-250", {"Butter 250 g", "Beurre 250 g", "زبدة 250 غ"}, 24.0, 14, 20, 0, kNone},
    {305, SoldBy::kg, nullptr, {"Jben fresh cheese", "Fromage frais jben", "جبن طري"}, 60.0, 0, 8.5, 0, kNone},
    {306, SoldBy::kg, nullptr, {"Edam cheese", "Fromage edam", "جبن إيدام"}, 95.0, 20, 12.3, 0, kNone},
    {307, SoldBy::piece, "DA-EGGS-6", {"Eggs (6)", "Œufs (6)", "بيض (6)"}, 9.0, 0, 90, 0, 8.0},
    {308, SoldBy::piece, "DA-TRIANGLES-16", {"Cheese triangles (16)", "Portions de fromage fondu (16)", "جبن مثلثات (16)"}, 22.0, 20, 28, 0, kNone},
    // Bakery & pastry.
    {401, SoldBy::piece, "BK-KHOBZ", {"Round bread (khobz)", "Pain rond (khobz)", "خبز"}, 1.5, 0, 120, 0, kNone},
    {402, SoldBy::piece, "BK-BAGUETTE", {"Baguette", "Baguette", "خبز فرنسي"}, 1.5, 0, 80, 0, kNone},
    {403, SoldBy::piece, "BK-MSEMEN", {"Msemen", "Msemen", "مسمن"}, 2.5, 0, 50, 0, kNone},
    {404, SoldBy::piece, "BK-HARCHA", {"Harcha", "Harcha", "حرشة"}, 2.5, 0, 50, 0, kNone},
    {405, SoldBy::piece, "BK-GAZELLE-250", {"Gazelle horns 250 g", "Cornes de gazelle 250 g", "كعب غزال 250 غ"}, 40.0, 20, 15, 0, kNone},
    {406, SoldBy::piece, "BK-CHEBAKIA-500", {"Chebakia 500 g", "Chebakia 500 g", "شباكية 500 غ"}, 45.0, 20, 12, 0, kNone},
    // Beverages.
    {501, SoldBy::piece, "BV-WATER", {"Mineral water", "Eau minérale", "ماء معدني"}, 3.0, 7, 0, 0, kNone},
    {502, SoldBy::piece, "BV-COLA", {"Cola", "Cola", "مشروب كولا"}, 6.0, 20, 0, 0, kNone},
    {503, SoldBy::piece, "BV-OJ-1L", {"Orange juice 1 L", "Jus d'orange 1 L", "عصير البرتقال 1 ل"}, 14.0, 20, 30, 0, 12.0},
    {504, SoldBy::piece, "BV-GREENTEA-200", {"Green tea 200 g", "Thé vert 200 g", "شاي أخضر 200 غ"}, 18.0, 20, 64, 0, 16.0},
    {505, SoldBy::piece, "BV-COFFEE-250", {"Ground coffee 250 g", "Café moulu 250 g", "قهوة مطحونة 250 غ"}, 32.0, 20, 25, 0, kNone},
    {506, SoldBy::piece, "BV-SPARKLING-1L", {"Sparkling water 1 L", "Eau gazeuse 1 L", "ماء غازي 1 ل"}, 7.5, 7, 40, 0, kNone},
    {507, SoldBy::piece, "BV-LEMONADE-1L", {"Lemonade 1 L", "Limonade 1 L", "ليموناضة 1 ل"}, 9.0, 20, 30, 0, kNone},
    // Groceries.
    {601, SoldBy::piece, "GR-OLIVEOIL", {"Extra virgin olive oil", "Huile d'olive vierge extra", "زيت زيتون بكر ممتاز"}, 45.0, 10, 0, 0, kNone},
    {602, SoldBy::piece, "GR-SUNOIL-1L", {"Sunflower oil 1 L", "Huile de tournesol 1 L", "زيت عباد الشمس 1 ل"}, 19.0, 10, 48, 0, 17.5},
    {603, SoldBy::piece, "GR-COUSCOUS-1KG", {"Medium couscous 1 kg", "Couscous moyen 1 kg", "كسكس متوسط 1 كغ"}, 16.0, 10, 40, 0, kNone},
    {604, SoldBy::piece, "GR-RICE", {"Rice", "Riz", "أرز"}, 15.0, 10, 0, 0, kNone},
    {605, SoldBy::piece, "GR-SUGARLOAF-2KG", {"Sugar loaf 2 kg", "Pain de sucre 2 kg", "قالب السكر 2 كغ"}, 20.0, 7, 35, 0, kNone},
    {606, SoldBy::piece, "GR-FLOUR-5KG", {"Soft wheat flour 5 kg", "Farine de blé tendre 5 kg", "دقيق القمح اللين 5 كغ"}, 35.0, 0, 20, 0, 32.0},
    {607, SoldBy::piece, "GR-LENTILS-1KG", {"Lentils 1 kg", "Lentilles 1 kg", "عدس 1 كغ"}, 18.0, 10, 30, 0, kNone},
    {608, SoldBy::piece, "GR-CHICKPEAS-1KG", {"Chickpeas 1 kg", "Pois chiches 1 kg", "حمص 1 كغ"}, 16.0, 10, 30, 0, kNone},
    {609, SoldBy::piece, "GR-TOMPASTE-400", {"Tomato paste 400 g", "Concentré de tomate 400 g", "مركز الطماطم 400 غ"}, 8.0, 10, 55, 0, kNone},
    {610, SoldBy::piece, "GR-SARDINES-125", {"Sardines in oil 125 g", "Sardines à l'huile 125 g", "سردين بالزيت 125 غ"}, 6.5, 10, 70, 0, 5.8},
    {611, SoldBy::piece, "GR-HONEY-500", {"Honey 500 g", "Miel 500 g", "عسل 500 غ"}, 65.0, 20, 14, 60.0, kNone},
    {612, SoldBy::piece, "GR-AMLOU-250", {"Amlou 250 g", "Amlou 250 g", "أملو 250 غ"}, 55.0, 20, 10, 0, kNone},
    // Household.
    {701, SoldBy::piece, "HH-DISHSOAP-750", {"Dishwashing liquid 750 ml", "Liquide vaisselle 750 ml", "سائل غسل الأواني 750 مل"}, 12.0, 20, 26, 0, kNone},
    {702, SoldBy::piece, "HH-WASHPOWDER-1KG", {"Washing powder 1 kg", "Lessive en poudre 1 kg", "مسحوق الغسيل 1 كغ"}, 25.0, 20, 18, 0, kNone},
    {703, SoldBy::piece, "HH-BLEACH-1L", {"Bleach 1 L", "Eau de Javel 1 L", "ماء جافيل 1 ل"}, 8.0, 20, 30, 0, kNone},
    {704, SoldBy::piece, "HH-TEAGLASS-6", {"Tea glasses (set of 6)", "Verres à thé (lot de 6)", "كؤوس الشاي (6 قطع)"}, 60.0, 20, 0, 50.0, kNone},
    {705, SoldBy::piece, "HH-TEAPOT", {"Teapot", "Théière", "براد"}, 120.0, 20, 0, 100.0, kNone},
    {706, SoldBy::piece, "HH-PAPERTOWEL-2", {"Paper towels (2 rolls)", "Essuie-tout (2 rouleaux)", "مناديل ورقية (لفافتان)"}, 11.0, 20, 40, 0, kNone},
    // Clothing & accessories.
    {801, SoldBy::piece, "CL-BABOUCHE", {"Babouches", "Babouches", "بلغة"}, 150.0, 20, 0, 130.0, kNone},
    {802, SoldBy::piece, "CL-TSHIRT", {"T-shirt", "T-shirt", "قميص قطني"}, 79.0, 20, 0, 0, kNone},
    {803, SoldBy::piece, "CL-DJELLABA", {"Djellaba", "Djellaba", "جلابة"}, 450.0, 20, 0, 400.0, kNone},
};
// clang-format on

struct DescriptionRow {
    int productId;
    Names text;
};

constexpr DescriptionRow kDescriptions[] = {
    {110,
     {"Soft, large dates from the Tafilalet oasis.", "Dattes charnues et moelleuses de l'oasis du Tafilalet.",
      "تمور كبيرة وطرية من واحة تافيلالت."}},
    {206,
     {"House blend of more than twenty spices.", "Mélange maison de plus de vingt épices.",
      "خلطة البيت من أكثر من عشرين نوعا من التوابل."}},
    {612,
     {"Almond, argan oil and honey spread.", "Pâte à tartiner d'amandes, d'huile d'argan et de miel.",
      "معجون اللوز وزيت أركان والعسل."}},
    {801,
     {"Hand-stitched leather slippers from Fès.", "Babouches en cuir cousues main à Fès.",
      "بلغة من الجلد مخيطة يدويا في فاس."}},
};

// A variant's SKU is its product's SKU followed by "-" and the suffix; its id is its place in this
// table, counted from 1.
struct VariantRow {
    int productId;
    const char* skuSuffix;
    const char* attribute1;
    const char* value1;
    const char* attribute2;  // nullptr when the variant has one attribute
    const char* value2;
    double price;
    double stock;
};

// clang-format off
constexpr VariantRow kVariants[] = {
    {501, "050", "size", "0.5 L", nullptr, nullptr, 3.0, 96},
    {501, "150", "size", "1.5 L", nullptr, nullptr, 6.0, 72},
    {501, "500", "size", "5 L", nullptr, nullptr, 15.0, 20},
    {502, "33CL", "size", "33 cl can", nullptr, nullptr, 6.0, 48},
    {502, "1L", "size", "1 L", nullptr, nullptr, 10.0, 24},
    {502, "2L", "size", "2 L", nullptr, nullptr, 16.0, 18},
    {601, "050", "size", "0.5 L", nullptr, nullptr, 45.0, 20},
    {601, "1L", "size", "1 L", nullptr, nullptr, 85.0, 16},
    {604, "1KG", "size", "1 kg", nullptr, nullptr, 15.0, 40},
    {604, "5KG", "size", "5 kg", nullptr, nullptr, 70.0, 12},
    {704, "GOLD", "colour", "Gold", nullptr, nullptr, 60.0, 10},
    {704, "GREEN", "colour", "Green", nullptr, nullptr, 60.0, 8},
    {704, "BLUE", "colour", "Blue", nullptr, nullptr, 60.0, 6},
    {705, "06L", "size", "0.6 L", nullptr, nullptr, 120.0, 7},
    {705, "1L", "size", "1 L", nullptr, nullptr, 160.0, 5},
    {801, "40-YEL", "size", "40", "colour", "Yellow", 150.0, 4},
    {801, "42-YEL", "size", "42", "colour", "Yellow", 150.0, 5},
    {801, "40-RED", "size", "40", "colour", "Red", 150.0, 3},
    {801, "42-RED", "size", "42", "colour", "Red", 150.0, 4},
    {802, "S", "size", "S", nullptr, nullptr, 79.0, 12},
    {802, "M", "size", "M", nullptr, nullptr, 79.0, 15},
    {802, "L", "size", "L", nullptr, nullptr, 79.0, 14},
    {802, "XL", "size", "XL", nullptr, nullptr, 89.0, 8},
    {803, "M", "size", "M", nullptr, nullptr, 450.0, 3},
    {803, "L", "size", "L", nullptr, nullptr, 480.0, 2},
};
// clang-format on

// n (0 to 99999) written with five digits, leading zeros included.
std::string fiveDigits(int n) {
    const std::string digits = std::to_string(n);
    return std::string(5 - digits.size(), '0') + digits;
}

// Barcodes printed on packaged goods: GS1 Morocco prefix 611, a company number, a 5-digit item
// number and the EAN-13 check digit. Products use their id as item number, variants 50000 plus
// their id. Nothing here starts with 2: that range belongs to in-store labels such as the scale's.
std::string ean13(int item) {
    const std::string body = "6111234" + fiveDigits(item);
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (body[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return body + char('0' + (10 - sum % 10) % 10);
}

// A weighed product's SKU: the 5-digit product code that a scale label barcode ("21", the code,
// the weight, a check digit) carries. It is the product id, which the scales are given as PLU
// number, so a label printed by the scale finds its product.
std::string scaleCode(int productId) {
    return fiveDigits(productId);
}

Json description(int productId) {
    for (const auto& row : kDescriptions)
        if (row.productId == productId) return names(row.text);
    return nullptr;
}

Json variantsOf(const ProductRow& product, double& stockTotal) {
    Json variants = Json::array();
    int variantId = 0;
    for (const auto& row : kVariants) {
        ++variantId;
        if (row.productId != product.id) continue;
        Json attributes = Json::object();
        attributes[row.attribute1] = row.value1;
        if (row.attribute2) attributes[row.attribute2] = row.value2;
        variants.push_back(Json{
            {"id", variantId},
            {"product_id", product.id},
            {"sku", std::string(product.sku) + "-" + row.skuSuffix},
            {"barcode", ean13(50000 + variantId)},
            {"price", row.price},
            {"min_price", 0.0},
            {"wholesale_price", nullptr},
            {"stock_quantity", row.stock},
            {"attributes", attributes},
        });
        stockTotal += row.stock;
    }
    return variants;
}

Json product(const ProductRow& row) {
    const bool weighed = row.soldBy == SoldBy::kg;
    double variantStock = 0;
    Json variants = weighed ? Json::array() : variantsOf(row, variantStock);
    const bool hasVariants = !variants.empty();
    // A product with variants has no barcode of its own: each variant carries one, so a scan
    // selects the variant.
    Json barcode = weighed || hasVariants ? Json(nullptr) : Json(ean13(row.id));
    return Json{
        {"id", row.id},
        {"name", names(row.name)},
        {"sku", weighed ? scaleCode(row.id) : std::string(row.sku)},
        {"barcode", barcode},
        {"description", description(row.id)},
        {"category_id", row.id / 100},
        {"image", nullptr},
        {"price", row.price},
        {"min_price", row.minPrice},
        {"wholesale_price", row.wholesale < 0 ? Json(nullptr) : Json(row.wholesale)},
        {"tax_rate", row.taxRate},
        {"is_weighed", weighed},
        {"stock_quantity", hasVariants ? variantStock : row.stock},
        {"variants", variants},
    };
}

// --- Units of measure ------------------------------------------------------------------------------

struct UnitRow {
    int id;
    Names name;
    const char* code;
    int baseUnitId;     // 0 for a base unit
    const char* op;     // "*" or "/": how the unit converts to its base unit
    long long operand;  // the conversion number
};

constexpr UnitRow kUnits[] = {
    {1, {"Piece", "Pièce", "قطعة"}, "pcs", 0, nullptr, 0},
    {2, {"Kilogram", "Kilogramme", "كيلوغرام"}, "kg", 0, nullptr, 0},
    {3, {"Gram", "Gramme", "غرام"}, "g", 2, "/", 1000},
    {4, {"Box of 12", "Boîte de 12", "علبة من 12"}, "box12", 1, "*", 12},
    {5, {"Litre", "Litre", "لتر"}, "l", 0, nullptr, 0},
    {6, {"Millilitre", "Millilitre", "مليلتر"}, "ml", 5, "/", 1000},
};

Json unit(const UnitRow& row) {
    Json baseName = nullptr;
    for (const auto& base : kUnits)
        if (base.id == row.baseUnitId) baseName = names(base.name);
    return Json{
        {"id", row.id},
        {"name", names(row.name)},
        {"code", row.code},
        {"base_unit_id", row.baseUnitId ? Json(row.baseUnitId) : Json(nullptr)},
        {"base_unit_name", baseName},
        {"operator", textOrNull(row.op)},
        {"operator_value", row.op ? Json(row.operand) : Json(nullptr)},
        {"is_active", true},
    };
}

// --- Customers -------------------------------------------------------------------------------------

struct CustomerRow {
    const char* name;
    const char* phone;
    const char* email;
    const char* address;
    const char* city;
    double balance;  // what the customer owes the shop
};

constexpr CustomerRow kCustomers[] = {
    {"Rachid Bennani", "0661234501", "rachid.bennani@mail.example", "12 Rue Ibn Battouta", "Casablanca", 0.0},
    {"Nadia El Fassi", "0662345602", "nadia.elfassi@mail.example", "45 Boulevard Zerktouni", "Casablanca",
     350.0},
    {"Riad Zitoun", "0524438803", "contact@riadzitoun.example", "Derb Zitoun 7, Médina", "Marrakech", 1240.5},
    {"Omar Chraibi", "0670112204", nullptr, nullptr, "Rabat", 0.0},
    {"Khadija Ouazzani", "0655908805", "khadija.ouazzani@mail.example", "3 Rue Talaa Kebira", "Fès", 85.75},
};

}  // namespace

void addDemoDocuments(DemoShop& shop);  // demo_seed_documents.cpp

DemoShop DemoShop::demo() {
    DemoShop shop;

    Json& users = shop.collection("users");
    long long userId = 0;
    for (const auto& row : kUsers) {
        users.push_back(Json{
            {"id", ++userId},
            {"name", row.name},
            {"email", row.email},
            {"pin_code", row.pin},
            {"role", row.role},
            {"branch_name", kBranchName},
            {"tenant_name", kTenantName},
        });
    }

    Json& categories = shop.collection("categories");
    for (const auto& row : kCategories) {
        categories.push_back(Json{
            {"id", row.id},
            {"parent_id", nullptr},
            {"name", names(row.name)},
            {"image", nullptr},
        });
    }

    Json& products = shop.collection("products");
    for (const auto& row : kProducts) products.push_back(product(row));

    Json& customers = shop.collection("customers");
    long long customerId = 0;
    for (const auto& row : kCustomers) {
        customers.push_back(Json{
            {"id", ++customerId},
            {"name", row.name},
            {"phone", textOrNull(row.phone)},
            {"email", textOrNull(row.email)},
            {"address", textOrNull(row.address)},
            {"city", textOrNull(row.city)},
            {"balance", row.balance},
        });
    }

    Json& units = shop.collection("units");
    for (const auto& row : kUnits) units.push_back(unit(row));

    // The server's settings go out as plain values; the terminal wraps each one as {"v": value}
    // when it stores them.
    shop.data["settings"] = Json{
        {"currency", "DH"},
        {"locale", "en"},
        {"branch_name", kBranchName},
        {"tenant_name", kTenantName},
    };

    // The record as the terminal keeps it: every key present, ids as text.
    shop.terminal = Json{
        {"id", "1"},
        {"device_name", "Caisse 1"},
        {"tenant_id", "1"},
        {"branch_id", "1"},
        {"api_token", "kvdemo_7c2e94b1f05a3d86e1b47c09a2f6d58e3b1c70a4"},
        {"last_sync_at", nullptr},
        {"business_type", "retail"},
        {"email", "caisse1@atlasmarket.example"},
        {"phone", "+212522987654"},
        {"country", "MA"},
    };

    addDemoDocuments(shop);
    shop.clearChanges();
    return shop;
}

}  // namespace kv::fake
