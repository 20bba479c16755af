/*
 * Turns a failed load into a kind (queued, offline or error) and a text. Exceptions are sorted by
 * their error kind, bare messages by the words they contain; neither path uses the other.
 */
#include "core/collections/load_problem.h"

#include <initializer_list>

#include "core/errors/error.h"
#include "core/errors/error_helpers.h"

namespace kv {
namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        if (text.contains(QLatin1String(word), Qt::CaseSensitive)) return true;
    }
    return false;
}

}  // namespace

LoadProblemKind classifyLoadMessage(const QString& message) {
    // Must come before the offline test: "Saved offline" also contains "offline" and would
    // otherwise be classed as offline.
    if (containsAny(message, {"Saved offline", "will sync"})) return LoadProblemKind::queued;
    if (containsAny(message, {"offline", "reach server", "connection", "SocketException"}))
        return LoadProblemKind::offline;
    return LoadProblemKind::error;
}

LoadProblem loadProblemFromMessage(const QString& message) {
    return {classifyLoadMessage(message), message};
}

LoadProblem loadProblemOf(const std::exception& error) {
    const ErrorKind kind = errorKind(error);
    LoadProblem problem{LoadProblemKind::error, friendlyErrorMessage(error)};
    if (kind == ErrorKind::OfflineQueued) {
        problem.kind = LoadProblemKind::queued;
    } else if (isUnreachable(kind) || kind == ErrorKind::Network) {
        problem.kind = LoadProblemKind::offline;
    }
    return problem;
}

LoadProblem loadProblemOf(std::exception_ptr error) {
    try {
        // Rethrowing recovers the type behind the pointer. A null pointer skips this and, like a
        // thrown value not derived from std::exception, ends as a plain error below.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return loadProblemOf(e);
    } catch (...) {
    }
    return {LoadProblemKind::error, friendlyErrorMessage(error)};
}

}  // namespace kv
