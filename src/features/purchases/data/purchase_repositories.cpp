#include "features/purchases/data/purchase_repositories.h"

#include <QLoggingCategory>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <map>

#include "core/cache/json_record_list.h"
#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/i18n/app_translations.h"
#include "core/json/json_fields.h"
#include "core/money/money.h"
#include "core/network/http_client.h"
#include "core/network/http_exception.h"
#include "core/network/server_envelope.h"
#include "core/offline/kept_list.h"
#include "core/offline/queue_routes.h"
#include "core/offline/queued_marks.h"
#include "core/offline/queued_op.h"
#include "core/offline/record_id.h"
#include "features/purchases/data/purchase_order_list.h"
#include "features/purchases/data/purchase_order_paths.h"

Q_LOGGING_CATEGORY(lcPurchasing, "kortiva.purchasing")

namespace kv {
namespace {

const QString kApprove = QStringLiteral("approve");
const QString kPayment = QStringLiteral("record_payment");
const QString kCancel = QStringLiteral("cancel");

bool isNotFound(const std::exception& error) {
    const auto* http = dynamic_cast<const HttpException*>(&error);
    return http && http->statusCode() == 404;
}

// The order-level keys an update made offline changes in the list file.
constexpr const char* kOrderKeys[] = {
    "supplierId", "orderDate", "expectedDeliveryDate", "status", "shippingCost", "notes", "terms"};

// The list file, whose rows always read as purchase orders. Its changes are made off this thread,
// in the order given (JsonRecordList): a year of orders is too long a list to look through here.
class PurchaseListCopy final : public CollectionCopy {
public:
    std::optional<std::vector<Json>> rows() const override { return file_.records(); }
    std::optional<Json> row(const RecordId& id) const override { return file_.find(id); }

    void replace(const std::vector<Json>& rows) override {
        Json list = Json::array();
        for (const Json& row : rows) list.push_back(PurchaseOrderDto::fromJson(row).toJson());
        file_.write(std::move(list));
    }

    void put(const Json& row) override {
        // An order made offline is not the server's: it shows once the server has it.
        if (row.contains(kOfflinePendingKey)) return;
        file_.put(PurchaseOrderDto::fromJson(row, ErrorKind::Cache).toJson());
    }

    void patch(const RecordId& id, const Json& changes) override { (void)file_.change(id, patchOf(changes)); }

    // (Each future named before its co_await: g++ 12 destroys a temporary made inside the
    // expression twice.)
    QCoro::Task<> patchLater(RecordId id, Json changes) override {
        const QFuture<std::optional<Json>> patched = file_.change(id, patchOf(std::move(changes)));
        co_await patched;
    }

    void remove(const RecordId& id) override { file_.remove(id); }

    QCoro::Task<std::optional<Json>> rowLater(RecordId id) override {
        const QFuture<std::optional<Json>> read = file_.change(id, {});
        co_return co_await read;
    }

    void change(const RecordId& id, RowChange change) override {
        JsonRecordList::Change kept = [change = std::move(change)](Json row) -> std::optional<Json> {
            std::optional<Json> changed = change(std::move(row));
            if (!changed || changed->contains(kOfflinePendingKey)) return std::nullopt;
            return PurchaseOrderDto::fromJson(*changed, ErrorKind::Cache).toJson();
        };
        (void)file_.change(id, std::move(kept));
    }

    // Orders made offline are not kept here: no row of the file has a temporary id.
    std::int64_t temporaryId(std::int64_t from) const override { return file_.temporaryId(from); }

private:
    // An update made offline: the order-level keys it changes; only a row that still reads goes back.
    static JsonRecordList::Change patchOf(Json changes) {
        return [changes = std::move(changes)](Json row) -> std::optional<Json> {
            if (!changes.is_object()) return std::nullopt;
            Json changed = row;
            for (const char* key : kOrderKeys) {
                if (changes.contains(key)) changed[key] = changes[key];
            }
            if (changes.contains("supplierId") && row.value("supplierId", Json()) != changes["supplierId"])
                changed["supplierName"] = nullptr;  // the server names the new supplier
            try {
                return PurchaseOrderDto::fromJson(changed, ErrorKind::Cache).toJson();
            } catch (const std::exception& e) {
                qCWarning(lcPurchasing).noquote()
                    << "an order's offline change was not kept:" << errorText(e);
            }
            return std::nullopt;
        };
    }

