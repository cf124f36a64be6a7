/*
 * Checks how action texts such as MoveBy[1,10,0] become runnable actions. Most tests pass a text
 * to load_action, run the result on a node in a running scene, advance time with steps() and read
 * the node's properties. Others look at durations, at the lists of frame names, or at the counts
 * of cached prototypes and animations. The caches, macros, random seed and file root are shared by
 * the process, so the fixture resets process state after each test, and the cache counts hold only
 * when a test starts with empty caches.
 */
#include "markup/action_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>

#include "engine/action_ease.h"
#include "engine/action_transform.h"
#include "engine/animate.h"
#include "engine/file_service.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/service.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "markup/action_text.h"
#include "markup/image_manager.h"
#include "markup/macros.h"
#include "markup/random.h"
#include "markup/text.h"
#include "tests/engine/engine_fixture.h"

namespace {

using eng::Vec2;
using xmlLoader::load_action;
using xmlLoader::load_action_from_file;

// Gives each test a running scene with one node in it. The steps(count, seconds) calls advance
// time by that many frames of that length.
class ActionLoaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runScene();
        node_ = eng::Node::create();
        scene_->addChild(node_.get());
    }
    void TearDown() override {
        // Process-wide state is reset while the node and scene are still held; only then are they
        // released and the engine taken down.
        eng::resetProcessState();
        node_.reset();
        scene_.reset();
        EngineTest::TearDown();
    }

    // Loads the text and runs it on the node; false when it gives no action.
    bool run(std::string_view text) {
        auto action = load_action(text);
        if (!action) return false;
        node_->runAction(action);
        return true;
    }
    // Returns -1 both for a text that gives no action and for an action without a duration, such
    // as RepeatForever. A test that must tell these apart checks load_action separately.
    float durationOf(std::string_view text) {
        auto action = load_action(text);
        auto* timed = dynamic_cast<eng::FiniteTimeAction*>(action.get());
        return timed ? timed->getDuration() : -1;
    }

    // One property of a fresh node after running the text for `seconds`, as "x y" or "v".
    std::string shownAfter(std::string_view text, float seconds, std::string_view property) {
        // A new node for each call means that no earlier action has moved, scaled or tinted it.
        // The text must give an action, so callers check that first.
        auto node = eng::Node::create();
        scene_->addChild(node.get());
        node->runAction(load_action(text));
        steps(1, seconds);
        // An unknown property name leaves the question mark, so a typing error in a table fails
        // the comparison instead of passing.
        char shown[64] = "?";
        auto pair = [&](float x, float y) { std::snprintf(shown, sizeof shown, "%g %g", x, y); };
        if (property == "pos") pair(node->getPositionX(), node->getPositionY());
        if (property == "scale") pair(node->getScaleX(), node->getScaleY());
        if (property == "skew") pair(node->getSkewX(), node->getSkewY());
        if (property == "rotation") std::snprintf(shown, sizeof shown, "%g", node->getRotation());
        if (property == "opacity") std::snprintf(shown, sizeof shown, "%d", int(node->getOpacity()));
        if (property == "visible") std::snprintf(shown, sizeof shown, "%d", int(node->isVisible()));
        if (property == "color") {
            const eng::Color3B& c = node->getColor();
            std::snprintf(shown, sizeof shown, "%d %d %d", c.r, c.g, c.b);
        }
        // Takes the node out of the scene, so nodes from earlier rows are not advanced along with
        // later ones.
        node->removeFromParent();
        return shown;
    }

    eng::RefPtr<eng::Scene> scene_;
    eng::RefPtr<eng::Node> node_;
};

