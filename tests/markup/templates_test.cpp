/*
 * Tests two templates: the pointer that counts references on engine objects, and the base class
 * for single shared instances. The pointer tests follow the count through copies, assignments and
 * scope ends. The instance tests use eng::resetServices() to destroy what shared() created, and
 * read the order of hooks and destructors from one common list.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/ref.h"
#include "markup/intrusive_ptr.h"
#include "markup/singlton.h"

namespace {

// createAndInit passes its arguments on to init, so an argument of false makes the initialisation
// fail.
struct Counted : eng::Ref {
    bool init(bool ok) { return ok; }
    bool init() { return true; }
};

TEST(IntrusivePtrTest, HoldsOneReferenceAndSelfAssignmentKeepsIt) {
    IntrusivePtr<Counted> a = createAndInit<Counted>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->referenceCount(), 1);
    {
        IntrusivePtr<Counted> b = a;
        EXPECT_EQ(a->referenceCount(), 2);
        b = a;  // the same object: nothing changes
        EXPECT_EQ(a->referenceCount(), 2);
        // A pointer to the base type takes a reference of its own; at the end of the scope it and
        // `b` give theirs back, 3 - 2 = 1.
        IntrusivePtr<eng::Ref> base = a;
        EXPECT_EQ(a->referenceCount(), 3);
    }
    EXPECT_EQ(a->referenceCount(), 1);
    IntrusivePtr<Counted> other = createAndInit<Counted>();
    Counted* raw = other.ptr();
    raw->retain();  // watch the object survive while held elsewhere
    // Drops one reference on the old object, 2 to 1, and adds one to the object of `a`, 1 to 2.
    other = a;
    EXPECT_EQ(raw->referenceCount(), 1);
    EXPECT_EQ(a->referenceCount(), 2);
    // Gives back the last reference, so `raw` must not be used after this.
    raw->release();
}

TEST(IntrusivePtrTest, FailedInitialisationGivesNull) {
    EXPECT_FALSE(createAndInit<Counted>(false));
    EXPECT_TRUE(createAndInit<Counted>(true));
}

// Hooks and destructors report here, since a destructor has no other way to hand a result to the
// test.
std::vector<std::string> events;

struct First : Singlton<First> {
    int hookRuns = 0;
    void onCreate() override {
        ++hookRuns;
        // The hook may reach its own instance without recursing.
        events.push_back("first hook sees " + std::to_string(shared().hookRuns));
    }
    ~First() override { events.push_back("~First"); }
};

struct Second : Singlton<Second> {
    ~Second() override { events.push_back("~Second"); }
};

TEST(SingltonTest, HookRunsOnceAndInstancesGoNewestFirst) {
    events.clear();
    eng::resetServices();
    First& f = First::shared();
    EXPECT_EQ(&First::shared(), &f);
    EXPECT_EQ(f.hookRuns, 1);
    Second::shared();
    eng::resetServices();
    EXPECT_EQ(events, (std::vector<std::string>{"first hook sees 1", "~Second", "~First"}));
    // existing() looks without creating, otherwise it could not return null here.
    EXPECT_EQ(First::existing(), nullptr);
    EXPECT_EQ(First::shared().hookRuns, 1);
    // Destroys the instance made by the line above while `events` is still alive.
    eng::resetServices();
}

struct Slow : Singlton<Slow> {
    int hookRuns = 0;
    void onCreate() override { ++hookRuns; }
};

TEST(SingltonTest, ThreadsRacingToCreateShareOneInstanceHookedOnce) {
    eng::resetServices();
    // Sized before the threads start and with one slot for each, so the writes need no lock.
    std::vector<Slow*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &Slow::shared(); });
    for (auto& t : threads) t.join();
    for (Slow* s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(seen[0]->hookRuns, 1);
    eng::resetServices();
}

}  // namespace
