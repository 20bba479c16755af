#pragma once

#include <QString>

#include <map>
#include <optional>

#include "platform/secure_store.h"

namespace kv {

// Linux backend of the encrypted store: one file sealed with XChaCha20-Poly1305 (libsodium) in the
// application-support folder, its 32-byte key in a separate file with mode 0600 in the config
// folder. The whole map is re-sealed on every write and written to a temporary file that replaces
// the old one, so a crash leaves either the old or the new content.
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

    const QString& dataFile() const { return dataFile_; }
    const QString& keyFile() const { return keyFile_; }

private:
    std::map<QString, QString>& entries();
    void persist(const std::map<QString, QString>& next);
    QByteArray loadOrCreateKey(bool mayCreate);

    QString dataFile_;
    QString keyFile_;
    std::optional<std::map<QString, QString>> entries_;
};

}  // namespace kv
