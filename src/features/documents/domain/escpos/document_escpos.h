#pragma once

// The printed documents as ESC/POS jobs (declared with their text forms in document_builders.h) for
// a 58 mm or 80 mm thermal printer (the context's paper: every format other than mm58 prints on
// 80 mm): the logo and the merchant's header, the document, then feed and cut. In Arabic every line
// except the rules is a painted raster.
//
// Each call makes one job and prints nothing: a text the printer cannot show throws
// escpos::EncodeError and a logo file that cannot be read throws escpos::EscPosError, so a caller can
// print the text instead.

#include "features/documents/domain/document_builders.h"
