#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace kv {

// Gives the system back the memory freed so far that the allocator keeps for later (each thread's
// pool included). Worth calling after a large transient piece of work (building a whole
// catalogue's search texts, freeing the texts it replaced), whose freed memory would otherwise stay
// counted against the process. Takes a few milliseconds; any thread.
void returnFreedMemory();

// Keeps the allocator giving each large block (a page of a long list as it came, its text, a
// parser's buffers) a mapping of its own, handed back to the system whole once freed. Left to
// itself, the allocator raises that bar after the first such block is freed, and takes the next ones
// from its heaps among the records that stay, where their room stays counted against the process
// once they are freed. Once for the process (later calls do nothing); any thread.
void keepLargeBlocksApart();

// Runs `release` (the last hold on something large: a list of 100,000 documents, their search
// texts) on a thread of its own, one after another in the order given, so that freeing it never
// holds the caller's thread (the window's) for longer than a frame. Runs it at once when there is
// no application (at its end).
void freeAside(std::function<void()> release);

// A list this long or longer is freed aside when its last holder lets it go.
inline constexpr std::size_t kFreedAsideFrom = 2048;

// A list this long or longer gives the memory it held back to the system once freed aside (a whole
// list of documents leaving a screen; not the first pages of one still coming, whose freeing would
// then lock the allocator while the list is read).
inline constexpr std::size_t kReturnedFrom = 16384;

// The list shared as a const list that is freed aside (above) when it is long.
template <class T>
std::shared_ptr<const std::vector<T>> sharedFreedAside(std::vector<T> items) {
    if (items.size() < kFreedAsideFrom) return std::make_shared<const std::vector<T>>(std::move(items));
    return std::shared_ptr<const std::vector<T>>(new std::vector<T>(std::move(items)),
                                                 [](const std::vector<T>* list) {
                                                     freeAside([list] {
                                                         const bool whole = list->size() >= kReturnedFrom;
                                                         delete list;
                                                         if (whole) returnFreedMemory();
                                                     });
                                                 });
}

}  // namespace kv
