#include "features/backoffice/presentation/save_outcome.h"

#include "core/errors/error.h"
#include "core/errors/error_helpers.h"

namespace kv {

QCoro::Task<ListOutcome> runSave(ListAction action, std::function<QCoro::Task<WriteResult>()> write) {
    try {
        const WriteResult result = co_await write();
        co_return ListOutcome{
            action, result == WriteResult::queued ? ListOutcome::Kind::queued : ListOutcome::Kind::done, {}};
    } catch (const std::exception& e) {
        if (errorKind(e) == ErrorKind::OfflineQueued)
            co_return ListOutcome{action, ListOutcome::Kind::queued, {}};
        co_return ListOutcome{action, ListOutcome::Kind::failed, friendlyErrorMessage(e)};
    } catch (...) {
        co_return ListOutcome{action, ListOutcome::Kind::failed,
                              friendlyErrorMessage(std::current_exception())};
    }
}

}  // namespace kv
