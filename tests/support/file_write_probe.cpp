// kv_file_write_probe: does one file-writing operation of the terminal, in a process of its own, so
// that a test can run it under limits it cannot put on itself (a small RLIMIT_FSIZE with SIGXFSZ
// ignored makes writes fail with EFBIG, as on a full disk), or beside a terminal that runs.
//
//   KORTIVA_HOME=<folder> kv_file_write_probe <command> <arguments...>
//
//   store-write KEY VALUE             the encrypted store at its standard place
//   store-write-many PREFIX COUNT     COUNT writes "<PREFIX><n>" = "<n>", one after another
//   cache-write NAME JSON             a JSON list file
//   queue-enqueue ENTITY OPERATION    loads the offline queue, then queues one write
//   backup-save LOCALE CURRENCY ACCENT  the user's settings (over an in-memory store) and their backup
//   set-base-url URL                  the settings file's server address
//   database-lock PATH                takes the lock of the database at PATH, as the terminal does
//                                     at start; prints "locked", or the refusal (exit code 3)
//
// Exit code: 0 done, 3 the operation reported its failure (the message on standard error), 2 wrong
// usage.
#include <QCoreApplication>
#include <QTextStream>

#include <map>

#include "core/cache/local_json_cache.h"
#include "core/database/database_lock.h"
#include "core/json/json.h"
#include "core/network/api_config.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "core/settings/app_settings_cubit.h"
#include "core/time/clock.h"
#include "platform/app_paths.h"
#include "platform/sodium_file_store.h"

namespace {

class MapStore final : public kv::SecureStore {
public:
    std::optional<QString> read(const QString& key) override {
        const auto it = entries_.find(key);
        return it == entries_.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    void write(const QString& key, const QString& value) override { entries_[key] = value; }
    void remove(const QString& key) override { entries_.erase(key); }
    bool containsKey(const QString& key) override { return entries_.contains(key); }

private:
    std::map<QString, QString> entries_;
};

int run(const QStringList& a) {
    const QString command = a.value(0);
    if (command == QLatin1String("store-write") && a.size() == 3) {
        kv::SodiumFileStore::openDefault()->write(a[1], a[2]);
    } else if (command == QLatin1String("store-write-many") && a.size() == 3) {
        auto store = kv::SodiumFileStore::openDefault();
        const int count = a[2].toInt();
        for (int i = 0; i < count; ++i) store->write(a[1] + QString::number(i), QString::number(i));
    } else if (command == QLatin1String("cache-write") && a.size() == 3) {
        kv::LocalJsonCache::write(a[1], kv::parseJsonOrDiscarded(a[2].toStdString()));
    } else if (command == QLatin1String("queue-enqueue") && a.size() == 3) {
        kv::OfflineQueueService queue(std::make_shared<kv::HttpClient>(kv::HttpClientOptions{}),
                                      kv::systemClock());
        queue.load();
        queue.enqueue(a[1], a[2], {.remoteId = 7, .payload = kv::Json{{"name", std::string(200, 'x')}}});
    } else if (command == QLatin1String("backup-save") && a.size() == 4) {
        kv::AppSettingsCubit settings(std::make_shared<MapStore>());
        settings.saveAll(a[1], a[2], a[3].toInt());
    } else if (command == QLatin1String("set-base-url") && a.size() == 2) {
        kv::ApiConfig::setBaseUrl(a[1]);
    } else if (command == QLatin1String("database-lock") && a.size() == 2) {
        QString refusal;
        const auto lock = kv::db::DatabaseLock::acquire(a[1], &refusal);
        if (!lock) {
            QTextStream(stderr) << refusal << "\n";
            return 3;
        }
        QTextStream(stdout) << "locked\n";
    } else {
        QTextStream(stderr) << "kv_file_write_probe: wrong usage\n";
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kortiva"));
    QCoreApplication::setApplicationName(QStringLiteral("kortiva-pos-tests"));
    try {
        return run(app.arguments().mid(1));
    } catch (const std::exception& e) {
        QTextStream(stderr) << "failed: " << e.what() << "\n";
        return 3;
    }
}
