#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/util/freed_memory.h"

namespace kv {

// A list that never changes once made, shared by every copy: a state machine's state, the states a
// screen keeps and the table showing them hold the same records, so publishing a list of 100,000
// documents copies a pointer, not the documents. It reads as a const std::vector (and converts to
// one), and compares as one: equal when it is the same list, else element by element. A long list is
// freed aside when its last holder lets it go (never on the window's thread).
template <class T>
class SharedList {
public:
    using Items = std::shared_ptr<const std::vector<T>>;
    using const_iterator = typename std::vector<T>::const_iterator;
    using value_type = T;

    SharedList() : items_(none()) {}
    SharedList(std::vector<T> items)  // NOLINT: a list reads as one wherever a vector is given
        : items_(sharedFreedAside(std::move(items))) {}
    SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}
    explicit SharedList(Items items) : items_(items ? std::move(items) : none()) {}

    const std::vector<T>& vector() const { return *items_; }
    operator const std::vector<T>&() const { return *items_; }  // NOLINT
    const Items& shared() const { return items_; }

    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    const T& operator[](std::size_t i) const { return (*items_)[i]; }
    const T& at(std::size_t i) const { return items_->at(i); }
    const T& front() const { return items_->front(); }
    const T& back() const { return items_->back(); }
    const_iterator begin() const { return items_->begin(); }
    const_iterator end() const { return items_->end(); }

    bool operator==(const SharedList& other) const {
        return items_ == other.items_ || *items_ == *other.items_;
    }
    bool operator==(const std::vector<T>& other) const { return *items_ == other; }

private:
    static const Items& none() {
        static const Items empty = std::make_shared<const std::vector<T>>();
        return empty;
    }

    Items items_;
};

}  // namespace kv
