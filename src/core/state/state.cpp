#include "core/state/cubit.h"

Q_LOGGING_CATEGORY(lcState, "kortiva.state")
