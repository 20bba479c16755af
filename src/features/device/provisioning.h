#pragma once

#include <QStringList>
#include <QTextStream>

#include "platform/secure_store.h"

namespace kv {

// `kortiva-pos provision`: gives a terminal its record and its server address.
//
//   kortiva-pos provision --server URL < terminal.json
//   kortiva-pos provision --show
//
// The record (with its API token) is read from `in` only, never from the arguments, where other
// users and the shell history could see it. It is checked with the same strict reader the terminal
// uses, then stored under "cached_terminal" in the encrypted store; the server address (https, or
// plain http on this machine) goes to the settings file. `--show` prints the stored record without
// its token. `args` are the words after "provision". Gives the process exit code: 0 done, 1 failed,
// 2 wrong usage.
int runProvisionCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err,
                        SecureStore& store);

}  // namespace kv
