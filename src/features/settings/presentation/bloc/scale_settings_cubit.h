#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "features/device/hardware/hardware_service.h"
#include "features/settings/presentation/bloc/profile_list.h"

namespace kv {

struct ScaleTabState : StoredProfiles<ScaleProfile> {
    bool scanStarted = false;
    bool scanning = false;
    std::vector<ScaleProfile> found;  // the latest list of the last scan, in the order found
    std::set<QString> identifying;    // found scales being asked for their name (by id)

    std::set<QString> pushing;                       // profile ids with a PLU push under way
    std::set<QString> reading;                       // profile ids with a PLU read-back under way
    std::map<QString, ScaleSyncResult> pushResults;  // the last push result per profile id

    // A push or a read-back of this scale runs: its buttons wait.
    bool isBusy(const QString& id) const { return pushing.contains(id) || reading.contains(id); }
    // A found scale counts as added when a profile has its address and its port (a profile without
    // a port is not the found scale on 8000).
    bool isAdded(const ScaleProfile& found) const;
    // The profiles that take PLU records: configured network scales, in list order.
    std::vector<ScaleProfile> pluProfiles() const;

    bool operator==(const ScaleTabState& other) const;
};

// The PLU records read back from one scale, for the viewer.
struct PluTable {
    ScaleProfile profile;
    std::vector<ScalePluEntry> entries;
};

// Whether a push result is shown as a warning (amber): some records failed, or the scale confirmed
// none of the records it was sent. Only a push with confirmed records and no failure is a success.
bool pluResultIsWarning(const ScaleSyncResult& result);
// The push result as its row shows it: "⚠ 3 ok / 1 failed", "⚠ 4 unconfirmed" or "✓ 3 pushed"
// (records the scale did not confirm are counted apart).
QString pluResultChipText(const ScaleSyncResult& result);
// The notice after a push: "⚠ 3 synced, 1 failed — check scale connection", "⚠ 4 PLUs sent to
// "Label", none confirmed — check the scale", or "✓ Synced 3 PLUs to "Deli" in 812ms".
QString pluResultNoticeText(const ScaleSyncResult& result, const QString& label);
// "Scale "Deli": 1.250 kg", in the unit the scale wrote (none when it wrote none).
QString weightNoticeText(const QString& label, const ScaleWeight& weight);

// The scale tab: the scale profiles, a test weight reading, the search for scales on the network
// (a found scale is asked for its name only when the user asks), and the PLU push and read-back of
// each configured network scale, one at a time per scale. A saved profile posts "Scale "<label>"
// saved", a deleted one "Scale profile deleted" (or the store's error).
class ScaleSettingsCubit : public ProfileTabCubit<ScaleTabState, ScaleProfile> {
public:
    // The weighed products of the local catalogue, as the push sends them.
    using WeighedProducts = std::function<std::vector<Product>()>;

    ScaleSettingsCubit(std::shared_ptr<HardwareService> hardware, WeighedProducts weighedProducts,
                       std::shared_ptr<SettingsNotices> notices);

    void testRead(const ScaleProfile& profile);
    void scan();
    // Asks one found scale for its banner, which names it and tells its protocol.
    void identify(const ScaleProfile& found);
    void push(const ScaleProfile& profile);
    void readBack(const ScaleProfile& profile);

    // Read-backs that gave records; the viewer opens on each.
    [[nodiscard]] Subscription onPluTable(Broadcast<PluTable>::Listener listener) {
        return pluTables_.listen(std::move(listener));
    }

    void close() override;

private:
    QCoro::Task<> runTestRead(ScaleProfile profile);
    QCoro::Task<> runScan(int scan);
    QCoro::Task<> runIdentify(ScaleProfile found);
    QCoro::Task<> runPush(ScaleProfile profile);
    QCoro::Task<> runReadBack(ScaleProfile profile);

    WeighedProducts weighedProducts_;
    Broadcast<PluTable> pluTables_;
};

}  // namespace kv