// Each name is checked for its duration and, where a row names a property, for its effect on a
// node.
TEST_F(ActionLoaderTest, EveryNameGivesItsAction) {
    struct Case {
        const char* text;
        float duration;  // -1: not a timed action
        // What a fresh node at the origin shows of `property` after `at` seconds (the end,
        // when not given): arguments read from the wrong position show here.
        const char* property = nullptr;
        const char* shows = nullptr;
        float at = 10;
    };
    // The default time of 10 seconds is past the end of each timed row, so those rows show final
    // values. At a quarter of JumpBy[1,10,20,30,2], x is 10 * 0.25 = 2.5, and y is 20 * 0.25 = 5
    // plus the full hop of 30, giving 35. TintBy starts from white, so 255 - 10 = 245.
    const Case cases[] = {
        {"Sequence[DelayTime[1],DelayTime[2]]", 3},
        {"Spawn[DelayTime[1],DelayTime[2]]", 2},
        {"DelayTime[1.5]", 1.5f},
        {"ScaleTo[1,2,3]", 1, "scale", "2 3"},
        {"ScaleBy[1,2,3]", 1, "scale", "2 3"},
        {"SkewTo[1,10,20]", 1, "skew", "10 20"},
        {"SkewBy[1,10,20]", 1, "skew", "10 20"},
        {"MoveTo[1,10,20]", 1, "pos", "10 20"},
        {"MoveBy[1,10,20]", 1, "pos", "10 20"},
        {"RotateTo[1,90]", 1, "rotation", "90"},
        {"RotateBy[1,90]", 1, "rotation", "90"},
        {"JumpTo[1,10,20,30,2]", 1, "pos", "10 20"},
        {"JumpBy[1,10,20,30,2]", 1, "pos", "10 20"},
        // A quarter through two hops of height 30: the top of the first.
        {"JumpBy[1,10,20,30,2]", 1, "pos", "2.5 35", 0.25f},
        {"Blink[1,3]", 1, "visible", "1"},
        {"FadeTo[1,128]", 1, "opacity", "128"},
        {"FadeIn[1]", 1},
        {"FadeOut[1]", 1, "opacity", "0"},
        {"TintTo[1,255,0,0]", 1, "color", "255 0 0"},
        {"TintBy[1,-10,-20,-30]", 1, "color", "245 235 225"},
        {"Text[2,100,a,b]", 2},
        {"RepeatForever[DelayTime[1]]", -1},
        {"Repeat[DelayTime[1],3]", 3},
        {"Repeat[MoveBy[1,1,0],3]", 3, "pos", "3 0"},
        {"EaseIn[DelayTime[1],2]", 1},
        {"EaseOut[DelayTime[1],2]", 1},
        {"EaseInOut[DelayTime[1],2]", 1},
        {"EaseIn[MoveBy[1,10,0],2]", 1, "pos", "2.5 0", 0.5f},  // 10 * 0.5^2
        {"BounceIn[DelayTime[1]]", 1},
        {"BounceOut[DelayTime[1]]", 1},
        {"BounceInOut[DelayTime[1]]", 1},
        {"BackIn[DelayTime[1]]", 1},
        {"BackOut[DelayTime[1]]", 1},
        {"BackInOut[DelayTime[1]]", 1},
        {"SineIn[DelayTime[1]]", 1},
        {"SineOut[DelayTime[1]]", 1},
        {"SineInOut[DelayTime[1]]", 1},
        {"Bezier[DelayTime[1],0,0.2,0.8,1]", 1},
        {"RemoveSelf[]", 0},
        {"Show[]", 0},
        {"Hide[]", 0, "visible", "0"},
    };
    for (const auto& c : cases) {
        auto action = load_action(c.text);
        // Must come before the duration check, where -1 would also match a text that failed to
        // load.
        ASSERT_TRUE(action) << c.text;
        EXPECT_FLOAT_EQ(durationOf(c.text), c.duration) << c.text;
        if (c.property) {
            EXPECT_EQ(shownAfter(c.text, c.at, c.property), c.shows) << c.text;
        }
    }
}

