#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "core/collections/list_machine.h"
#include "core/i18n/app_translations.h"
#include "features/device/hardware/hardware_service.h"
#include "features/settings/presentation/bloc/receipt_settings_cubit.h"
#include "features/settings/presentation/bloc/settings_notice.h"
#include "features/settings/presentation/bloc/tab_cubit.h"

namespace kv {

// What a tab shows of its stored profiles: read, being read, or why they could not be. The state
// of a tab of profiles starts with it.
template <class Profile>
struct StoredProfiles {
    LoadStatus status = LoadStatus::loading;
    QString loadError;
    std::vector<Profile> profiles;

    // Profiles can be added, changed and deleted only once the stored list was read.
    bool canEdit() const { return status == LoadStatus::ready; }

    bool operator==(const StoredProfiles& o) const {
        return status == o.status && loadError == o.loadError && profiles == o.profiles;
    }
};

// The hardware service's functions that read, write and delete one kind of profile.
template <class Profile>
struct ProfileStore {
    std::vector<Profile> (HardwareService::*read)();
    void (HardwareService::*write)(const Profile&);
    void (HardwareService::*remove)(const QString&);
};

// The notices of a tab's profile changes, as translation keys.
struct ProfileNotices {
    const char* saved;     // "%1": the profile's label
    const char* notSaved;  // "%1": the store's error
    const char* deleted;
    const char* notDeleted;  // "%1": the store's error
};

// The machine of a tab of stored profiles (printers, scales), whose state starts with its
// StoredProfiles. The profiles go through the list machine: read from the encrypted store, written
// and deleted in place. Each change posts its notice (the failures followed by the store's error);
// a saved profile reads the list again, a deleted one leaves it. Changes wait for a list that was
// read.
template <class State, class Profile>
class ProfileTabCubit : public TabCubit<State> {
public:
    ProfileTabCubit(std::shared_ptr<HardwareService> hardware, ProfileStore<Profile> store,
                    ProfileNotices texts, std::shared_ptr<SettingsNotices> notices)
        : TabCubit<State>(State{}),
          hardware_(std::move(hardware)),
          notices_(std::move(notices)),
          store_(store),
          texts_(std::move(texts)) {
        // The store is read and written in place: each call ends before the machine goes on.
        list_ = std::make_shared<Machine>(ListFunctions<Profile, QString>{
            .load = [hw = hardware_, read = store.read]() -> QCoro::Task<std::vector<Profile>> {
                co_return (*hw.*read)();
            },
            .remove = [hw = hardware_, remove = store.remove](QString id) -> QCoro::Task<WriteResult> {
                (*hw.*remove)(id);
                co_return WriteResult::done;
            },
            .key = [](const Profile& p) { return p.id; },
        });
        listed_ = list_->listen([this](const typename Machine::State& listed) {
            const bool failed = listed.status == ListStatus::failed;
            this->update([&](State& s) {
                s.status = listed.status == ListStatus::loaded ? LoadStatus::ready
                           : failed                            ? LoadStatus::failed
                                                               : LoadStatus::loading;
                s.loadError = listed.problem ? listed.problem->message : QString();
                s.profiles = failed ? std::vector<Profile>{} : *listed.records;
            });
        });
        outcomes_ = list_->outcomes().listen([this](const ListOutcome& o) {
            const bool removed = o.action == ListAction::remove;
            if (o.kind == ListOutcome::Kind::failed) {
                notices_->post(SettingsNotice::error(
                    kv::tr(removed ? texts_.notDeleted : texts_.notSaved).arg(o.message)));
            } else {
                notices_->post(SettingsNotice::saved(removed ? kv::tr(texts_.deleted)
                                                             : kv::tr(texts_.saved).arg(savedLabel_)));
            }
        });
    }

    void close() override {
        list_->close();
        TabCubit<State>::close();
    }

    // Reads the stored profiles; an unreadable store marks the tab failed with its error.
    void load() { list_->add(ReloadList{}); }
    // Stores a profile (new or changed) and reads the list again.
    void save(const Profile& profile) {
        if (!this->state().canEdit()) return;
        savedLabel_ = profile.label;
        list_->add(WriteRecord{
            .write = [hw = hardware_, write = store_.write, profile]() -> QCoro::Task<WriteResult> {
                (*hw.*write)(profile);
                co_return WriteResult::done;
            }});
    }
    // Deletes the profiles with this id (the caller has asked the user).
    void remove(const QString& id) {
        if (this->state().canEdit()) list_->add(DeleteRecord<QString>{id});
    }

protected:
    // Starts a new search of the tab's devices; the searches before it stop at their next list.
    int newScan() { return ++scan_; }
    // Whether the search of `scan` is still the one the tab shows.
    bool isCurrentScan(int scan) const { return !this->isClosed() && scan == scan_; }

    std::shared_ptr<HardwareService> hardware_;
    std::shared_ptr<SettingsNotices> notices_;

private:
    using Machine = ListMachine<Profile, QString>;

    ProfileStore<Profile> store_;
    ProfileNotices texts_;
    std::shared_ptr<Machine> list_;
    Subscription listed_, outcomes_;
    QString savedLabel_;
    int scan_ = 0;
};

}  // namespace kv
