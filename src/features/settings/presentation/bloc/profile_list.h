#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "core/collections/document_machine.h"
#include "core/collections/document_outcome.h"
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

// Reads the stored profiles again.
struct LoadProfiles {
    static constexpr EventPolicy policy = EventPolicy::Restartable;
};
// Stores a profile (new or changed).
template <class Profile>
struct SaveProfile {
    Profile profile;
};
// Deletes the profiles of an id.
struct DeleteProfile {
    QString id;
};

// The list of one kind of stored profile: read from the encrypted store, written and deleted in
// place (each call ends before the machine goes on). A saved profile reads the list again, a deleted
// one leaves it; neither shows loading meanwhile.
template <class Profile>
class ProfileMachine
    : public DocumentMachine<ProfileMachine<Profile>, Profile,
                             std::variant<LoadProfiles, SaveProfile<Profile>, DeleteProfile>> {
    using Base = DocumentMachine<ProfileMachine<Profile>, Profile,
                                 std::variant<LoadProfiles, SaveProfile<Profile>, DeleteProfile>>;
    using Write = DocumentWrite<Profile>;

public:
    using Reload = LoadProfiles;
    using Emit = typename Base::Emit;
    using Records = typename Base::Records;

    ProfileMachine(std::shared_ptr<HardwareService> hardware, ProfileStore<Profile> store)
        : Base([hw = hardware, read = store.read](std::function<void(Records)>)
                   -> QCoro::Task<std::vector<Profile>> { co_return (*hw.*read)(); },
               DocumentReport::listThenOutcome),
          hardware_(std::move(hardware)),
          store_(store) {}

    using Base::on;
    QCoro::Task<> on(const LoadProfiles&, Emit emit) { return this->load(std::move(emit)); }

    Write writeOf(const SaveProfile<Profile>& event) const {
        return {.action = DocumentAction::update,
                .call = Write::givingNothing(
                    [hw = hardware_, write = store_.write, profile = event.profile]() -> QCoro::Task<> {
                        (*hw.*write)(profile);
                        co_return;
                    }),
                .whenDone = Write::Then::reload,
                .showLoading = false};
    }
    Write writeOf(const DeleteProfile& event) const {
        return {.action = DocumentAction::remove,
                .call = Write::givingNothing(
                    [hw = hardware_, remove = store_.remove, id = event.id]() -> QCoro::Task<> {
                        (*hw.*remove)(id);
                        co_return;
                    }),
                .whenDone = Write::Then::change,
                .change = [id = event.id](std::vector<Profile>& profiles) { removeRecord(profiles, id); },
                .showLoading = false};
    }

private:
    std::shared_ptr<HardwareService> hardware_;
    ProfileStore<Profile> store_;
};

// The machine of a tab of stored profiles (printers, scales), whose state starts with its
// StoredProfiles, kept by a ProfileMachine. Each change posts its notice (the failures followed by
// the store's error); a saved profile reads the list again, a deleted one leaves it. Changes wait
// for a list that was read.
template <class State, class Profile>
class ProfileTabCubit : public TabCubit<State> {
public:
    ProfileTabCubit(std::shared_ptr<HardwareService> hardware, ProfileStore<Profile> store,
                    ProfileNotices texts, std::shared_ptr<SettingsNotices> notices)
        : TabCubit<State>(State{}),
          hardware_(std::move(hardware)),
          notices_(std::move(notices)),
          texts_(std::move(texts)),
          list_(std::make_shared<Machine>(hardware_, store)) {
        listed_ = list_->listen([this](const typename Machine::State& listed) {
            if (isWriteOutcome(listed)) {
                tell(listed);
                return;
            }
            const bool failed = listed.kind == DocumentKind::failed;
            const bool loaded = listed.kind == DocumentKind::loaded;
            this->update([&](State& s) {
                s.status = loaded ? LoadStatus::ready : failed ? LoadStatus::failed : LoadStatus::loading;
                s.loadError = failed ? listed.message : QString();
                // While the list is read again, the profiles read before stay.
                if (loaded) s.profiles = listed.records;
                if (failed) s.profiles.clear();
            });
        });
    }

    void close() override {
        list_->close();
        TabCubit<State>::close();
    }

    // Reads the stored profiles; an unreadable store marks the tab failed with its error.
    void load() { list_->add(LoadProfiles{}); }
    // Stores a profile (new or changed) and reads the list again.
    void save(const Profile& profile) {
        if (!this->state().canEdit()) return;
        savedLabel_ = profile.label;
        list_->add(SaveProfile<Profile>{profile});
    }
    // Deletes the profiles with this id (the caller has asked the user).
    void remove(const QString& id) {
        if (this->state().canEdit()) list_->add(DeleteProfile{id});
    }

protected:
    // Starts a new search of the tab's devices; the searches before it stop at their next list.
    int newScan() { return ++scan_; }
    // Whether the search of `scan` is still the one the tab shows.
    bool isCurrentScan(int scan) const { return !this->isClosed() && scan == scan_; }

    std::shared_ptr<HardwareService> hardware_;
    std::shared_ptr<SettingsNotices> notices_;

private:
    using Machine = ProfileMachine<Profile>;

    // The notice of a change's outcome.
    void tell(const typename Machine::State& outcome) {
        const bool removed = outcome.action == DocumentAction::remove;
        if (outcome.kind == DocumentKind::failed) {
            notices_->post(SettingsNotice::error(
                kv::tr(removed ? texts_.notDeleted : texts_.notSaved).arg(outcome.message)));
        } else {
            notices_->post(SettingsNotice::saved(removed ? kv::tr(texts_.deleted)
                                                         : kv::tr(texts_.saved).arg(savedLabel_)));
        }
    }

    ProfileNotices texts_;
    std::shared_ptr<Machine> list_;
    Subscription listed_;
    QString savedLabel_;
    int scan_ = 0;
};

}  // namespace kv