// A wrapper needs at least one usable member, so an invalid or untimed inner action makes the
// whole text give nothing. Loading reports this as a null action.
TEST_F(ActionLoaderTest, TextsThatGiveNoAction) {
    const char* cases[] = {
        "",
        "RemoveSelf",                          // the brackets are required
        "Foo[1]",                              // unknown name
        "moveby[1,2,3]",                       // names are case-sensitive
        "Sequence[]",                          // no member
        "Sequence[Foo[1],Bar[]]",              // no valid member
        "Spawn[RepeatForever[DelayTime[1]]]",  // a member that never ends is not timed
        "Repeat[Foo[1],3]",
        "RepeatForever[Show[]]",  // repeating an instant would never advance
        "EaseIn[Show[],2]",
        "Bezier[,0,0,1,1]",
    };
    for (const char* text : cases) EXPECT_FALSE(load_action(text)) << text;
}

// The action takes effect during a step, not inside runAction. The fixture's own reference keeps
// the node alive after the scene has let go of it, so its parent can still be read.
TEST_F(ActionLoaderTest, RemoveSelfRemovesTheNodeAtTheNextStep) {
    ASSERT_TRUE(run("RemoveSelf[]"));
    EXPECT_EQ(node_->getParent(), scene_.get());
    steps(1, 0.016f);
    EXPECT_EQ(node_->getParent(), nullptr);
}

// One bad member does not spoil the rest. Without Foo the sequence lasts 1 + 1 = 2 seconds; the
// endless repeat is dropped and leaves 1; RemoveSelf without brackets is dropped and the spawn
// lasts as long as its longest member, 3.
TEST_F(ActionLoaderTest, MembersThatGiveNoTimedActionAreLeftOutOfASequence) {
    EXPECT_FLOAT_EQ(durationOf("Sequence[DelayTime[1],Foo[2],FadeIn[1]]"), 2);
    EXPECT_FLOAT_EQ(durationOf("Sequence[RepeatForever[DelayTime[5]],DelayTime[1]]"), 1);
    EXPECT_FLOAT_EQ(durationOf("Spawn[DelayTime[1],RemoveSelf,DelayTime[3]]"), 3);

    node_->setOpacity(0);
    ASSERT_TRUE(run("Sequence[DelayTime[1],Foo[2],FadeIn[1]]"));
    steps(3, 0.5f);  // the fade runs from 1 s to 2 s
    // At 1.5 s the fade is half done: 255 * 0.5 = 127.5, cut to 127.
    EXPECT_EQ(node_->getOpacity(), 127);
    steps(1, 0.5f);
    EXPECT_EQ(node_->getOpacity(), 255);
}

// The text reduces to MoveBy[10,100,20]: a move of 10 seconds, which the single 10-second step
// completes.
TEST_F(ActionLoaderTest, WhitespaceIsRemovedEvenInsideNumbersAndNames) {
    ASSERT_TRUE(run(" Move\nBy [ 1 0 ,\t1 0 0 ,\r\n 2 0 ] "));
    steps(1, 10);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 20));
}

TEST_F(ActionLoaderTest, OnlyTopLevelCommasSplitArguments) {
    // Splitting at the inner commas would tear MoveBy and Sequence apart. Only the commas outside
    // nested brackets count here, so Spawn has three members.
    ASSERT_TRUE(run("Spawn[MoveBy[1,10,0],Sequence[DelayTime[0.5],MoveBy[0.5,0,4]],Show[]]"));
    EXPECT_FLOAT_EQ(durationOf("Spawn[MoveBy[1,10,0],Sequence[DelayTime[0.5],MoveBy[0.5,0,4]],Show[]]"), 1);
    // A node is visible by default, so it is hidden first to make the effect of Show observable.
    node_->setVisible(false);
    steps(1, 1);
    // The two relative moves run at the same time on one node and add up: 10 in x from the first,
    // 4 in y from the second.
    EXPECT_EQ(node_->getPosition(), Vec2(10, 4));
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(ActionLoaderTest, RepeatAndRepeatForever) {
    ASSERT_TRUE(run("Repeat[MoveBy[1,10,0],3]"));
    // Eight half-second steps make 4 seconds, one more than the three runs need, so the action has
    // ended and removed itself.
    steps(8, 0.5f);
    EXPECT_EQ(node_->getPosition(), Vec2(30, 0));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);

    node_->setPosition(0, 0);
    ASSERT_TRUE(run("RepeatForever[MoveBy[1,0,10]]"));
    // Ten seconds hold ten complete runs of 10 each, hence y = 100, and the action is still
    // running.
    steps(20, 0.5f);
    EXPECT_EQ(node_->getPosition(), Vec2(0, 100));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);

    // A negative count repeats nothing instead of wrapping to billions of runs.
    EXPECT_FLOAT_EQ(durationOf("Repeat[DelayTime[1],-2]"), 0);
}

