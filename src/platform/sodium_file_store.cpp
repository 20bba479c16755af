/*
 * Keeps a map of texts in one sealed file and a copy in memory, which entries() hands out while
 * the file's stamp is unchanged and load() rebuilds otherwise. Reads take no lock: they rely on
 * the file being replaced whole by rename. Changes go through change(), which locks, edits a copy
 * of the current map, seals and writes it with persist(), and only then updates memory. stamp_
 * must be current when persist() runs, since it decides whether a new key may be made.
 */
#include "platform/sodium_file_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/app_paths.h"
#include "platform/private_file.h"

Q_LOGGING_CATEGORY(lcSecureStore, "kortiva.securestore")

namespace kv {
namespace {

constexpr char kMagic[] = "KVSTORE1";
constexpr std::size_t kMagicLen = sizeof(kMagic) - 1;
constexpr std::size_t kKeyLen = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceLen = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagLen = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// Runs sodium_init once per process; it gives 1 when the library was already set up, so only a
// negative result is a failure.
void ensureSodium() {
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw SecureStoreError("libsodium could not be initialised");
}

QByteArray encodedPath(const QString& path) {
    return QFile::encodeName(path);
}

std::string text(const QString& s) {
    return s.toStdString();
}

std::string errnoText(int error) {
    return std::strerror(error);
}

// Reads a whole file from an open descriptor.
bool readAll(int fd, QByteArray& out) {
    out.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buffer, n);
    }
}

}  // namespace

// An exclusive lock on "<store>.lock", held while a change is read, made and written.
class SodiumFileStore::Lock {
public:
    // The lock needs a file of its own: the store file is replaced by rename, so a lock on it
    // would stay with the old file. Taking a second Lock in this process while one is held would
    // wait for ever, because flock treats each open separately.
    explicit Lock(const QString& dataFile) {
        const QString path = dataFile + QStringLiteral(".lock");
        try {
            PrivateFile::ensureFolder(QFileInfo(path).absolutePath());
        } catch (const FileWriteError& e) {
            throw SecureStoreError(e.what(), SecureStoreError::Problem::writeFailed, e.isOutOfSpace());
        }
        fd_ = ::open(encodedPath(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            throw SecureStoreError(
                "cannot open the store's lock file " + text(path) + ": " + errnoText(errno),
                SecureStoreError::Problem::writeFailed);
        }
        ::fchmod(fd_, 0600);
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd_);
            throw SecureStoreError("cannot lock the store " + text(path) + ": " + errnoText(error),
                                   SecureStoreError::Problem::writeFailed);
        }
    }
    ~Lock() { ::close(fd_); }  // closing the file releases the lock
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    int fd_ = -1;
};

// Two absent files match whatever their other fields hold. For present ones the inode and the
// times catch a replacement of equal size.
bool SodiumFileStore::Stamp::operator==(const Stamp& o) const {
    if (exists != o.exists) return false;
    if (!exists) return true;
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
}

namespace {

// A template because Stamp is private to the store: this free function cannot name it, but the
// members that call it can pass it.
template <class Stamp>
Stamp stampOf(const struct stat& st) {
    Stamp stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

}  // namespace

SodiumFileStore::SodiumFileStore(QString dataFile, QString keyFile)
    : dataFile_(std::move(dataFile)), keyFile_(std::move(keyFile)) {}

std::shared_ptr<SodiumFileStore> SodiumFileStore::openDefault() {
    return std::make_shared<SodiumFileStore>(QDir(AppPaths::appSupportDir()).filePath("secure_store.kvs"),
                                             QDir(AppPaths::configDir()).filePath("secure_store.key"));
}

SodiumFileStore::Stamp SodiumFileStore::stampOnDisk() const {
    struct stat st {};
    if (::stat(encodedPath(dataFile_).constData(), &st) != 0) return {};
    return stampOf<Stamp>(st);
}

// Makes a key only when the file is absent and mayCreate is set. load() and check() pass false, so
// a lost key is reported as keyMissing and not covered by a new one that could not open the
// existing store.
QByteArray SodiumFileStore::loadOrCreateKey(bool mayCreate) {
    ensureSodium();
    const QByteArray path = encodedPath(keyFile_);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            throw SecureStoreError("cannot read the store key file " + text(keyFile_) + ": " +
                                   errnoText(errno));
        }
        if (!mayCreate) {
            throw SecureStoreError("the store key file is missing: " + text(keyFile_),
                                   SecureStoreError::Problem::keyMissing);
        }
        QByteArray key(kKeyLen, Qt::Uninitialized);
        crypto_aead_xchacha20poly1305_ietf_keygen(reinterpret_cast<unsigned char*>(key.data()));
        try {
            PrivateFile::write(keyFile_, key);
        } catch (const FileWriteError& e) {
            throw SecureStoreError(std::string("cannot write the store key file: ") + e.what(),
                                   SecureStoreError::Problem::writeFailed, e.isOutOfSpace());
        }
        return key;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) {
        qCWarning(lcSecureStore) << "store key file was readable by others; restricting it to its owner";
        ::fchmod(fd, 0600);
    }
    QByteArray key;
    const bool read = readAll(fd, key);
    const int error = errno;
    ::close(fd);
    if (!read) {
        throw SecureStoreError("cannot read the store key file " + text(keyFile_) + ": " + errnoText(error));
    }
    // The exact length matters: encrypt and decrypt take a bare pointer and read kKeyLen bytes
    // from it.
    if (key.size() != static_cast<qsizetype>(kKeyLen)) {
        throw SecureStoreError("the store key file is damaged: " + text(keyFile_),
                               SecureStoreError::Problem::keyDamaged);
    }
    return key;
}

