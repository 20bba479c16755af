#include "features/sales/data/sales_collections.h"

#include <qcoro/qcorofuture.h>

#include <functional>
#include <utility>

#include "core/cache/json_record_list.h"
#include "core/i18n/tr_noop.h"
#include "features/sales/data/models/sales_models.h"
#include "features/sales/data/sales_api_paths.h"

namespace kv {
namespace {

// The texts of the calls' failures, in the shop's language.
CollectionFailureKeys quoteFailures() {
    return {
        //% "Failed to fetch quotes"
        .fetch = KV_TR_NOOP("quotes_fetch_failed"),
        //% "Failed to create quote"
        .create = KV_TR_NOOP("quote_create_failed"),
        //% "Failed to update quote"
        .update = KV_TR_NOOP("quote_update_failed"),
        //% "Failed to delete quote"
        .remove = KV_TR_NOOP("quote_delete_failed"),
    };
}

// The texts of the calls' failures, in the shop's language.
CollectionFailureKeys invoiceFailures() {
    return {
        //% "Failed to fetch invoices"
        .fetch = KV_TR_NOOP("invoices_fetch_failed"),
        //% "Failed to create invoice"
        .create = KV_TR_NOOP("invoice_create_failed"),
        //% "Failed to update invoice"
        .update = KV_TR_NOOP("invoice_update_failed"),
        //% "Failed to delete invoice"
        .remove = KV_TR_NOOP("invoice_delete_failed"),
    };
}

// A list file whose rows are kept in the models' form. Its changes are made off this thread, in
// the order given (JsonRecordList): a year of documents is too long a list to look through here.
class SalesListCopy final : public CollectionCopy {
public:
    using Normalise = std::function<Json(const Json& row)>;
    using Patch = std::function<Json(Json row, const Json& changes)>;

    SalesListCopy(QString name, Normalise normalise, Patch patch)
        : file_(std::move(name)), normalise_(std::move(normalise)), patch_(std::move(patch)) {}

    std::optional<std::vector<Json>> rows() const override { return file_.records(); }
    std::optional<Json> row(const RecordId& id) const override { return file_.find(id); }

    void replace(const std::vector<Json>& rows) override {
        Json list = Json::array();
        for (const Json& row : rows) list.push_back(normalise_(row));
        file_.write(std::move(list));
    }

    void put(const Json& row) override {
        // A row made offline is not the server's: it shows once the server has it.
        if (row.contains(kOfflinePendingKey)) return;
        file_.put(normalise_(row));
    }

    void patch(const RecordId& id, const Json& changes) override {
        if (patch_) (void)file_.change(id, patchOf(changes));
    }

    // (Each future named before its co_await: g++ 12 destroys a temporary made inside the
    // expression twice.)
    QCoro::Task<> patchLater(RecordId id, Json changes) override {
        if (!patch_) co_return;
        const QFuture<std::optional<Json>> patched = file_.change(id, patchOf(std::move(changes)));
        co_await patched;
    }

    void remove(const RecordId& id) override { file_.remove(id); }

    QCoro::Task<std::optional<Json>> rowLater(RecordId id) override {
        const QFuture<std::optional<Json>> read = file_.change(id, {});
        co_return co_await read;
    }

    void change(const RecordId& id, RowChange change) override {
        JsonRecordList::Change kept = [change = std::move(change),
                                       normalise = normalise_](Json row) -> std::optional<Json> {
            std::optional<Json> changed = change(std::move(row));
            if (!changed || changed->contains(kOfflinePendingKey)) return std::nullopt;
            return normalise(*changed);
        };
        (void)file_.change(id, std::move(kept));
    }

    // Rows made offline are not kept here: no row of the file has a temporary id.
    std::int64_t temporaryId(std::int64_t from) const override { return file_.temporaryId(from); }

private:
    JsonRecordList::Change patchOf(Json changes) const {
        return [patch = patch_, changes = std::move(changes)](Json row) -> std::optional<Json> {
            return patch(std::move(row), changes);
        };
    }

