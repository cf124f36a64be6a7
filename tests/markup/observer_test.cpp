/*
 * Checks a list of listeners that are stored under integer keys and called in key order. Listeners
 * may add, remove, mute or send again while they are being called, and the tests pin down when
 * such changes take effect: a removed listener falls silent at once, while additions wait until
 * the outermost delivery has ended. Each listener writes to one shared record, which is then
 * compared whole.
 */
#include "markup/observer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An owner exposes its list; only it may mute deliveries.
struct Owner {
    ObServer<Owner, void(int)> changed;
    // A count rather than a flag, so mutes may nest; each needs its own unmute before deliveries
    // resume.
    void mute() { ++changed.mute_; }
    void unmute() { --changed.mute_; }
};

struct ObServerTest : ::testing::Test {
    Owner owner;
    std::vector<std::string> calls;
    auto record(std::string name) {
        // The name is copied into the function, which outlives this call inside the list.
        return [this, name](int v) { calls.push_back(name + std::to_string(v)); };
    }
};

TEST_F(ObServerTest, DeliversInKeyOrderAndReplacesByKey) {
    owner.changed.add(3, record("c"));
    owner.changed.add(1, record("a"));
    owner.changed.add(2, record("b"));
    // Outside a delivery, adding under a key in use replaces the function at once.
    owner.changed.add(2, record("B"));
    owner.changed.pushevent(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "B7", "c7"}));
}

TEST_F(ObServerTest, MutedListCallsNobody) {
    owner.changed.add(1, record("a"));
    owner.mute();
    // An event sent while muted is dropped, not kept for later: only the 2 arrives.
    owner.changed.pushevent(1);
    owner.unmute();
    owner.changed.pushevent(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
}

TEST_F(ObServerTest, AdditionsDuringADeliveryWaitForTheNextOne) {
    owner.changed.add(1, [this](int v) {
        calls.push_back("a" + std::to_string(v));
        owner.changed.add(2, record("late"));
        // In contrast to an add outside a delivery, this one does not replace the function that is
        // running.
        owner.changed.add(1, record("replacement"));
    });
    owner.changed.pushevent(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    calls.clear();
    owner.changed.pushevent(2);
    // Key 1 was still present, so it keeps its function; key 2 is new.
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "late2"}));
}

TEST_F(ObServerTest, ListenerMayRemoveItselfAndTheDeliveryGoesOn) {
    owner.changed.add(1, [this](int v) {
        calls.push_back("a" + std::to_string(v));
        // The function being run holds the captures it is using, so it must not be destroyed
        // before it returns.
        owner.changed.remove(1);
    });
    owner.changed.add(2, record("b"));
    owner.changed.pushevent(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    calls.clear();
    owner.changed.pushevent(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b2"}));
}

TEST_F(ObServerTest, ListenerRemovedDuringADeliveryIsNotCalledLaterInIt) {
    // Key 1 destroys the subscriber behind key 2; calling key 2 would touch a dead object.
    owner.changed.add(1, [this](int) {
        calls.push_back("a");
        owner.changed.remove(2);
    });
    owner.changed.add(2, record("b"));
    owner.changed.add(3, record("c"));
    owner.changed.pushevent(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c0"}));
    // Only the listener with key 2 is gone; 1 and 3 stay subscribed.
    EXPECT_EQ(owner.changed.size(), 2u);
}

TEST_F(ObServerTest, RemoveAndAddWithinADeliveryApplyInTheirOrder) {
    // Key 2 unsubscribes and subscribes again (a widget rebinding its callback); key 3
    // subscribes and unsubscribes again. Neither changes the current delivery.
    owner.changed.add(1, [this](int v) {
        calls.push_back("a" + std::to_string(v));
        // Only the first event changes the list, so the second one shows the outcome.
        if (v != 1) return;
        // The removal has to be applied before the addition: with key 2 still present, the new
        // function would be ignored. Swapping the order for key 3 leaves it unsubscribed.
        owner.changed.remove(2);
        owner.changed.add(2, record("B"));
        owner.changed.add(3, record("c"));
        owner.changed.remove(3);
    });
    owner.changed.add(2, record("b"));
    owner.changed.pushevent(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    calls.clear();
    owner.changed.pushevent(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "B2"}));
    EXPECT_EQ(owner.changed.size(), 2u);
}

TEST_F(ObServerTest, NestedDeliveriesApplyPendingChangesOnlyAtTheOuterEnd) {
    owner.changed.add(1, [this](int v) {
        calls.push_back("a" + std::to_string(v));
        if (v == 1) {
            owner.changed.remove(3);
            // The inner delivery ends while the outer one is still walking the list, so removing
            // key 3 for good at that point would change the list under the outer loop. Key 3 is
            // skipped in both.
            owner.changed.pushevent(2);
        }
    });
    owner.changed.add(3, record("c"));
    owner.changed.pushevent(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(owner.changed.size(), 1u);
}

TEST_F(ObServerTest, PendingChangesApplyEvenWhenMuted) {
    owner.changed.add(1, [this](int) {
        // Muting in mid-delivery must not lose the addition made after it; otherwise the list
        // would still hold one listener.
        owner.mute();
        owner.changed.add(2, record("b"));
    });
    owner.changed.pushevent(0);
    owner.unmute();
    owner.changed.pushevent(5);
    EXPECT_EQ(owner.changed.size(), 2u);
}

}  // namespace