// Values reached through this reference last only until the next load or change, so callers copy
// out what they return.
std::map<QString, QString>& SodiumFileStore::entries() {
    // Another process (a provision while the terminal runs) may have written the file since.
    if (!entries_ || !(stampOnDisk() == stamp_)) load();
    return *entries_;
}

void SodiumFileStore::load() {
    // Dropped first, so a load that throws leaves no old map to be served later.
    entries_.reset();
    const int fd = ::open(encodedPath(dataFile_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            throw SecureStoreError("cannot read the store file " + text(dataFile_) + ": " + errnoText(errno));
        }
        // An absent store is a valid empty one; the exists = false kept here later lets persist()
        // make a key.
        stamp_ = {};
        entries_.emplace();
        return;
    }
    struct stat st {};
    QByteArray blob;
    // The stamp comes from the open descriptor, so it belongs to the bytes read even if another
    // process renames a new file into place; a stat by path could describe the newer file and hide
    // its content.
    const bool read = ::fstat(fd, &st) == 0 && readAll(fd, blob);
    const int error = errno;
    ::close(fd);
    if (!read) {
        throw SecureStoreError("cannot read the store file " + text(dataFile_) + ": " + errnoText(error));
    }
    const Stamp stamp = stampOf<Stamp>(st);

    const QByteArray key = loadOrCreateKey(false);
    // The shortest accepted file is 8 + 24 + 16 = 48 bytes. This check must come before the
    // subtractions below, which are unsigned and would wrap on a shorter file.
    if (blob.size() < static_cast<qsizetype>(kMagicLen + kNonceLen + kTagLen) ||
        !blob.startsWith(QByteArray(kMagic, kMagicLen))) {
        throw SecureStoreError("the store file is not a sealed store: " + text(dataFile_),
                               SecureStoreError::Problem::damaged);
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(blob.constData() + kMagicLen);
    const auto* cipher = nonce + kNonceLen;
    const auto cipherLen = static_cast<unsigned long long>(blob.size() - kMagicLen - kNonceLen);
    QByteArray plain(static_cast<qsizetype>(cipherLen - kTagLen), Qt::Uninitialized);
    unsigned long long plainLen = 0;
    // The magic is passed as additional data, so it is authenticated with the ciphertext though
    // stored in clear. A wrong key and altered bytes fail alike here.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &plainLen, nullptr, cipher, cipherLen,
            reinterpret_cast<const unsigned char*>(kMagic), kMagicLen, nonce,
            reinterpret_cast<const unsigned char*>(key.constData())) != 0) {
        throw SecureStoreError(
            "the store file failed its integrity check (tampered with, or sealed with "
            "another key): " +
                text(dataFile_),
            SecureStoreError::Problem::damaged);
    }
    const auto json = nlohmann::json::parse(plain.constData(), plain.constData() + plainLen, nullptr, false);
    sodium_memzero(plain.data(), plain.size());
    if (!json.is_object()) {
        throw SecureStoreError("the store file holds no map: " + text(dataFile_),
                               SecureStoreError::Problem::damaged);
    }
    std::map<QString, QString> map;
    for (const auto& [k, v] : json.items()) {
        if (!v.is_string()) {
            throw SecureStoreError("the store file holds a value that is not text",
                                   SecureStoreError::Problem::damaged);
        }
        map.emplace(QString::fromStdString(k), QString::fromStdString(v.get<std::string>()));
    }
    entries_ = std::move(map);
    stamp_ = stamp;
}