// Repeating something without length uses up no time, so elapsed time alone would not bound the
// loop. Each of these texts must be finished after one step, however large its count or deep its
// nesting.
TEST_F(ActionLoaderTest, RepeatsOfZeroLengthActionsFinishWithinOneFrame) {
    // Texts found by fuzzing: each once kept a frame busy for seconds or for good.
    const char* texts[] = {
        "Repeat[DelayTime[0],2147483647]",
        "Repeat[Repeat[DelayTime[0],1000],2147483647]",
        "Repeat[Repeat[Repeat[DelayTime[0],100000],100000],2147483647]",
        "Sequence[Repeat[Show[],2147483647],Repeat[Hide[],2147483647]]",
        "Repeat[MoveBy[0,1,0],2147483647]",
    };
    for (const char* text : texts) {
        ASSERT_TRUE(run(text)) << text;
        steps(1, 0.25f);
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0u) << text;
    }
    // Zero-length runs within the budget all count.
    node_->setPosition(0, 0);
    // Small counts must not be cut short by that bound: seven instant moves of 1 add up to x = 7.
    ASSERT_TRUE(run("Repeat[MoveBy[0,1,0],7]"));
    steps(1, 0.25f);
    EXPECT_EQ(node_->getPosition(), Vec2(7, 0));
}

// A missing argument is not an error and does not mean "leave unchanged". MoveTo[1,7] moves y from
// 5 to 0, and ScaleTo[1] shrinks the node to nothing.
TEST_F(ActionLoaderTest, MissingNumbersReadAsZero) {
    EXPECT_FLOAT_EQ(durationOf("DelayTime[]"), 0);
    node_->setPosition(5, 5);
    ASSERT_TRUE(run("MoveTo[1,7]"));
    steps(1, 1);
    EXPECT_EQ(node_->getPosition(), Vec2(7, 0));
    ASSERT_TRUE(run("ScaleTo[1]"));
    steps(1, 1);
    EXPECT_FLOAT_EQ(node_->getScaleX(), 0);
    EXPECT_FLOAT_EQ(node_->getScaleY(), 0);
}

// Values outside 0 to 255 are clamped, not wrapped: 300 and 999 become 255, and -5 becomes 0.
TEST_F(ActionLoaderTest, ColourAndOpacityArgumentsStayInTheByteRange) {
    ASSERT_TRUE(run("Spawn[FadeTo[1,300],TintTo[1,-5,128,999]]"));
    steps(1, 1);
    EXPECT_EQ(node_->getOpacity(), 255);
    EXPECT_EQ(node_->getColor(), (eng::Color3B{0, 128, 255}));
}

TEST_F(ActionLoaderTest, MacrosAreExpandedBeforeReading) {
    macros::set("dur", "2");
    // The value of one macro may contain another. The inner one is resolved on loading, not when
    // it is set: after dur changes to 5 the total is 5 + 5 = 10, where early expansion would give
    // 2 + 5 = 7.
    macros::set("move", "MoveBy[##dur##, 3 ,4]");
    EXPECT_FLOAT_EQ(durationOf("Sequence[##move##,DelayTime[##dur##]]"), 4);
    // The prototype is kept under the expanded text, so a changed macro is seen.
    macros::set("dur", "5");
    EXPECT_FLOAT_EQ(durationOf("Sequence[##move##,DelayTime[##dur##]]"), 10);
}