    JsonRecordList file_{QStringLiteral("purchase_orders_list")};
};

PurchaseOrder orderOf(const Json& record, ErrorKind kind = ErrorKind::UnexpectedReply) {
    return PurchaseOrderDto::fromJson(record, kind).toEntity(QDateTime::currentDateTime(), kind);
}

// A write's order, or the queued write reported as such. An order that does not read came with a
// success: the back office may have made the write (its outcome is unknown).
PurchaseOrder writtenOrder(const RowWrite& write) {
    if (write.status == WriteStatus::Queued) throw OfflineQueuedFailure();
    return ServerEnvelope::readWriteReply(write.data, [&] { return orderOf(write.data); });
}

// A network failure that nothing could serve becomes the NetworkFailure the screens show (a reply
// lost once the request was out still says the outcome is unknown).
[[noreturn]] void rethrowFailure(std::exception_ptr error) {
    if (isNetworkException(error)) throw withOutcomeOf(NetworkFailure(), error);
    std::rethrow_exception(error);
}

// An approval or a receipt stands on the order as the back office keeps it: not before it has this
// terminal's create and edits of it.
void refuseWhileItsWritesWait(const CollectionCore& orders, const RecordId& id) {
    if (orders.awaitsItsWrites(id)) {
        //% "This purchase order is waiting to be sent; try again once it has reached the back office."
        throw CacheFailure(kv::tr("purchase_order_waiting_to_be_sent"));
    }
}

// The orders of a list's bytes, in one pass when all is well, else through fromJson, which throws
// what is wrong (a refusal or an order without id in the words given, read on the window thread
// before the list is asked for). A reply's orders are kept in the list file in the wire form once
// delivered.
KeptListRead<PurchaseOrder> readOrders(const QByteArray& bytes, bool fromReply, const QString& refusal,
                                       const QString& withoutId) {
    const ErrorKind kind = fromReply ? ErrorKind::UnexpectedReply : ErrorKind::Cache;
    std::optional<std::vector<PurchaseOrderDto>> dtos = readPurchaseOrderList(bytes, fromReply);
    if (!dtos) {
        const Json body =
            parseJsonOrDiscarded(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        const Json list =
            fromReply ? ServerEnvelope::asListOfObjects(ServerEnvelope::dataIgnoringSuccess(body, refusal))
                      : body;
        if (!list.is_array())
            throw Exception(QStringLiteral("The list file is not a list"), ErrorKind::Cache);
        dtos.emplace();
        for (const Json& row : list) dtos->push_back(PurchaseOrderDto::fromJson(row, kind));
    }
    KeptListRead<PurchaseOrder> read;
    read.records.reserve(dtos->size());
    const QDateTime now = QDateTime::currentDateTime();
    for (const PurchaseOrderDto& dto : *dtos) {
        const RecordId id(dto.id);
        if (fromReply && (dto.id.isEmpty() || id.isTemporary()))
            throw Exception(withoutId, ErrorKind::UnexpectedReply);
        read.records.push_back(dto.toEntity(now, kind));
    }
    if (fromReply) {
        read.fileText = [kept = std::make_shared<std::vector<PurchaseOrderDto>>(std::move(*dtos))] {
            return writePurchaseOrderList(*kept);
        };
    }
    return read;
}

bool waits(const QueuedOp& op) {
    return !op.isParked();
}

std::optional<QString> targetOf(const QueuedOp& op) {
    if (op.remoteStringId) return op.remoteStringId;
    if (op.remoteId) return QString::number(*op.remoteId);
    return std::nullopt;
}

Money amountOf(const QueuedOp& payment) {
    const Json* amount = json::valueAt(payment.payload, "amount");
    return amount && amount->is_number() ? Money::fromDouble(amount->get<double>()) : Money();
}

// What the payments waiting for an order add up to.
Money waitingPayments(const QString& id, const std::vector<QueuedOp>& writes) {
    Money sum;
    for (const QueuedOp& op : writes) {
        if (op.operation == kPayment && waits(op) && targetOf(op) == id) sum += amountOf(op);
    }
    return sum;
}

// The order a queued create shows while it waits, under its temporary id; nothing when it kept
// nothing to show.
std::optional<PurchaseOrder> orderOfCreate(const QueuedOp& create) {
    if (!create.shown.is_object()) return std::nullopt;
    Json shown = create.shown;
    shown["id"] = temporaryIdOf(create).text().toStdString();
    // An order being drafted has no creation time yet: it was made when it was queued.
    const Json* made = json::valueAt(shown, "createdAt");
    if (!made || !made->is_string() || made->get<std::string>().empty())
        shown["createdAt"] = create.createdAt.toString(Qt::ISODateWithMs).toStdString();
    try {
        return orderOf(shown, ErrorKind::Cache);
    } catch (const std::exception& e) {
        qCWarning(lcPurchasing).noquote() << "a queued purchase order cannot be shown:" << errorText(e);
    }
    return std::nullopt;
}

// A waiting payment counted on its order: paid, due, the payment status and the payments.
void countPayment(PurchaseOrder& order, const QueuedOp& op) {
    const Money amount = amountOf(op);
    const Money due = std::max(order.dueAmount - amount, Money());
    order.paidAmount += amount;
    order.dueAmount = due;
    order.paymentStatus =
        QString::fromLatin1(due == Money() ? PurchaseOrder::kPaid : PurchaseOrder::kPaymentPartial);
    const json::Fields f(op.payload, QStringLiteral("a queued payment"), ErrorKind::Cache);
    order.payments.push_back(PurchasePayment{
        .id = QString(),
        .purchaseOrderId = order.id,
        .paymentDate =
            QDateTime::fromString(f.optionalText("paymentDate").value_or(QString()), Qt::ISODateWithMs),
        .amount = amount,
        .paymentMethod = f.optionalText("paymentMethod").value_or(QStringLiteral("cash")),
        .reference = f.optionalText("reference"),
        .notes = f.optionalText("notes"),
        .createdAt = op.createdAt,
        .createdBy = std::nullopt,
    });
}

// The orders with the writes waiting in the queue laid over them (see getPurchaseOrders).
std::vector<PurchaseOrder> withQueuedOrders(std::vector<PurchaseOrder> orders,
                                            const std::vector<QueuedOp>& writes) {
    if (writes.empty()) return orders;
    const std::map<RecordId, QueuedMark> marks = queuedMarks(writes);
    std::erase_if(orders, [&writes](const PurchaseOrder& o) {
        return std::any_of(writes.begin(), writes.end(), [&o](const QueuedOp& op) {
            return op.operation == QLatin1String("delete") && waits(op) && targetOf(op) == o.id;
        });
    });
    for (const QueuedOp& op : writes) {
        if (op.operation != QLatin1String("create")) continue;
        if (std::optional<PurchaseOrder> made = orderOfCreate(op)) orders.push_back(std::move(*made));
    }
    for (PurchaseOrder& order : orders) {
        for (const QueuedOp& op : writes) {
            if (!waits(op) || targetOf(op) != order.id) continue;
            if (op.operation == kPayment) countPayment(order, op);
            if (op.operation == kApprove) order.status = QString::fromLatin1(PurchaseOrder::kApproved);
            if (op.operation == kCancel) order.status = QString::fromLatin1(PurchaseOrder::kCancelled);
        }
        const auto mark = marks.find(RecordId(order.id));
        order.queued = mark == marks.end() ? std::nullopt : std::optional(mark->second);
    }
    return orders;
}

// The same on a list thread: a year of orders is too long a list to go through on the window's
// thread. None waiting: the orders as they are.
QCoro::Task<std::vector<PurchaseOrder>> withQueuedOrdersAside(std::vector<PurchaseOrder> orders,
                                                              std::vector<QueuedOp> writes) {
    if (writes.empty()) co_return orders;
    QFuture<std::shared_ptr<std::vector<PurchaseOrder>>> laying =
        detail::onWorker<std::vector<PurchaseOrder>>(
            [orders = std::make_shared<std::vector<PurchaseOrder>>(std::move(orders)),
             writes = std::move(writes)] { return withQueuedOrders(std::move(*orders), writes); });
    const std::shared_ptr<std::vector<PurchaseOrder>> laid = co_await laying;
    co_return std::move(*laid);
}

// The texts of the calls' failures, in the shop's language.
CollectionFailureKeys purchaseOrderFailures() {
    return {
        //% "Failed to fetch purchase orders"
        .fetch = KV_TR_NOOP("purchase_orders_fetch_failed"),
        //% "Failed to create purchase order"
        .create = KV_TR_NOOP("purchase_order_create_failed"),
        //% "Failed to update purchase order"
        .update = KV_TR_NOOP("purchase_order_update_failed"),
        //% "Failed to delete purchase order"
        .remove = KV_TR_NOOP("purchase_order_delete_failed"),
    };
}

}  // namespace

CollectionDescription purchaseOrderCollection() {
    return {
        .entity = QStringLiteral("purchase_order"),
        .path = PurchaseOrderPaths::collection(),
        .ids = CollectionDescription::Ids::Text,
        .listNeedsSuccess = false,
        .successFlag = false,
        .recordWord = QStringLiteral("purchase order"),
        .recordsWord = QStringLiteral("purchase orders"),
        .failures = purchaseOrderFailures(),
        .listFile = QStringLiteral("purchase_orders_list"),
        .actions =
            {
                {.operation = kApprove,
                 .pathSuffix = QStringLiteral("approve"),
                 .requestId = true,
                 .replyIsRecord = true,
                 //% "Failed to approve purchase order"
                 .failure = KV_TR_NOOP("purchase_order_approve_failed"),
                 .carriesBody = false},
                {.operation = kPayment,
                 .pathSuffix = QStringLiteral("payments"),
                 .requestId = true,
                 .replyIsRecord = true,
                 //% "Failed to add payment"
                 .failure = KV_TR_NOOP("purchase_payment_failed")},
                {.operation = kCancel,
                 .pathSuffix = QStringLiteral("cancel"),
                 .replyIsRecord = true,
                 .offlineRow =
                     [](Json row, const Json&) {
                         row["status"] = PurchaseOrder::kCancelled;
                         return row;
                     },
                 //% "Failed to cancel purchase order"
                 .failure = KV_TR_NOOP("purchase_order_cancel_failed")},
            },
    };
}

std::shared_ptr<CollectionCopy> purchaseOrderListCopy() {
    return std::make_shared<PurchaseListCopy>();
}

// --- Purchase orders ------------------------------------------------------------------------------

PurchaseOrderRepository::PurchaseOrderRepository(CollectionCore::Collaborators collaborators)
    : client_(collaborators.client) {
    if (!collaborators.copy) collaborators.copy = purchaseOrderListCopy();
    // A record the server gives must read before anything is kept.
    collection_ =
        std::make_shared<CollectionCore>(purchaseOrderCollection(), std::move(collaborators),
                                         [](const Json& row) { (void)PurchaseOrderDto::fromJson(row); });
}

QCoro::Task<std::vector<PurchaseOrder>> PurchaseOrderRepository::getPurchaseOrders(
    std::function<void(std::shared_ptr<const std::vector<PurchaseOrder>>)> soFar) {
    const KeptListSource<PurchaseOrder> source{
        .path = PurchaseOrderPaths::collection(),
        .file = QStringLiteral("purchase_orders_list"),
        //% "Failed to fetch purchase orders"
        .read = [refusal = kv::tr("purchase_orders_fetch_failed"),
                 //% "The back office sent a record without its id"
                 withoutId = kv::tr("server_record_without_id")](
                    const QByteArray& bytes,
                    bool fromReply) { return readOrders(bytes, fromReply, refusal, withoutId); },
        .pageSize = kKeptListPage,
        .progress = std::move(soFar),
    };
    const auto collection = collection_;
    const auto fromCopy = fromCopy_;
    std::exception_ptr error;
    try {
        KeptList<PurchaseOrder> list = co_await fetchKeptList(client_, source);
        *fromCopy = list.fromFile;
        auto laying = withQueuedOrdersAside(std::move(list.records), collection->queuedWrites());
        co_return co_await laying;
    } catch (const std::exception& e) {
        if (isNotFound(e)) {
            // The file keeps what it held.
            qCDebug(lcPurchasing) << "Purchase orders API not available yet (404)";
            *fromCopy = false;
            co_return std::vector<PurchaseOrder>{};
        }
        error = std::current_exception();
    }
    // Without a list kept here, the orders made offline are still where the user looks for them.
    const std::vector<QueuedOp> writes = collection->queuedWrites();
    const bool made = std::any_of(writes.begin(), writes.end(),
                                  [](const QueuedOp& op) { return op.operation == QLatin1String("create"); });
    if (made && isNetworkException(error)) {
        *fromCopy = true;
        co_return withQueuedOrders({}, writes);
    }
    rethrowFailure(error);
}

QCoro::Task<PurchaseOrder> PurchaseOrderRepository::createPurchaseOrder(PurchaseOrder order,
                                                                        std::optional<QString> requestId) {
    const auto collection = collection_;
    Json body = PurchaseOrderMapper::toCreateDto(order).toJson();
    // Shown as it was drafted while it waits in the queue.
    Json shown = PurchaseOrderDto::of(order).toJson();
    // Named before the co_await: g++ 12 destroys a temporary made inside the expression twice.
    WriteOptions options{.requestId = std::move(requestId), .shown = std::move(shown)};
    auto creating = collection->createRow(std::move(body), std::move(options));
    const RowWrite write = co_await creating;
    co_return writtenOrder(write);
}

QCoro::Task<PurchaseOrder> PurchaseOrderRepository::updatePurchaseOrder(PurchaseOrder order) {
    const auto collection = collection_;
    Json body = PurchaseOrderMapper::toCreateDto(order).toJson();
    // An order waiting in the queue takes the edit in its queued create, shown as edited.
    Json shown = PurchaseOrderDto::of(order).toJson();
    WriteOptions options{.shown = std::move(shown)};
    auto updating = collection->updateRow(RecordId(order.id), std::move(body), std::move(options));
    const RowWrite write = co_await updating;
    co_return writtenOrder(write);
}

QCoro::Task<> PurchaseOrderRepository::deletePurchaseOrder(QString id) {
    const auto collection = collection_;
    co_await collection->removeRow(RecordId(id));
}

QCoro::Task<PurchaseOrder> PurchaseOrderRepository::approvePurchaseOrder(QString id,
                                                                         std::optional<QString> requestId) {
    const auto collection = collection_;
    refuseWhileItsWritesWait(*collection, RecordId(id));
    // Named before the co_await: g++ 12 destroys a temporary made inside the expression twice.
    WriteOptions options{.requestId = std::move(requestId)};
    auto approving = collection->actOnRow(RecordId(id), kApprove, Json::object(), std::move(options));
    const RowWrite write = co_await approving;
    co_return writtenOrder(write);
}

QCoro::Task<PurchaseOrder> PurchaseOrderRepository::receivePurchaseItems(QString id,
                                                                         std::vector<ReceivedItemDto> items,
                                                                         std::optional<QString> requestId,
                                                                         QDateTime receivedDate) {
    const auto client = client_;
    const auto collection = collection_;
    refuseWhileItsWritesWait(*collection, RecordId(id));
    const ReceivePurchaseItemsDto body{
        .items = std::move(items),
        .receivedDate = receivedDate.isValid() ? std::move(receivedDate) : QDateTime::currentDateTime()};
    // Goods are counted where they arrive: a receipt is never queued.
    const QString path = PurchaseOrderPaths::receive(RecordId(id).pathSegment());
    RequestOptions request = queueRequest("POST", path, body.toJson());
    request.setHeader(QueuedOp::requestIdHeader(), requestId.value_or(QueuedOp::newRequestId()).toUtf8());
    HttpResponse response;
    std::exception_ptr error;
    try {
        response = co_await client->request(std::move(request));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) rethrowFailure(error);
    const Json& reply = response.data;
    Json row;
    PurchaseOrder received = ServerEnvelope::readWriteReply(reply, [&] {
        //% "Failed to receive items"
        row = ServerEnvelope::asObject(
            ServerEnvelope::dataIgnoringSuccess(reply, kv::tr("purchase_receive_failed")));
        return orderOf(row);
    });
    // The copy kept here has the order as received: read offline, it is what the server holds.
    collection->keepServerRecord(RecordId(id), std::move(row));
    co_return received;
}

QCoro::Task<PurchaseOrder> PurchaseOrderRepository::addPayment(QString id, Money amount,
                                                               QDateTime paymentDate, QString paymentMethod,
                                                               std::optional<QString> reference,
                                                               std::optional<QString> requestId) {
    const auto collection = collection_;
    // With payments of this order still waiting in the queue, what is paid now is held to what they
    // leave, so the same money is never paid twice.
    if (const Money waiting = waitingPayments(id, collection->queuedWrites()); waiting != Money()) {
        // Read off this thread: the list kept here may be a year of orders.
        const std::optional<Json> row = co_await collection->keptRowLater(RecordId(id));
        if (row) {
            const Money left = std::max(orderOf(*row, ErrorKind::Cache).dueAmount - waiting, Money());
            if (amount > left) {
                //% "This payment is more than the %1 still due once the payments waiting to be sent are counted."
                throw Exception(kv::tr("queued_payment_beyond_due").arg(left.toString()),
                                ErrorKind::Validation);
            }
        }
    }
    const AddPurchasePaymentDto payment{.amount = amount,
                                        .paymentDate = std::move(paymentDate),
                                        .paymentMethod = std::move(paymentMethod),
                                        .reference = std::move(reference)};
    Json body = payment.toJson();
    WriteOptions options{.requestId = std::move(requestId)};
    auto paying = collection->actOnRow(RecordId(id), kPayment, std::move(body), std::move(options));
    const RowWrite write = co_await paying;
    co_return writtenOrder(write);
}

QCoro::Task<PurchaseOrder> PurchaseOrderRepository::cancelPurchaseOrder(QString id) {
    const auto collection = collection_;
    Json reason = Json::object();
    reason["reason"] = nullptr;
    const RowWrite write = co_await collection->actOnRow(RecordId(id), kCancel, std::move(reason));
    co_return writtenOrder(write);
}

// --- Suppliers ------------------------------------------------------------------------------------

SupplierRepository::SupplierRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

QCoro::Task<std::vector<Supplier>> SupplierRepository::getSuppliers() {
    const auto client = client_;
    HttpResponse response;
    try {
        response = co_await client->request(queueRequest("GET", QStringLiteral("/api/v1/suppliers")));
    } catch (const std::exception& e) {
        if (!isNotFound(e)) throw;
        qCDebug(lcPurchasing) << "Suppliers API not available yet (404)";
        co_return std::vector<Supplier>{};
    }
    const Json list = ServerEnvelope::asListOfObjects(
        //% "Failed to fetch suppliers"
        ServerEnvelope::dataIgnoringSuccess(response.data, kv::tr("suppliers_fetch_failed")));
    std::vector<Supplier> suppliers;
    for (const Json& row : list) suppliers.push_back(SupplierMapper::fromDto(SupplierDto::fromJson(row)));
    co_return suppliers;
}

}  // namespace kv
