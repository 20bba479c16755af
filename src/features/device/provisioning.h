#pragma once

#include <QStringList>
#include <QTextStream>

#include "platform/secure_store.h"

namespace kv {

// `kortiva-pos provision`: gives a terminal its record and its server address.
//
//   kortiva-pos provision --server URL [--replace-damaged-store] < terminal.json
//   kortiva-pos provision --show
//
// The record (with its API token) is read from `in` only, never from the arguments, where other
// users and the shell history could see it. It is checked with the same strict reader the terminal
// uses, then stored under "cached_terminal" in the encrypted store; the server address (https, or
// plain http on this machine) goes to the settings file. Both are stored or neither: when the
// settings file cannot be written, the record stored before is put back. It may run while the
// terminal runs: the terminal's next request uses the new record.
//
// A damaged store (or one whose key file is lost) is left as it is, and the error says how to go
// on: with --replace-damaged-store its files are kept aside, renamed, and a new store is made.
// `--show` prints the stored record without its token. `args` are the words after "provision".
// Gives the process exit code: 0 done, 1 failed, 2 wrong usage.
int runProvisionCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err,
                        SecureStore& store);

}  // namespace kv