TEST_F(ActionLoaderTest, RandomRangesDrawOnEveryLoad) {
    // A fixed seed makes the draws repeatable from run to run.
    seedRandom(7);
    std::set<float> durations;
    for (int i = 0; i < 5; ++i) {
        float d = durationOf("DelayTime[1..3]");
        EXPECT_GE(d, 1);
        // The upper end of a range is not included.
        EXPECT_LT(d, 3);
        durations.insert(d);
    }
    EXPECT_GT(durations.size(), 1u);
    // A text with a random range must not be kept as a prototype, since its clones would all
    // repeat the first draw.
    EXPECT_EQ(action_text::cachedPrototypeCount(), 0u);
}

TEST_F(ActionLoaderTest, ParsedTextsAreKeptAsPrototypesAndRunAsClones) {
    auto first = load_action("MoveBy[1,10,0]");
    // Differs from the first text only in spaces, so both share one prototype: the count below
    // stays at 1.
    auto second = load_action("MoveBy [1, 10, 0]");
    ASSERT_TRUE(first && second);
    // A running action holds its own target and elapsed time, so each load has to hand out a
    // separate object.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(action_text::cachedPrototypeCount(), 1u);

    // Two clones run independently on two nodes.
    auto other = eng::Node::create();
    scene_->addChild(other.get());
    node_->runAction(first);
    steps(1, 0.5f);
    other->runAction(second);
    steps(1, 0.5f);
    // The first clone has run for the full second, the second for only half of it, so they stand
    // at 10 and 5.
    EXPECT_EQ(node_->getPosition(), Vec2(10, 0));
    EXPECT_EQ(other->getPosition(), Vec2(5, 0));

    // A text that lost a member is read again next time, in case it works then.
    load_action("Sequence[DelayTime[1],Foo[]]");
    EXPECT_EQ(action_text::cachedPrototypeCount(), 1u);
}

// Unclosed brackets 100000 deep would exhaust the stack if each level recursed without a limit.
// Loading must return null for them, while an ordinary depth of 20 still works.
TEST_F(ActionLoaderTest, RunawayNestingGivesNoActionInsteadOfOverflowing) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "Sequence[";
    deep += "DelayTime[1]";
    EXPECT_FALSE(load_action(deep));
    std::string fine;
    for (int i = 0; i < 20; ++i) fine += "Sequence[";
    fine += "DelayTime[1]" + std::string(20, ']');
    EXPECT_FLOAT_EQ(durationOf(fine), 1);
}

