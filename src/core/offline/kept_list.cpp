/*
 * Defines the logging category for warnings about kept lists that cannot be read.
 */
#include "core/offline/kept_list.h"

Q_LOGGING_CATEGORY(lcKeptList, "kortiva.lists")
