#pragma once

namespace kv {

// Gives the system back the memory freed so far that the allocator keeps for later (each thread's
// pool included). Worth calling after a large transient piece of work (building a whole
// catalogue's search texts, freeing the texts it replaced), whose freed memory would otherwise stay
// counted against the process. Takes a few milliseconds; any thread.
void returnFreedMemory();

}  // namespace kv
