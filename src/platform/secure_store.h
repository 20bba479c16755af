#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <stdexcept>

namespace kv {

// The store could not be read or written (unreadable, tampered with, its key is gone, the disk is
// full). Callers decide what that means for them; the store never replaces a file it cannot read.
class SecureStoreError : public std::runtime_error {
public:
    enum class Problem {
        unavailable,  // the files could not be read (rights, input/output error)
        writeFailed,  // a change could not be written in full; the file holds what it held
        keyMissing,   // the store file exists but its key file is gone
        keyDamaged,   // the key file is not a key
        damaged,      // the store file is not a sealed store, or fails its integrity check
    };

    explicit SecureStoreError(const std::string& message, Problem problem = Problem::unavailable,
                              bool outOfSpace = false)
        : std::runtime_error(message), problem_(problem), outOfSpace_(outOfSpace) {}

    Problem problem() const { return problem_; }
    // A change not written for want of room (writeFailed): the disk is full.
    bool isOutOfSpace() const { return outOfSpace_; }
    // The store's files are damaged or lost: nothing the terminal does will read it again.
    bool isDamage() const {
        return problem_ == Problem::keyMissing || problem_ == Problem::keyDamaged ||
               problem_ == Problem::damaged;
    }

private:
    Problem problem_;
    bool outOfSpace_;
};

// The encrypted key-value store private to the user: text values by key.
// Every operation completes before it returns, so operations never overlap.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    virtual std::optional<QString> read(const QString& key) = 0;
    virtual void write(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual bool containsKey(const QString& key) = 0;

    // The values of several keys in one read; a key without a value is left out of the map. A
    // record kept under several keys is read this way, so it is read as one consistent whole.
    virtual std::map<QString, QString> readMany(const QStringList& keys);
    // Writes several values as one change. The base form writes them one by one, in key order;
    // a backend that can should write them all or none.
    virtual void writeMany(const std::map<QString, QString>& values);

    // Throws the SecureStoreError that any read would throw now; does nothing when the store can
    // be read (an absent store can: it is empty).
    virtual void check();
    // When the store is damaged (SecureStoreError::isDamage), moves its files out of the way,
    // never deleting them, so that the next write makes a new, empty store; gives where they are
    // kept. A store that can be read is left as it is and nothing is given. The base form, for a
    // backend without files, only checks: a damaged one throws its error.
    virtual QStringList setAsideDamaged();
};

}  // namespace kv
