#pragma once

#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/collections/list_machine.h"
#include "features/device/hardware/hardware_service.h"
#include "features/settings/presentation/bloc/receipt_settings_cubit.h"
#include "features/settings/presentation/bloc/settings_notice.h"

namespace kv {

// Profiles have no equality of their own: they are equal when they store the same.
template <class Profile>
bool sameProfiles(const std::vector<Profile>& a, const std::vector<Profile>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Profile& x, const Profile& y) { return x.toJson() == y.toJson(); });
}

// What a tab shows of its stored profiles: read, being read, or why they could not be.
template <class Profile>
struct StoredProfiles {
    LoadStatus status = LoadStatus::loading;
    QString loadError;
    std::vector<Profile> profiles;

    // Copies them into a tab's state, which names its fields the same.
    template <class TabState>
    void into(TabState& s) const {
        s.status = status;
        s.loadError = loadError;
        s.profiles = profiles;
    }
};

// The notices of a tab's profile changes.
struct ProfileNotices {
    QString saved;  // "%1": the profile's label
    QString notSaved;
    QString deleted;
    QString notDeleted;
};

// A tab's stored profiles (printers, scales) on the list machine: read from the encrypted store,
// written and deleted in place. Each change posts its notice (the failures followed by the store's
// error); a saved profile reads the list again, a deleted one leaves it.
template <class Profile>
class ProfileList {
public:
    struct Store {
        std::function<std::vector<Profile>()> read;
        std::function<void(const Profile&)> write;
        std::function<void(const QString&)> remove;

        // The hardware service's functions for these profiles.
        static Store of(const std::shared_ptr<HardwareService>& hw,
                        std::vector<Profile> (HardwareService::*read)(),
                        void (HardwareService::*write)(const Profile&),
                        void (HardwareService::*remove)(const QString&)) {
            return {[hw, read] { return (*hw.*read)(); }, [hw, write](const Profile& p) { (*hw.*write)(p); },
                    [hw, remove](const QString& id) { (*hw.*remove)(id); }};
        }
    };
    using Listener = std::function<void(const StoredProfiles<Profile>&)>;

    ProfileList(Store store, ProfileNotices texts, std::shared_ptr<SettingsNotices> notices,
                Listener listener)
        : store_(std::move(store)), texts_(std::move(texts)), notices_(std::move(notices)) {
        // The store is read and written in place: each call ends before the machine goes on.
        list_ = std::make_shared<Machine>(ListFunctions<Profile, QString>{
            .load = [read = store_.read]() -> QCoro::Task<std::vector<Profile>> { co_return read(); },
            .remove = [remove = store_.remove](QString id) -> QCoro::Task<WriteResult> {
                remove(id);
                co_return WriteResult::done;
            },
            .key = [](const Profile& p) { return p.id; },
        });
        listed_ = list_->listen([listener = std::move(listener)](const typename Machine::State& listed) {
            const bool failed = listed.status == ListStatus::failed;
            listener(StoredProfiles<Profile>{
                .status = listed.status == ListStatus::loaded ? LoadStatus::ready
                          : failed                            ? LoadStatus::failed
                                                              : LoadStatus::loading,
                .loadError = listed.problem ? listed.problem->message : QString(),
                .profiles = failed ? std::vector<Profile>{} : *listed.records,
            });
        });
        outcomes_ = list_->outcomes().listen([this](const ListOutcome& o) {
            const bool removed = o.action == ListAction::remove;
            if (o.kind == ListOutcome::Kind::failed) {
                notices_->post(
                    SettingsNotice::error((removed ? texts_.notDeleted : texts_.notSaved) + o.message));
            } else {
                notices_->post(
                    SettingsNotice::saved(removed ? texts_.deleted : texts_.saved.arg(savedLabel_)));
            }
        });
    }

    void load() { list_->add(ReloadList{}); }
    void save(const Profile& profile) {
        savedLabel_ = profile.label;
        list_->add(WriteRecord{.write = [write = store_.write, profile]() -> QCoro::Task<WriteResult> {
            write(profile);
            co_return WriteResult::done;
        }});
    }
    void remove(const QString& id) { list_->add(DeleteRecord<QString>{id}); }
    void close() { list_->close(); }

private:
    using Machine = ListMachine<Profile, QString>;

    Store store_;
    ProfileNotices texts_;
    std::shared_ptr<SettingsNotices> notices_;
    std::shared_ptr<Machine> list_;
    Subscription listed_, outcomes_;
    QString savedLabel_;
};

}  // namespace kv
