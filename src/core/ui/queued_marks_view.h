#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/collections/record_table_model.h"
#include "core/i18n/tr_noop.h"
#include "core/offline/queue_replayer.h"
#include "core/offline/queued_marks.h"
#include "core/state/broadcast.h"
#include "core/ui/color_roles.h"

namespace kv {
class OfflineQueueService;
}

namespace kv::ui {

class Dialog;

// How a back-office list shows the writes of its records still in the offline queue (QueuedMark).

// "WAITING" (orange) while a write waits to be sent, "REFUSED" (red) when the server refused one;
// empty without a mark.
QString queuedBadge(const std::optional<QueuedMark>& mark);
std::optional<std::uint32_t> queuedBadgeInk(const std::optional<QueuedMark>& mark);
// "Saved offline — waiting to be sent to the back office", or "Refused by the back office: " and what
// it said; empty without a mark.
QString queuedTip(const std::optional<QueuedMark>& mark);

// Puts the mark on a list's reference column: the badge (in place of the column's own while there is
// a mark) and the tooltip.
template <class R>
void showQueuedMark(Column<R>& column, std::function<std::optional<QueuedMark>(const R&)> markOf) {
    auto ownBadge = column.badge;
    column.badge = [markOf, ownBadge](const R& r) {
        const QString mark = queuedBadge(markOf(r));
        return !mark.isEmpty() || !ownBadge ? mark : ownBadge(r);
    };
    column.badgeInk = [markOf](const R& r) { return queuedBadgeInk(markOf(r)); };
    column.toolTip = [markOf](const R& r) { return queuedTip(markOf(r)); };
}

// The row action of a record whose write the server refused: it opens openRefusedWrite.
inline constexpr const char* kRefusedActionKey = "refused_write";
template <class R>
typename Column<R>::Action refusedWriteAction(std::function<std::optional<QueuedMark>(const R&)> markOf) {
    return {{QString::fromLatin1(kRefusedActionKey), "sync_problem", KV_TR_NOOP("queued_refused_action"),
             roles::tones::danger.ink},
            [markOf](const R& r) {
                const std::optional<QueuedMark> mark = markOf(r);
                return mark && mark->isRefused();
            }};
}

// The marks of one kind of record kept up to date from the offline queue, for a list whose records
// do not carry their own (the catalogue's, read from the local tables): `changed` runs after every
// change of the queue, for the list to draw its rows again.
class QueuedMarksFollower {
public:
    QueuedMarksFollower(std::shared_ptr<OfflineQueueService> queue, QString entity,
                        std::function<void()> changed);

    std::optional<QueuedMark> markOf(const RecordId& id) const;
    std::optional<QueuedMark> markOf(std::int64_t id) const { return markOf(RecordId::of(id)); }

private:
    void read();

    std::shared_ptr<OfflineQueueService> queue_;
    QString entity_;
    std::map<RecordId, QueuedMark> marks_;
    Subscription changes_;
};

// What the back office said about a refused write, and the choice to send it again as it stands or
// discard it (after a question); `changed` runs once either was done, to read the list again. A
// refused create or edit may also be corrected by editing its record, which sends the correction.
Dialog* openRefusedWrite(QWidget* host, const QueuedMark& mark, RefusedWrites actions,
                         std::function<void()> changed);

}  // namespace kv::ui
