/*
 * Pins down when lazily provided values are made and disposed by the scope attached to a widget.
 * The tests register makers on an owner widget's scope and look the types up from that widget or
 * its child. An event log or an attempt counter, captured by reference, then shows which callbacks
 * ran and in what order.
 */
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ui/provider_scope.h"

using namespace kv;

namespace {

struct Machine {
    std::string name;
    bool closed = false;
};
// Derives from Machine yet counts as a separate entry: looking up Machine must not run this type's
// maker.
struct OtherMachine : Machine {};
struct Unused : Machine {};

TEST(ProviderScope, LazyValuesAreMadeAtTheirFirstLookupAndDisposedWithTheirWidget) {
    // Declared before the owner, because the disposers still write to it while the owner is being
    // destroyed.
    std::vector<std::string> events;
    std::shared_ptr<Machine> kept;
    {
        QWidget owner;
        auto* child = new QWidget(&owner);
        auto& scope = ui::ProviderScope::of(&owner);
        scope.provideLazy<Machine>(
            [&] {
                events.push_back("make machine");
                return std::make_shared<Machine>(Machine{"m"});
            },
            [&](Machine& m) {
                m.closed = true;
                events.push_back("dispose machine");
            });
        scope.provideLazy<OtherMachine>(
            [&] {
                events.push_back("make other");
                return std::make_shared<OtherMachine>();
            },
            [&](OtherMachine&) { events.push_back("dispose other"); });
        scope.provideLazy<Unused>([&] { return std::make_shared<Unused>(); },
                                  [&](Unused&) { events.push_back("dispose unused"); });
        EXPECT_TRUE(events.empty()) << "nothing is made before it is asked for";
        EXPECT_FALSE(scope.isMade<Machine>());

        // The lookup starts at the child, which has no provider of its own here, so it must reach
        // the parent's scope.
        kept = ui::lookup<Machine>(child);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(ui::lookup<Machine>(child), kept) << "made once";
        ui::lookup<OtherMachine>(child);
        EXPECT_EQ(events, (std::vector<std::string>{"make machine", "make other"}));
    }
    // Made ones go in the reverse order of making; the one never asked for is not disposed.
    EXPECT_EQ(events,
              (std::vector<std::string>{"make machine", "make other", "dispose other", "dispose machine"}));
    // Readable because this shared pointer keeps the object alive after its disposer has run.
    EXPECT_TRUE(kept->closed);
}

TEST(ProviderScope, AMakerThatFailsIsTriedAgainAtTheNextLookup) {
    QWidget owner;
    auto& scope = ui::ProviderScope::of(&owner);
    int attempts = 0;
    scope.provideLazy<Machine>([&] {
        // The count rises before the throw, so attempt 1 fails and attempt 2 returns a value,
        // giving the 2 expected below.
        if (++attempts == 1) throw std::runtime_error("not registered yet");
        return std::make_shared<Machine>();
    });
    EXPECT_THROW(ui::lookup<Machine>(&owner), std::runtime_error);
    EXPECT_NE(ui::lookup<Machine>(&owner), nullptr);
    EXPECT_EQ(attempts, 2);
}

}  // namespace
