#include "platform/sodium_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/app_paths.h"

Q_LOGGING_CATEGORY(lcSecureStore, "kortiva.securestore")

namespace kv {
namespace {

constexpr char kMagic[] = "KVSTORE1";
constexpr std::size_t kMagicLen = sizeof(kMagic) - 1;
constexpr std::size_t kKeyLen = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceLen = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagLen = crypto_aead_xchacha20poly1305_ietf_ABYTES;

void ensureSodium() {
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw SecureStoreError("libsodium could not be initialised");
}

void writeKeyFile(const QString& path, const QByteArray& key) {
    const QString dir = QFileInfo(path).absolutePath();
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    const QByteArray tmp = QFile::encodeName(path + ".tmp");
    const int fd = ::open(tmp.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) throw SecureStoreError("cannot create the store key file " + path.toStdString());
    const bool written = ::write(fd, key.constData(), key.size()) == key.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(tmp.constData());
        throw SecureStoreError("cannot write the store key file " + path.toStdString());
    }
}

}  // namespace

SodiumFileStore::SodiumFileStore(QString dataFile, QString keyFile)
    : dataFile_(std::move(dataFile)), keyFile_(std::move(keyFile)) {}

std::shared_ptr<SodiumFileStore> SodiumFileStore::openDefault() {
    return std::make_shared<SodiumFileStore>(QDir(AppPaths::appSupportDir()).filePath("secure_store.kvs"),
                                             QDir(AppPaths::configDir()).filePath("secure_store.key"));
}

QByteArray SodiumFileStore::loadOrCreateKey(bool mayCreate) {
    ensureSodium();
    QFile file(keyFile_);
    if (!file.exists()) {
        if (!mayCreate) {
            throw SecureStoreError("the store key file is missing: " + keyFile_.toStdString());
        }
        QByteArray key(kKeyLen, Qt::Uninitialized);
        crypto_aead_xchacha20poly1305_ietf_keygen(reinterpret_cast<unsigned char*>(key.data()));
        writeKeyFile(keyFile_, key);
        return key;
    }
    struct stat st {};
    const QByteArray native = QFile::encodeName(keyFile_);
    if (::stat(native.constData(), &st) == 0 && (st.st_mode & 077) != 0) {
        qCWarning(lcSecureStore) << "store key file was readable by others; restricting it to its owner";
        ::chmod(native.constData(), 0600);
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw SecureStoreError("cannot read the store key file: " + keyFile_.toStdString());
    }
    const QByteArray key = file.readAll();
    if (key.size() != static_cast<qsizetype>(kKeyLen)) {
        throw SecureStoreError("the store key file is damaged: " + keyFile_.toStdString());
    }
    return key;
}

std::map<QString, QString>& SodiumFileStore::entries() {
    if (entries_) return *entries_;
    QFile file(dataFile_);
    if (!file.exists()) {
        loadOrCreateKey(true);
        entries_.emplace();
        return *entries_;
    }
    const QByteArray key = loadOrCreateKey(false);
    if (!file.open(QIODevice::ReadOnly)) {
        throw SecureStoreError("cannot read the store file: " + dataFile_.toStdString());
    }
    const QByteArray blob = file.readAll();
    if (blob.size() < static_cast<qsizetype>(kMagicLen + kNonceLen + kTagLen) ||
        !blob.startsWith(QByteArray(kMagic, kMagicLen))) {
        throw SecureStoreError("the store file is not a sealed store: " + dataFile_.toStdString());
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(blob.constData() + kMagicLen);
    const auto* cipher = nonce + kNonceLen;
    const auto cipherLen = static_cast<unsigned long long>(blob.size() - kMagicLen - kNonceLen);
    QByteArray plain(static_cast<qsizetype>(cipherLen - kTagLen), Qt::Uninitialized);
    unsigned long long plainLen = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &plainLen, nullptr, cipher, cipherLen,
            reinterpret_cast<const unsigned char*>(kMagic), kMagicLen, nonce,
            reinterpret_cast<const unsigned char*>(key.constData())) != 0) {
        throw SecureStoreError(
            "the store file failed its integrity check (tampered with, or sealed with "
            "another key): " +
            dataFile_.toStdString());
    }
    const auto json = nlohmann::json::parse(plain.constData(), plain.constData() + plainLen, nullptr, false);
    sodium_memzero(plain.data(), plain.size());
    if (!json.is_object()) throw SecureStoreError("the store file holds no map: " + dataFile_.toStdString());
    std::map<QString, QString> map;
    for (const auto& [k, v] : json.items()) {
        if (!v.is_string()) throw SecureStoreError("the store file holds a value that is not text");
        map.emplace(QString::fromStdString(k), QString::fromStdString(v.get<std::string>()));
    }
    entries_ = std::move(map);
    return *entries_;
}

void SodiumFileStore::persist(const std::map<QString, QString>& next) {
    const QByteArray key = loadOrCreateKey(true);
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [k, v] : next) json[k.toStdString()] = v.toStdString();
    std::string plain = json.dump();

    QByteArray blob(static_cast<qsizetype>(kMagicLen + kNonceLen + plain.size() + kTagLen),
                    Qt::Uninitialized);
    std::memcpy(blob.data(), kMagic, kMagicLen);
    auto* nonce = reinterpret_cast<unsigned char*>(blob.data() + kMagicLen);
    randombytes_buf(nonce, kNonceLen);
    unsigned long long cipherLen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonceLen, &cipherLen, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
        reinterpret_cast<const unsigned char*>(kMagic), kMagicLen, nullptr, nonce,
        reinterpret_cast<const unsigned char*>(key.constData()));
    sodium_memzero(plain.data(), plain.size());

    QDir().mkpath(QFileInfo(dataFile_).absolutePath());
    QSaveFile out(dataFile_);
    if (!out.open(QIODevice::WriteOnly) || out.write(blob) != blob.size()) {
        throw SecureStoreError("cannot write the store file: " + dataFile_.toStdString());
    }
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!out.commit()) throw SecureStoreError("cannot replace the store file: " + dataFile_.toStdString());
}

std::optional<QString> SodiumFileStore::read(const QString& key) {
    const auto& map = entries();
    if (auto it = map.find(key); it != map.end()) return it->second;
    return std::nullopt;
}

void SodiumFileStore::write(const QString& key, const QString& value) {
    auto next = entries();
    next[key] = value;
    persist(next);
    entries_ = std::move(next);
}

void SodiumFileStore::remove(const QString& key) {
    auto next = entries();
    if (next.erase(key) == 0) return;
    persist(next);
    entries_ = std::move(next);
}

bool SodiumFileStore::containsKey(const QString& key) {
    return entries().contains(key);
}

std::map<QString, QString> SodiumFileStore::readMany(const QStringList& keys) {
    const auto& map = entries();
    std::map<QString, QString> out;
    for (const auto& key : keys) {
        if (auto it = map.find(key); it != map.end()) out.emplace(key, it->second);
    }
    return out;
}

void SodiumFileStore::writeMany(const std::map<QString, QString>& values) {
    auto next = entries();
    for (const auto& [key, value] : values) next[key] = value;
    persist(next);
    entries_ = std::move(next);
}

}  // namespace kv
