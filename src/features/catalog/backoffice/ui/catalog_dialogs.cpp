/*
 * Builds the dialogs the catalogue tabs open, and the notices that follow a write. The product and
 * category dialogs are read-only: they lay out the record they are given once and do not follow
 * later changes. The stock dialog collects a kind and a quantity, checks them when Apply is
 * clicked, closes, and then writes through the repository in a coroutine. That coroutine outlives
 * the dialog, so its result is reported on the host widget, after a check that the host still
 * exists. The openers hand back a dialog that is already open.
 */
#include "features/catalog/backoffice/ui/catalog_dialogs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

#include "core/config/money_format.h"
#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/cached_product_image.h"
#include "core/ui/detail_row.h"
#include "core/ui/dialog.h"
#include "core/ui/drop_down.h"
#include "core/ui/form.h"
#include "core/ui/labels.h"
#include "core/ui/notice_queue.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/scroll_column.h"
#include "core/ui/surface.h"
#include "core/ui/text_field.h"
#include "core/ui/theme.h"
#include "features/catalog/backoffice/catalog_saves.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"
#include "features/catalog/domain/pos_repository.h"

namespace kv {
namespace {

// The size is multiplied by 0.75 to get points, so 13 becomes 9.75 pt and 12 becomes 9 pt.
// Wrapping is on because descriptions and attribute lists can be longer than the dialog is wide.
ui::StartLabel* label(const QString& text, QWidget* parent, qreal size = 13, bool bold = false) {
    auto* l = new ui::StartLabel(text, parent);
    QFont f = l->font();
    f.setPointSizeF(size * 0.75);
    f.setBold(bold);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

// Turns a variant's attributes into one line: {"size": "L", "pack": 6} yields the pairs "size: L"
// and "pack: 6". Strings are taken out of the JSON first, because dump() would leave quotes around
// them; other values appear as JSON text. Absent attributes, or JSON that is not an object, give
// an empty string, on which the product dialog leaves the line out.
QString attributesText(const std::optional<Json>& attributes) {
    QStringList pairs;
    if (attributes && attributes->is_object()) {
        for (const auto& [key, value] : attributes->items())
            pairs << QString::fromStdString(key) + QStringLiteral(": ") +
                         (value.is_string() ? QString::fromStdString(value.get<std::string>())
                                            : QString::fromStdString(value.dump()));
    }
    return pairs.join(QStringLiteral(", "));
}

}  // namespace

// A formatter is made for each call, so no format is kept between calls.
QString catalogPrice(double amount) {
    return MoneyFormat{}(amount);
}

// The outcome is taken by value, so the prefix changes this copy and not the caller's. Only a
// failed outcome gets it; the done and saved-offline texts are passed on unchanged.
void postOutcomeNotice(QWidget* where, ListOutcome outcome, const QString& doneText, bool prefixError) {
    if (outcome.kind == ListOutcome::Kind::failed && prefixError)
        outcome.message = kv::tr("error") + QStringLiteral(": ") + outcome.message;
    ui::postOutcome(where, outcome, doneText, kv::tr("saved_offline"));
}

// Fills one column from top to bottom, then puts it in a scroll area inside the dialog. Optional
// parts (wholesale price, barcode, description, variants) are left out when they have no value, so
// no row stands empty.
ui::Dialog* openProductDetail(QWidget* host, const Product& product) {
    const QString lang = catalogLanguage();
    auto* dialog = new ui::Dialog(host, {.title = product.localizedName(lang), .width = 520});
    dialog->setObjectName(QStringLiteral("productDetail"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* sku = label(kv::tr("sku_label") + QStringLiteral(": ") + product.sku, content, 12);
    sku->setInk(ui::color(ui::roles::onSurfaceMuted));
    column->addWidget(sku);
    const auto row = [&](const QString& name, const QString& value) {
        auto* r = new ui::DetailRow(name, value, content);
        column->addWidget(r);
        return r;
    };
    row(kv::tr("price"), catalogPrice(product.price));
    row(kv::tr("min_price"), catalogPrice(product.minPrice));
    if (product.wholesalePrice) row(kv::tr("wholesale"), catalogPrice(*product.wholesalePrice));
    row(kv::tr("tax_rate"), QString::number(product.taxRate, 'f', 0) + QLatin1Char('%'));
    row(kv::tr("weighed"), product.isWeighed ? kv::tr("yes") : kv::tr("no"));
    if (product.barcode && !product.barcode->isEmpty()) row(kv::tr("barcode"), *product.barcode);
    const QString description = product.localizedDescription(lang);
    if (!description.isEmpty()) {
        column->addSpacing(8);
        column->addWidget(label(kv::tr("description"), content, 12, true));
        column->addWidget(label(description, content));
    }
    if (!product.variants.empty()) {
        column->addSpacing(8);
        // The count goes to the translation lookup, and arg then inserts the word for variants.
        column->addWidget(label(kv::tr("name_with_count", static_cast<qint64>(product.variants.size()))
                                    .arg(kv::tr("variants_label")),
                                content, 12, true));
        for (const ProductVariant& v : product.variants) {
            auto* card = new ui::Surface(ui::color(ui::roles::surfaceMuted), ui::color(ui::roles::outline),
                                         10, content);
            auto* line = new QHBoxLayout(card);
            line->setContentsMargins(12, 8, 12, 8);
            auto* left = new QVBoxLayout;
            left->addWidget(label(v.sku, card, 13, true));
            const QString attributes = attributesText(v.attributes);
            if (!attributes.isEmpty()) left->addWidget(label(attributes, card, 12));
            // The stretch of 1 gives the spare width to the SKU and attributes, which keeps price
            // and stock at the right edge of the card.
            line->addLayout(left, 1);
            auto* right = new QVBoxLayout;
            right->addWidget(label(catalogPrice(v.price), card, 13, true));
            //% "Stock: %1"
            auto* stock = label(
                kv::tr("variant_stock").arg(QString::number(std::round(v.stockQuantity), 'f', 0)), card, 12);
            // Zero and negative stock take the danger ink. The test reads the stored quantity, not
            // the rounded one in the text.
            stock->setInk(ui::color(v.stockQuantity > 0 ? ui::roles::tones::success.ink
                                                        : ui::roles::tones::danger.ink));
            right->addWidget(stock);
            line->addLayout(right);
            column->addWidget(card);
        }
    }
    // Takes up spare height, so that the rows of a short product stay together at the top.
    column->addStretch(1);
    auto* scroll = ui::scrollColumn(content, dialog);
    // Measured here because the size hint counts the rows added so far; taken earlier, it would be
    // too small. Content 200 high gives a minimum of 208, while content 900 high is held to 420
    // and scrolls.
    scroll->setMinimumHeight(std::min(420, content->sizeHint().height() + 8));
    dialog->bodyLayout()->addWidget(scroll);
    auto* close = new ui::Button(ui::Button::Variant::Text, kv::tr("close"));
    QObject::connect(close, &QAbstractButton::clicked, dialog, [dialog] { dialog->done(0); });
    dialog->addAction(close);
    dialog->open();
    return dialog;
}

// The product count comes from the caller and is shown as given; nothing is read from the database
// here.
ui::Dialog* openCategoryDetail(QWidget* host, const Category& category, std::int64_t products) {
    auto* dialog = new ui::Dialog(host, {.title = category.localizedName(catalogLanguage()), .width = 440});
    dialog->setObjectName(QStringLiteral("categoryDetail"));
    if (category.image && !category.image->isEmpty()) {
        // Through the picture view: only a web address is ever loaded, never a local file.
        auto* picture = new ui::CachedProductImage({.imageUrl = category.image, .height = 140}, dialog);
        picture->setFixedHeight(140);
        dialog->bodyLayout()->addWidget(picture);
    }
    const ui::DetailRow::Style style{.labelWidth = 100};
    const auto row = [&](const QString& name, const QString& value) {
        dialog->bodyLayout()->addWidget(new ui::DetailRow(name, value, style, dialog));
    };
    //% "ID"
    row(kv::tr("category_id_label"), QString::number(category.id));
    // The names come in this fixed order whatever the interface language is. The titles are only
    // marked for translation in the list and are translated when the row is made. A name of {"en":
    // "Drinks", "ar": null} gives the English row alone.
    for (const auto& [code, title] :
         {std::pair<const char*, const char*>{"en", KV_TR_NOOP("label_name_english")},
          {"fr", KV_TR_NOOP("label_name_french")},
          {"ar", KV_TR_NOOP("label_name_arabic")}}) {
        const auto it = category.name.find(code);
        // The type test has to precede get<std::string>(), which throws on a JSON null or number.
        if (it != category.name.end() && it->is_string())
            row(kv::tr(title), QString::fromStdString(it->get<std::string>()));
    }
    //% "Parent ID"
    row(kv::tr("category_parent_id"),
        category.parentId ? QString::number(*category.parentId) : QStringLiteral("—"));
    row(kv::tr("products"), QString::number(products));
    auto* close = new ui::Button(ui::Button::Variant::Text, kv::tr("close"));
    QObject::connect(close, &QAbstractButton::clicked, dialog, [dialog] { dialog->done(0); });
    dialog->addAction(close);
    dialog->open();
    return dialog;
}

// Nothing is written until Apply is clicked with a quantity that can be read. Cancel closes with 0
// and Apply with 1, but 1 means that the write was started, not that it succeeded; success is told
// through `adjusted`.
ui::Dialog* openStockAdjustment(QWidget* host, std::shared_ptr<PosRepository> repository,
                                const InventoryItem& item, std::function<void()> adjusted) {
    auto* dialog = new ui::Dialog(
        host, {.title = kv::tr("adjust_stock") + QStringLiteral(" — ") + item.name, .width = 460});
    dialog->setObjectName(QStringLiteral("stockAdjustment"));
    auto* info =
        new ui::Surface(ui::color(ui::roles::surfaceMuted), ui::color(ui::roles::outline), 10, dialog);
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(12, 10, 12, 10);
    // The stock held by the item when the dialog opened; it is not refreshed while the dialog
    // stays open.
    infoRow->addWidget(
        label(kv::tr("current_stock") + QStringLiteral(": ") + stockText(item.stock), info, 13, true), 1);
    auto* sku = label(kv::tr("sku_label") + QStringLiteral(": ") + item.sku, info, 12);
    sku->setInk(ui::color(ui::roles::onSurfaceMuted));
    infoRow->addWidget(sku);
    dialog->bodyLayout()->addWidget(info);

    auto* form = new ui::Form(dialog);
    auto* kind = new ui::DropDown(dialog);
    kind->setObjectName(QStringLiteral("adjustKind"));
    // The keys, not the labels, are passed to adjustStock as the type, and "set" is also compared
    // below. A key changed here must change in those places too.
    kind->addOption(QStringLiteral("add"), kv::tr("add_stock"));
    kind->addOption(QStringLiteral("remove"), kv::tr("remove_stock"));
    kind->addOption(QStringLiteral("set"), kv::tr("set_stock"));
    kind->setValue(QStringLiteral("add"));
    auto* quantity = new ui::TextField(dialog);
    quantity->setObjectName(QStringLiteral("adjustQuantity"));
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Drops everything but digits and points, so "-3.5kg" becomes "3.5": the direction comes from
    // the kind, not from a sign. Whether the remaining text is a quantity is decided on Apply.
    quantity->setFilter([](const QString& text) {
        QString kept;
        for (const QChar c : text) {
            // isDigit() also accepts the digits of other scripts, such as Arabic-Indic ones; the
            // bound of 128 leaves 0 to 9.
            if ((c.isDigit() && c.unicode() < 128) || c == QLatin1Char('.')) kept += c;
        }
        return kept;
    });
    quantity->setPlaceholderText(kv::tr("units_suffix"));
    form->row(QStringLiteral("kind"), kv::tr("adjust_stock_type"), kind);
    form->row(QStringLiteral("quantity"), kv::tr("quantity"), quantity);
    // With "set" the number is the new stock itself rather than a change to it, so the label
    // follows the kind. The "quantity" key must match the one the row was added under.
    QObject::connect(kind, &ui::DropDown::valueChanged, form, [form](const QString& key) {
        form->setLabel(QStringLiteral("quantity"),
                       key == QLatin1String("set") ? kv::tr("new_quantity") : kv::tr("quantity"));
    });
    dialog->bodyLayout()->addWidget(form);

    auto* cancel = new ui::Button(ui::Button::Variant::Text, kv::tr("cancel"));
    auto* apply = new ui::Button(ui::Button::Variant::Filled, kv::tr("apply"), "check");
    apply->setObjectName(QStringLiteral("adjustApply"));
    QObject::connect(cancel, &QAbstractButton::clicked, dialog, [dialog] { dialog->done(0); });
    // The host can be destroyed while the dialog is open or the write is running; this pointer
    // then becomes null instead of dangling.
    QPointer<QWidget> where(host);
    // The captures are copies because the click comes after this function has returned: `item` is
    // a reference to the caller's object, and the shared pointer keeps the repository alive.
    QObject::connect(
        apply, &QAbstractButton::clicked, dialog,
        [dialog, kind, quantity, where, repository, item, adjusted] {
            const std::optional<double> amount = adjustmentQuantity(quantity->text());
            if (!amount) {
                // Posted on the dialog, which stays open with the typed text so that it can be
                // corrected.
                ui::NoticeQueue::post(dialog, {.text = kv::tr("enter_valid_quantity"),
                                               .ground = ui::roles::noticeColor(ui::roles::NoticeTone::error),
                                               .icon = "error_outline"});
                return;
            }
            const QString type = kind->value().isEmpty() ? QStringLiteral("add") : kind->value();
            // The fields are read before this point, since the dialog closes before the write
            // begins.
            dialog->done(1);
            // The lambda captures nothing and takes its data as parameters, which are copied into
            // the coroutine's frame. Captures would belong to the temporary lambda, which is gone
            // once this statement ends, while the coroutine may still be suspended.
            [[maybe_unused]] auto work =
                [](QPointer<QWidget> where, std::shared_ptr<PosRepository> repository, InventoryItem item,
                   QString type, double amount, std::function<void()> adjusted) -> QCoro::Task<> {
                try {
                    const double after =
                        co_await adjustStock(repository, item.productId, item.variantId, type, amount);
                    // Checked after the wait, as the host may have gone meanwhile. The adjustment
                    // has been made by then; only the notice and the callback are skipped.
                    if (!where) co_return;
                    ui::NoticeQueue::post(where,
                                          {.text = kv::tr("stock_adjusted") + QStringLiteral(" → ") +
                                                   QString::number(std::round(after), 'f', 0),
                                           .ground = ui::roles::noticeColor(ui::roles::NoticeTone::success),
                                           .icon = "check_circle"});
                    // Calling an empty std::function throws, and the handler below would then
                    // report a failure for an adjustment that succeeded.
                    if (adjusted) adjusted();
                } catch (const std::exception& e) {
                    if (!where) co_return;
                    //% "Stock adjustment failed: %1"
                    ui::NoticeQueue::post(
                        where, {.text = kv::tr("stock_adjustment_failed").arg(friendlyErrorMessage(e)),
                                .ground = ui::roles::noticeColor(ui::roles::NoticeTone::error),
                                .icon = "error_outline"});
                }
            }(where, repository, item, type, *amount, adjusted);
        });
    dialog->addAction(cancel);
    dialog->addAction(apply);
    dialog->open();
    // Lets the user type the quantity at once, since "add" is already chosen.
    quantity->setFocus();
    return dialog;
}

}  // namespace kv
