#pragma once

#include <QString>

#include "core/json/json.h"
#include "core/network/request_options.h"

namespace kv {

// The multipart form in which a product or category write travels when it carries a picture. The
// live writes and the replay of queued writes build it here, so the server gets the same fields
// either way.
//
// Payload entries become text fields in their order; null entries are left out. A nested object
// gives one field per non-null inner entry, named "key[inner]". Top-level booleans are sent as
// "1"/"0", inner booleans as "true"/"false"; numbers, texts, lists and deeper objects in their text
// form (jsonTextForm). An update adds "_method" = "PUT" after the payload's fields (the form itself
// is always POSTed). Last comes the file part "image" with the picture, under the file's own name.
class MultipartPayload {
public:
    enum class Write { Create, Update };

    static FormData form(const Json& payload, const QString& imagePath, Write write);

    // The file name sent for a picture path: what follows its last "/" or "\".
    static QString fileNameOf(const QString& path);
};

}  // namespace kv
