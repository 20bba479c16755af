/*
 * Builds the exception: the base takes the message, this class the problem.
 */
#include "features/device/hardware/print_failure.h"

#include <utility>

namespace kv {

PrintFailure::PrintFailure(PrintProblem problem, QString message)
    : Exception(std::move(message)), problem_(problem) {}

}  // namespace kv
