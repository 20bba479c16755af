#pragma once

#include <QString>

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/secure_store.h"

namespace kv {

// Linux backend of the encrypted store: one file sealed with XChaCha20-Poly1305 (libsodium) in the
// application-support folder, its 32-byte key in a separate file in the config folder, both mode
// 0600.
//
// Several processes may use the store at once (the terminal, and `kortiva-pos provision` run while
// it runs): every read first looks whether the file changed on disk since it was last read, and
// reads it again when it did; every change is made under an exclusive lock ("<store>.lock" beside
// the file), on the content as it is on disk at that moment. The whole map is then re-sealed and
// written to a new file that replaces the old one only once it is complete and flushed, so a crash
// or a full disk leaves the old content whole (the change then fails with writeFailed).
class SodiumFileStore final : public SecureStore {
public:
    SodiumFileStore(QString dataFile, QString keyFile);

    // The store at its standard place: "secure_store.kvs" in the application-support folder, its
    // key "secure_store.key" in the config folder.
    static std::shared_ptr<SodiumFileStore> openDefault();

    std::optional<QString> read(const QString& key) override;
    void write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    bool containsKey(const QString& key) override;
    // One decryption at most, and one sealed file written for all the values.
    std::map<QString, QString> readMany(const QStringList& keys) override;
    void writeMany(const std::map<QString, QString>& values) override;

    void check() override;
    // The store file and the key file, each renamed "<name>.damaged-<time stamp>".
    QStringList setAsideDamaged() override;

    const QString& dataFile() const { return dataFile_; }
    const QString& keyFile() const { return keyFile_; }

private:
    // What identifies one version of the store file on disk.
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Stamp& o) const;
    };
    class Lock;

    // The map as it is on disk now: the one in memory when the file has not changed since.
    std::map<QString, QString>& entries();
    void load();
    // Applies a change to the map as it is on disk, under the lock, and writes it.
    void change(const std::function<bool(std::map<QString, QString>&)>& apply);
    void persist(const std::map<QString, QString>& next);
    QByteArray loadOrCreateKey(bool mayCreate);
    Stamp stampOnDisk() const;

    QString dataFile_;
    QString keyFile_;
    std::optional<std::map<QString, QString>> entries_;
    Stamp stamp_;
};

}  // namespace kv
