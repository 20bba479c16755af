#pragma once

namespace kv {

// Keeps the terminal's secrets (the server's token, the users' PINs, the encrypted store's key) out
// of core dumps and out of other processes of the same user: the process is made non-dumpable (no
// core file; no ptrace by the same user; its /proc files closed to them) and its core file size set
// to nothing, both for good (children inherit the limit). Called first thing in main, before any
// secret is read. Gives whether both took effect.
bool keepSecretsOutOfCoreDumps();

}  // namespace kv
