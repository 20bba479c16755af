#pragma once

#include <QString>

#include "core/json/json.h"

namespace kv {

// A JSON value as it reads in a message or a form field: text as it is (no quotes), integers in
// decimal, floating-point numbers in their shortest form that reads back as the same number and
// always with a fractional part (20.0, 12.5), booleans "true"/"false", null "null", a list as
// "[a, b]" and an object as "{key: value, key: value}", nested values written the same way.
QString jsonTextForm(const Json& value);

}  // namespace kv
