#include "features/backoffice/presentation/save_outcome.h"

#include "core/collections/unconfirmed_write.h"
#include "core/errors/error.h"
#include "core/errors/error_helpers.h"

namespace kv {

QCoro::Task<ListOutcome> runSave(ListAction action, std::function<QCoro::Task<WriteResult>()> write,
                                 QString unconfirmedText) {
    try {
        const WriteResult result = co_await write();
        co_return ListOutcome{
            action, result == WriteResult::queued ? ListOutcome::Kind::queued : ListOutcome::Kind::done, {}};
    } catch (const std::exception& e) {
        if (errorKind(e) == ErrorKind::OfflineQueued)
            co_return ListOutcome{action, ListOutcome::Kind::queued, {}};
        const std::optional<int> unconfirmed =
            unconfirmedText.isEmpty() ? std::nullopt : unconfirmedStatus(e);
        co_return ListOutcome{action, ListOutcome::Kind::failed,
                              unconfirmed ? unconfirmedText.arg(*unconfirmed) : friendlyErrorMessage(e),
                              unconfirmed.has_value()};
    } catch (...) {
        co_return ListOutcome{action, ListOutcome::Kind::failed,
                              friendlyErrorMessage(std::current_exception())};
    }
}

QString namedWithCode(const QString& name, const QString& code) {
    return code.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, code);
}

}  // namespace kv