// The text is taken from the value attribute, either of the given element or of the root element
// of a file. A null element and a missing file both give no action.
TEST_F(ActionLoaderTest, ReadsTheValueOfAnElementOrOfAFilesRoot) {
    pugi::xml_document doc;
    doc.load_string(R"(<action value="DelayTime[2]"/>)");
    auto fromElement = load_action(doc.first_child());
    ASSERT_TRUE(fromElement);
    EXPECT_FLOAT_EQ(dynamic_cast<eng::FiniteTimeAction*>(fromElement.get())->getDuration(), 2);
    EXPECT_FALSE(load_action(pugi::xml_node()));

    auto dir = std::filesystem::temp_directory_path() / ("action_loader_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The attribute spans two lines to show that line breaks in a file are harmless; the two fades
    // last 1 + 1 = 2 seconds.
    std::ofstream(dir / "fade.xml") << "<root value=\"Sequence[FadeOut[1],\n  FadeIn[1]]\"/>";
    // File names given to the loader are looked up under this root, so it must be set before
    // loading.
    eng::FileService::instance().setResourceRoot(dir.string());
    auto fromFile = load_action_from_file("fade.xml");
    ASSERT_TRUE(fromFile);
    EXPECT_FLOAT_EQ(dynamic_cast<eng::FiniteTimeAction*>(fromFile.get())->getDuration(), 2);
    EXPECT_FALSE(load_action_from_file("missing.xml"));
    std::filesystem::remove_all(dir);
}

TEST(ActionFrameNames, DescriptionsListTheirFrames) {
    struct Case {
        const char* description;
        std::vector<std::string> names;
    };
    // An index goes before the last dot, or at the end when there is no extension. Numbers are
    // padded with zeros to the widest one written: 8:10 gives 08, 09, 10, and 001,2,5 gives three
    // digits throughout. A range whose first number is larger counts down. Empty names and a
    // trailing bracket are dropped, and a folder alone names no frame.
    const Case cases[] = {
        {"indexes:a.png,8:10", {"a08.png", "a09.png", "a10.png"}},
        {"indexes:a.png,3:1", {"a3.png", "a2.png", "a1.png"}},
        {"indexes:a.png,001,2,5", {"a001.png", "a002.png", "a005.png"}},
        {"indexes:run_.v1.png,1", {"run_.v11.png"}},
        {"indexes:noext,1:2", {"noext1", "noext2"}},
        {"folder:units/knight/,indexes:walk_.png,1:3",
         {"units/knight/walk_1.png", "units/knight/walk_2.png", "units/knight/walk_3.png"}},
        {"frames:a.png,b.png]", {"a.png", "b.png"}},
        {"folder:sheet::,frames:x,,y", {"sheet::x", "sheet::y"}},
        {"folder:only", {}},
        {"walk.png", {}},
        {"", {}},
        {"indexes:", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(action_text::frameNames(c.description), c.names) << c.description;
    // The end of the range has two digits, so the first name is padded to 01.
    auto padded = action_text::frameNames("folder:units/knight/,indexes:walk_.png,1:12");
    ASSERT_EQ(padded.size(), 12u);
    EXPECT_EQ(padded.front(), "units/knight/walk_01.png");
    EXPECT_EQ(padded.back(), "units/knight/walk_12.png");
}

TEST(ActionFrameNames, AHugeRangeIsCutInsteadOfExhaustingMemory) {
    EXPECT_EQ(action_text::frameNames("indexes:a.png,0:2000000000").size(), action_text::kMaxFrameNames);
    // This range spans the whole of int. Its length is 2 to the power 32, too large for a 32-bit
    // integer, so it also checks that the limit is applied without overflow.
    EXPECT_EQ(action_text::frameNames("indexes:a.png,-2147483648:2147483647").size(),
              action_text::kMaxFrameNames);
}

// On a plain node the text action has nothing to write but still takes its full second. At 1.5 s
// the move is therefore half done, at x = 5.
TEST_F(ActionLoaderTest, TextOnANodeThatShowsNoTextOnlyWaits) {
    ASSERT_TRUE(run("Sequence[Text[1,100,Gold:,!],MoveBy[1,10,0]]"));
    steps(3, 0.5f);
    EXPECT_EQ(node_->getPosition(), Vec2(5, 0));
    steps(1, 0.5f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionLoaderTest, TextCountsTheLabelsNumberWithPrefixAndSuffix) {
    auto label = eng::Label::create();
    scene_->addChild(label.get());
    // The count starts from the number that the label shows when the action starts, here 100, and
    // goes to 0: half of the 2 seconds gives 50.
    label->setString("100");
    label->runAction(load_action("Text[2,0,Gold:,!]"));
    steps(1, 1);
    EXPECT_EQ(label->getString(), "Gold:50!");
    steps(1, 1);
    EXPECT_EQ(label->getString(), "Gold:0!");

    // Run again, it counts on from the number after its own prefix.
    label->runAction(load_action("Text[1,10,Gold:,!]"));
    steps(1, 0.5f);
    EXPECT_EQ(label->getString(), "Gold:5!");

    // The game's label is written through its own setter.
    auto text = Text::create();
    scene_->addChild(text.get());
    text->setString("20");
    // The empty third argument means no prefix. Halfway from 20 to 30 is 25.
    text->runAction(load_action("Text[1,30,,pts]"));
    steps(1, 0.5f);
    EXPECT_EQ(text->getString(), "25pts");
    // The counted value replaces what is displayed, but the source string set by the caller is
    // kept.
    EXPECT_EQ(text->getSourceString(), "20");
}

TEST(ActionTextShows, WholeOrTwoDecimalNumbers) {
    struct Case {
        const char* shown;
        float end;
        bool integer;
        float t;
        const char* expected;
    };
    // The shown value is start + (end - start) * t. From 0 to 10 at 0.37 that is 3.7, shown as 3;
    // from 0 to -10 it is -3.7, shown as -3. Text that is no number starts from 0, and a result
    // too large for an int stops at its maximum.
    const Case cases[] = {
        {"0", 10, true, 0.37f, "3"},         // truncated
        {"0", -10, true, 0.37f, "-3"},       // toward zero
        {"1.5", 2.5f, false, 0.5f, "2.00"},  // two decimals without the flag
        {"Loading...", 4, true, 0.5f, "2"},  // not a random range: reads as 0
        {"abc", 3e38f, true, 1, "2147483647"},
    };
    for (const auto& c : cases) {
        auto label = eng::Label::create();
        label->setString(c.shown);
        auto action = ActionText::create(1, c.end, c.integer, "", "");
        // Starting reads the number from the label, so the string has to be set before this.
        // Calling update directly then picks an exact moment without a scene or frame steps.
        action->startWithTarget(label.get());
        action->update(c.t);
        EXPECT_EQ(label->getString(), c.expected) << c.shown << " to " << c.end;
    }
    // Reversing does not count backwards: the result keeps the same end value and prefix.
    auto reverse = ActionText::create(1, 7, true, "a", "b")->reverse();
    auto* copy = dynamic_cast<ActionText*>(reverse.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->endValue(), 7);
    EXPECT_EQ(copy->prefix(), "a");
}

TEST_F(ActionLoaderTest, AnimateFindsSheetFramesAndWholeImageFiles) {
    auto dir = std::filesystem::temp_directory_path() / ("action_animate_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string data = std::string(REDOUBT_SOURCE_DIR) + "/tests/engine/data/";
    for (const char* name : {"tiny_sheet.plist", "tiny_sheet.png"})
        std::filesystem::copy_file(data + name, dir / name,
                                   std::filesystem::copy_options::overwrite_existing);
    eng::FileService::instance().setResourceRoot(dir.string());
    // Loaded under the name hero, the sheet's frames are found as hero::walk_01.png and so on,
    // which is why the folder part below is "hero::".
    ImageManager::shared().load_plist("tiny_sheet.plist", "hero");

    auto action = load_action("Animate[0.9,folder:hero::,frames:walk_01.png,missing.png,walk_02.png]");
    auto* animate = dynamic_cast<eng::Animate*>(action.get());
    ASSERT_TRUE(animate);
    // The missing name is left out and the order of the others is kept. The two remaining frames
    // share the full 0.9 seconds.
    ASSERT_EQ(animate->getAnimation()->getFrames().size(), 2u);
    EXPECT_EQ(animate->getAnimation()->getFrames()[1].frame.get(),
              ImageManager::shared().spriteFrame("hero::walk_02.png"));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.9f);

    // A name that is no frame but an image file shows the whole image.
    auto whole = load_action("Animate[1,frames:tiny_sheet.png]");
    auto* wholeAnimate = dynamic_cast<eng::Animate*>(whole.get());
    ASSERT_TRUE(wholeAnimate);
    auto* frame = wholeAnimate->getAnimation()->getFrames()[0].frame.get();
    // The frame's rectangle covers the complete texture instead of one region of the sheet.
    EXPECT_EQ(frame->getRect().size, frame->getTexture()->getContentSize());

    // The image manager is shared, so the sheet is unloaded here to keep it from showing up in
    // later tests.
    ImageManager::shared().unload_plist("hero");
    std::filesystem::remove_all(dir);
}

// Frames made in code stand in for the image manager's sheets.
class AnimateTest : public ActionLoaderTest {
protected:
    void SetUp() override {
        ActionLoaderTest::SetUp();
        texture_ = eng::Texture::create(8, 8);
        for (const char* name : {"u/walk_08.png", "u/walk_09.png", "u/walk_10.png", "a.png", "b.png"})
            frames_[name] = eng::SpriteFrame::create(texture_.get());
        // The lookup reads the map at each call, so a frame added in the middle of a test is found
        // by the next load. A null result means that the name has no frame.
        action_text::setFrameLookup([this](const std::string& name) -> eng::RefPtr<eng::SpriteFrame> {
            auto it = frames_.find(name);
            return it == frames_.end() ? nullptr : it->second;
        });
        sprite_ = eng::Sprite::create();
        scene_->addChild(sprite_.get());
    }
    void TearDown() override {
        // The references held here are dropped before the base class resets the process state and
        // takes the engine down.
        sprite_.reset();
        frames_.clear();
        texture_.reset();
        ActionLoaderTest::TearDown();
    }
    // Compares the identity of the frame object, since all the frames share one texture. The name
    // must be in the map, or at() throws.
    bool shows(const char* name) const { return sprite_->getSpriteFrame() == frames_.at(name).get(); }

    eng::RefPtr<eng::Texture> texture_;
    std::map<std::string, eng::RefPtr<eng::SpriteFrame>> frames_;
    eng::RefPtr<eng::Sprite> sprite_;
};

TEST_F(AnimateTest, PlaysTheFramesItFindsOnceEachForAnEqualShare) {
    // walk_11.png does not exist and is left out: three frames of 0.1 s.
    auto action = load_action("Animate[0.3,folder:u/,indexes:walk_.png,8:11]");
    ASSERT_TRUE(action);
    EXPECT_FLOAT_EQ(dynamic_cast<eng::FiniteTimeAction*>(action.get())->getDuration(), 0.3f);
    sprite_->runAction(action);
    // The checks fall at 0.05, 0.15 and 0.25 s, in the middle of each frame's 0.1 s share, so
    // rounding at a frame boundary cannot change the result.
    steps(1, 0.05f);
    EXPECT_TRUE(shows("u/walk_08.png"));
    steps(1, 0.1f);
    EXPECT_TRUE(shows("u/walk_09.png"));
    steps(1, 0.1f);
    EXPECT_TRUE(shows("u/walk_10.png"));
    steps(1, 0.1f);
    // At 0.35 s the animation is over, and the sprite keeps the last frame instead of returning to
    // its earlier look.
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(shows("u/walk_10.png"));
}

// Animations are cached by their frame description, and the duration is not part of the key. After
// a first use with 1 second, asking for 4 or 6 still gives 1, so the sequence lasts 1 + 1 = 2.
TEST_F(AnimateTest, ADescriptionKeepsTheDurationOfItsFirstUse) {
    EXPECT_FLOAT_EQ(durationOf("Animate[1,frames:a.png,b.png]"), 1);
    EXPECT_FLOAT_EQ(durationOf("Animate[4,frames:a.png,b.png]"), 1);
    EXPECT_FLOAT_EQ(durationOf("Sequence[DelayTime[1],Animate[6,frames:a.png,b.png]]"), 2);
    EXPECT_EQ(action_text::cachedAnimationCount(), 1u);
    // The same frames in another order are a different description and get an entry with their own
    // duration.
    EXPECT_FLOAT_EQ(durationOf("Animate[4,frames:b.png,a.png]"), 4);
    EXPECT_EQ(action_text::cachedAnimationCount(), 2u);
}

// Neither an animation without frames nor a sequence that lost it may be cached, or a sheet loaded
// later would have no effect on the same text.
TEST_F(AnimateTest, NoFrameGivesNoActionAndIsTriedAgainLater) {
    EXPECT_FALSE(load_action("Animate[1,frames:late.png]"));
    EXPECT_FLOAT_EQ(durationOf("Sequence[DelayTime[1],Animate[1,frames:late.png]]"), 1);
    EXPECT_EQ(action_text::cachedAnimationCount(), 0u);
    // The sheet is loaded afterwards: the same texts now animate.
    frames_["late.png"] = eng::SpriteFrame::create(texture_.get());
    EXPECT_FLOAT_EQ(durationOf("Animate[1,frames:late.png]"), 1);
    // The sequence now keeps both members: 1 + 1 = 2 seconds, where it lasted 1 before.
    EXPECT_FLOAT_EQ(durationOf("Sequence[DelayTime[1],Animate[1,frames:late.png]]"), 2);
}

}  // namespace
