/*
 * Builds the messages of the two shift errors, such as "Shift 7 not found", and defines the
 * repository interface's virtual destructor.
 */
#include "features/selling/domain/shift_repository.h"

#include <string>

namespace kv {

ShiftNotFoundError::ShiftNotFoundError(std::int64_t shiftId)
    : std::runtime_error("Shift " + std::to_string(shiftId) + " not found") {}

ShiftAlreadyClosedError::ShiftAlreadyClosedError(std::int64_t shiftId)
    : std::runtime_error("Shift " + std::to_string(shiftId) + " is already closed") {}

ShiftRepository::~ShiftRepository() = default;

}  // namespace kv
