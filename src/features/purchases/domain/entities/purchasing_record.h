#pragma once

#include "core/util/record_fields.h"

// The purchasing records compare their date-times by instant and by whether they carry a time zone,
// and their text form is their name alone.
#define KV_PURCHASING_RECORD(Type, ...)                                                                  \
    KV_RECORD_WITH(                                                                                      \
        Type, (::kv::record::Rules{::kv::record::Equality::KeepingZones, ::kv::record::Text::NameOnly}), \
        __VA_ARGS__)
