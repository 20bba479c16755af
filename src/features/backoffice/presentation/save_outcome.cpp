/*
 * Awaits a write and turns its result or exception into a ListOutcome, so that callers handle one
 * value instead of catching errors; a small helper formats record names for notices.
 */
#include "features/backoffice/presentation/save_outcome.h"

#include "core/collections/unconfirmed_write.h"
#include "core/errors/error.h"
#include "core/errors/error_helpers.h"

namespace kv {

QCoro::Task<ListOutcome> runSave(ListAction action, std::function<QCoro::Task<WriteResult>()> write,
                                 UnconfirmedTexts unconfirmedTexts) {
    try {
        const WriteResult result = co_await write();
        co_return ListOutcome{
            action, result == WriteResult::queued ? ListOutcome::Kind::queued : ListOutcome::Kind::done, {}};
    } catch (const std::exception& e) {
        // Tested before any failure text is made: a write kept offline can arrive here as an
        // exception, yet it counts as queued, not failed.
        if (errorKind(e) == ErrorKind::OfflineQueued)
            co_return ListOutcome{action, ListOutcome::Kind::queued, {}};
        const std::optional<QString> unconfirmed = unconfirmedMessage(e, unconfirmedTexts);
        co_return ListOutcome{action, ListOutcome::Kind::failed,
                              unconfirmed.value_or(friendlyErrorMessage(e)),
                              !unconfirmedTexts.isEmpty() && outcomeUnknown(e)};
    } catch (...) {
        co_return ListOutcome{action, ListOutcome::Kind::failed,
                              friendlyErrorMessage(std::current_exception())};
    }
}

QString namedWithCode(const QString& name, const QString& code) {
    // The two-argument arg fills both places in one pass, so a name that itself contains %2 is
    // left as it is.
    return code.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, code);
}

}  // namespace kv