    JsonRecordList file_;
    Normalise normalise_;
    Patch patch_;
};

// The cached lines after an offline edit of them: each edited line takes the place of a cached line
// of the same product and variant (which keeps its id and names); when an edited line has none, the
// cached lines stay as they are (the file still holds a quote that reads, and the next fetch brings
// the server's lines).
std::optional<Json> linesAfterEdit(const Json& cached, const Json& edited) {
    if (!cached.is_array() || !edited.is_array()) return std::nullopt;
    std::vector<bool> used(cached.size(), false);
    Json lines = Json::array();
    for (const Json& input : edited) {
        if (!input.is_object()) return std::nullopt;
        std::optional<std::size_t> match;
        for (std::size_t i = 0; i < cached.size() && !match; ++i) {
            if (!used[i] && cached[i].value("product_id", Json()) == input.value("product_id", Json()) &&
                cached[i].value("variant_id", Json()) == input.value("variant_id", Json()))
                match = i;
        }
        if (!match) return std::nullopt;
        used[*match] = true;
        Json line = cached[*match];
        for (const char* key : {"quantity", "unit_price", "discount_type", "discount_value", "tax_rate"}) {
            if (input.contains(key)) line[key] = input[key];
        }
        if (line["quantity"].is_number() && line["unit_price"].is_number())
            line["subtotal"] = line["quantity"].get<double>() * line["unit_price"].get<double>();
        lines.push_back(std::move(line));
    }
    return lines;
}

Json quoteAfterEdit(Json row, const Json& changes) {
    if (!changes.is_object()) return row;
    for (const char* key : {"quote_date", "valid_until", "status", "notes", "terms"}) {
        if (changes.contains(key)) row[key] = changes[key];
    }
    if (changes.contains("customer_id") && row.value("customer_id", Json()) != changes["customer_id"]) {
        row["customer_id"] = changes["customer_id"];
        row["customer_name"] = nullptr;  // the server names the new customer
    }
    if (changes.contains("items")) {
        if (std::optional<Json> lines = linesAfterEdit(row.value("items", Json()), changes["items"]))
            row["items"] = std::move(*lines);
    }
    // Whatever happened above, the row must still read as a quote; else it stays as it was.
    try {
        return QuoteModel::fromJson(row, ErrorKind::Cache).toJson();
    } catch (const std::exception&) {
        return row;
    }
}

}  // namespace

CollectionDescription quoteCollection() {
    return {
        .entity = QStringLiteral("quote"),
        .path = QString::fromLatin1(sales_api::kQuotes),
        .recordWord = QStringLiteral("quote"),
        .recordsWord = QStringLiteral("quotes"),
        .failures = quoteFailures(),
        .listFile = QStringLiteral("quotes_list"),
        .actions = {{
            .operation = QStringLiteral("convert_to_invoice"),
            .pathSuffix = QString::fromLatin1(sales_api::kConversionSuffix),
            .requestId = true,
            //% "Failed to convert quote"
            .failure = KV_TR_NOOP("quote_convert_failed"),
            .carriesBody = false,
        }},
    };
}

CollectionDescription invoiceCollection() {
    return {
        .entity = QStringLiteral("invoice"),
        .path = QString::fromLatin1(sales_api::kInvoices),
        .recordWord = QStringLiteral("invoice"),
        .recordsWord = QStringLiteral("invoices"),
        .failures = invoiceFailures(),
        .listFile = QStringLiteral("invoices_list"),
        .actions = {{
            .operation = QStringLiteral("record_payment"),
            .pathSuffix = QString::fromLatin1(sales_api::kPaymentSuffix),
            .requestId = true,
            .replyIsRecord = true,
            //% "Failed to record payment"
            .failure = KV_TR_NOOP("invoice_payment_record_failed"),
        }},
    };
}

std::shared_ptr<CollectionCopy> quoteListCopy() {
    return std::make_shared<SalesListCopy>(
        QStringLiteral("quotes_list"), [](const Json& row) { return QuoteModel::fromJson(row).toJson(); },
        quoteAfterEdit);
}

std::shared_ptr<CollectionCopy> invoiceListCopy() {
    return std::make_shared<SalesListCopy>(
        QStringLiteral("invoices_list"), [](const Json& row) { return InvoiceModel::fromJson(row).toJson(); },
        SalesListCopy::Patch{});
}

}  // namespace kv
