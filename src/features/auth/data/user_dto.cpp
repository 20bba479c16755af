/*
 * Reads a user through the shared record reader, reporting faults as UnexpectedReply.
 */
#include "features/auth/data/user_dto.h"

namespace kv {

UserDto UserDto::fromJson(const Json& object) {
    return records::read<UserDto>(object, ErrorKind::UnexpectedReply);
}

}  // namespace kv