// Works on a copy, so when the edit or the write throws, entries_ still holds the old content. The
// callback gives false when it altered nothing, and then no store file is written. It must not
// itself call a method that takes the lock.
void SodiumFileStore::change(const std::function<bool(std::map<QString, QString>&)>& apply) {
    const Lock lock(dataFile_);
    // Under the lock, the file is as the last writer left it.
    auto next = entries();
    if (!apply(next)) return;
    persist(next);
    entries_ = std::move(next);
    // Taken while the lock is still held, so the next read recognises this write and does not
    // decrypt the file again.
    stamp_ = stampOnDisk();
}

void SodiumFileStore::persist(const std::map<QString, QString>& next) {
    // A key is made only with the store: a store file whose key went is damaged, not new.
    const QByteArray key = loadOrCreateKey(!stamp_.exists);
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [k, v] : next) json[k.toStdString()] = v.toStdString();
    std::string plain = json.dump();

    // The layout is magic, nonce, then ciphertext with its tag: an empty map, "{}", gives 8 + 24 +
    // 2 + 16 = 50 bytes.
    QByteArray blob(static_cast<qsizetype>(kMagicLen + kNonceLen + plain.size() + kTagLen),
                    Qt::Uninitialized);
    std::memcpy(blob.data(), kMagic, kMagicLen);
    auto* nonce = reinterpret_cast<unsigned char*>(blob.data() + kMagicLen);
    // A new random nonce for each write: the key stays the same, and one nonce used twice under it
    // would break the encryption.
    randombytes_buf(nonce, kNonceLen);
    unsigned long long cipherLen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonceLen, &cipherLen, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
        reinterpret_cast<const unsigned char*>(kMagic), kMagicLen, nullptr, nonce,
        reinterpret_cast<const unsigned char*>(key.constData()));
    sodium_memzero(plain.data(), plain.size());

    try {
        PrivateFile::write(dataFile_, blob);
    } catch (const FileWriteError& e) {
        throw SecureStoreError(std::string("cannot write the store file: ") + e.what(),
                               SecureStoreError::Problem::writeFailed, e.isOutOfSpace());
    }
}

std::optional<QString> SodiumFileStore::read(const QString& key) {
    const auto& map = entries();
    if (auto it = map.find(key); it != map.end()) return it->second;
    return std::nullopt;
}

void SodiumFileStore::write(const QString& key, const QString& value) {
    change([&](auto& map) {
        map[key] = value;
        return true;
    });
}

void SodiumFileStore::remove(const QString& key) {
    change([&](auto& map) { return map.erase(key) > 0; });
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
    change([&](auto& map) {
        for (const auto& [key, value] : values) map[key] = value;
        return true;
    });
}

// load() skips the key when the store file is absent, so a damaged key beside no store is looked
// for here; otherwise it would surface only at the first write.
void SodiumFileStore::check() {
    entries();
    // A store not written yet reads as empty; its key, when there is one, must still be a key.
    if (!stamp_.exists && QFileInfo::exists(keyFile_)) loadOrCreateKey(false);
}

QStringList SodiumFileStore::setAsideDamaged() {
    // Held across the check and the renames, so no other process changing the store can write a
    // new one in between.
    const Lock lock(dataFile_);
    try {
        entries_.reset();
        check();
        return {};
    } catch (const SecureStoreError& e) {
        // A file that merely could not be read, for want of rights for example, stays where it is.
        if (!e.isDamage()) throw;
        qCWarning(lcSecureStore).noquote() << "setting the damaged store aside:" << e.what();
    }
    entries_.reset();
    QStringList kept;
    // The store goes first: if the key's rename then fails, what is left is a key without a store,
    // which a later call can still check and set aside.
    for (const QString& file : {dataFile_, keyFile_}) {
        if (!QFileInfo::exists(file)) continue;
        const QString target = PrivateFile::setAside(file, QStringLiteral("damaged"));
        if (target.isEmpty()) {
            throw SecureStoreError("cannot set the damaged file " + text(file) + " aside",
                                   SecureStoreError::Problem::writeFailed);
        }
        kept << target;
    }
    return kept;
}

}  // namespace kv
