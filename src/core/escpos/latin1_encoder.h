#pragma once

#include <QByteArray>
#include <QStringView>

#include "core/escpos/escpos_error.h"

namespace kv::escpos {

// The bytes a text prints as on a receipt printer set to its Latin-1 code page: one byte per
// character. Typographic marks that shops often type are first replaced by plain ones (’ and ´ by
// ', » by ", • by .). Control characters become spaces (printableText, the filter of every text on
// its way to a printer), so a name or an address can never carry a printer command. Any character
// above U+00FF that remains throws EncodeError naming it; nothing is ever replaced by "?".
QByteArray encodeLatin1(QStringView text);

}  // namespace kv::escpos
