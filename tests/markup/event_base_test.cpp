/*
 * Events loaded from markup are run against a small live scene, and their effects are read from
 * nodes, recorded notes and the audio player's records. Most tests build a screen whose list "go"
 * holds the events, call runEvent and then advance time with step where an event works with delays
 * or actions. The owner of the list matters throughout: targets are looked up from it and actions
 * are taken from its prototypes.
 */
#include "markup/event_base.h"

#include "engine/action_transform.h"
#include "engine/audio.h"
#include "engine/scene.h"
#include "markup/events/generic_events.h"
#include "markup/node_path.h"
#include "markup/random.h"
#include "tests/markup/node_ext_fixture.h"

namespace {

using Kind = eng::AudioPlayer::Record::Kind;

class EventTest : public NodeExtTest {
protected:
    // A screen with two children, "icon" (tag 7) and "box" (tag 8) holding "lid" (tag 3), and
    // the events of `events` in its list "go"; it runs in a scene.
    IntrusivePtr<LayerExt> screen(const std::string& events, const std::string& actions = "") {
        auto layer = loadText<LayerExt>(R"(<n type="layerext"><children>
              <node name="icon" type="nodeext" tag="7"/>
              <node name="box" type="node" tag="8"><children><node name="lid" type="node" tag="3"/></children></node>
            </children><actions>)" + actions +
                                        R"(</actions><events><list name="go">)" + events +
                                        "</list></events></n>");
        // The layer is put into a running scene so that actions and timers advance with step.
        scene = runScene(layer.get());
        return layer;
    }
    // Picks the player's records of one kind in the order they were made, so tests can count
    // starts and stops and match them by id.
    static std::vector<eng::AudioPlayer::Record> sounds(Kind kind) {
        std::vector<eng::AudioPlayer::Record> found;
        for (const auto& record : eng::AudioPlayer::instance().records())
            if (record.kind == kind) found.push_back(record);
        return found;
    }
    // Kept so that the cutscene test can tell whether the original scene is the running one again.
    IntrusivePtr<SmartScene> scene;
};

TEST_F(EventTest, TargetsAreFoundByTagsThenPathElseTheOwner) {
    struct Case {
        const char* params;
        const char* note;
    };
    // Tags are followed one level at a time: "8,3" goes to "box" and then to its child "lid". If a
    // step fails, as in "8,99", there is no target at all rather than the last node reached.
    const Case cases[] = {
        {R"(targettags="8,3")", "lid"},
        {R"(target="box/lid")", "lid"},
        {R"(targettags="7" target="box")", "icon"},  // tags win
        {"", ""},                                    // the owner itself
        {R"(target="nowhere")", "(no target)"},
        {R"(targettags="8,99")", "(no target)"},
    };
    auto layer = screen("");
    // An empty name lets the owner case expect "", which differs from the "(no target)" used for
    // null.
    layer->setName("");
    for (const auto& c : cases) {
        pugi::xml_document doc;
        doc.load_string((std::string("<note ") + c.params + "/>").c_str());
        auto event = xmlLoader::load_event(doc.document_element());
        ASSERT_TRUE(event);
        // The notes are static and would otherwise carry over from one case to the next.
        ListNoteEvent::notes.clear();
        event->execute(layer.get());
        eng::Node* target = event->getTarget(layer.get());
        std::string name = target ? target->getName() : "(no target)";
        EXPECT_EQ(name, c.note) << c.params;
    }
}

TEST_F(EventTest, AnUnknownParameterIsReportedAndTheEventStillBuilt) {
    auto layer = screen(R"(<note id="a" colour="red"/>)");
    const auto& boxes = eng::Platform::instance().messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (eng::MessageBoxRecord{"EventBase", "unknown param :colour"}));
    // The report does not drop the event: it was still added to the list and runs.
    layer->runEvent("go");
    EXPECT_EQ(notes(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(EventStopAllAction().getParam("colour"), "");
}

TEST_F(EventTest, ActionsRunAsClonesOfTheOwnersPrototypeAndStopTogether) {
    auto layer = screen(R"(<action action="spin" state="run" target="icon"/>
                           <runaction action="spin" target="icon"/>
                           <runaction action="own" target="icon"/>
                           <action action="spin" state="pause" target="icon"/>)",
                        R"(<action name="spin" value="RotateBy[10,360]"/>)");
    // The icon's own action is not the owner's.
    auto* icon = dynamic_cast<NodeExt_*>(layer->getChildByName("icon"));
    // Only the icon has "own". The runaction looks in the owner, the layer, so it finds nothing
    // and must not start the icon's action.
    icon->setAction("own", eng::RotateBy::create(10, 90).get());
    layer->runEvent("go");
    eng::Node* node = layer->getChildByName("icon");
    // Two clones of "spin", one from each event that starts it. The later pause does not remove
    // them from the count.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    eng::Action* prototype = layer->getAction("spin");
    EXPECT_NE(node->getActionByTag(EventAction::tagFor(prototype)), prototype);  // clones only

    step(1);
    // 360 degrees in 10 seconds is 36 after one second, the turn of a single clone although two
    // are counted.
    EXPECT_FLOAT_EQ(node->getRotation(), 36);
    EXPECT_EQ(prototype->getTarget(), nullptr);  // the prototype itself never runs
    layer->getEventsList("stop").push_back(xmlLoader::load_event([] {
        // The node returned is only a handle into the document, so the document is static to
        // outlive the lambda while load_event reads it.
        static pugi::xml_document doc;
        doc.load_string(R"(<stopaction action="spin" target="icon"/>)");
        return doc.document_element();
    }()));
    layer->runEvent("stop");
    // The clones are found by the tag derived from their prototype, so one stopaction ends both of
    // them.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EventTest, StopAllActionStopsEverythingOnTheTarget) {
    auto layer = screen(R"(<runaction action="spin" target="icon"/><stopallaction target="icon"/>)",
                        R"(<action name="spin" value="RotateBy[10,360]"/>)");
    // The list runs in order: "spin" is started on the icon first, and the second event then has
    // something to stop.
    layer->runEvent("go");
    EXPECT_EQ(layer->getChildByName("icon")->getNumberOfRunningActions(), 0u);
}

TEST_F(EventTest, SetPropertyUsesTheTableThenTheNodesOwnNames) {
    macros::set("v", "42");
    auto layer = screen(R"(<setproperty target="box" property="visible" value="no"/>
                           <setproperty target="box/lid" property="pos" value="5x6"/>
                           <setproperty target="panel" property="custom" value="##v##"/>)");
    // The panel joins the layer after the events were loaded. This works because the target is
    // looked up when the event runs, not when it is read.
    auto panel = RecordingScreen::create();
    panel->setName("panel");
    layer->addChild(panel.get());
    layer->runEvent("go");
    EXPECT_FALSE(layer->getChildByName("box")->isVisible());
    // The value "5x6" is read as a position, and the path reaches a node below a direct child.
    EXPECT_EQ(getNodeByPath(layer.get(), "box/lid")->getPosition(), eng::Vec2(5, 6));
    ASSERT_FALSE(panel->received.empty());
    // A property outside the common table is passed to the node itself, with the macro in its
    // value already expanded to 42.
    EXPECT_EQ(panel->received.back(), "custom=42");
}

TEST_F(EventTest, RunEventRunsTheTargetsList) {
    auto layer = screen(R"(<runevent target="icon" event="hello"/><runevent target="box" event="hello"/>)");
    auto* icon = dynamic_cast<NodeExt*>(layer->getChildByName("icon"));
    // The list is added to the icon and not to the layer, so a note can only come from running the
    // target's own list.
    icon->getEventsList("hello").push_back(ListNoteEvent::create().get());
    layer->runEvent("go");
    EXPECT_EQ(notes().size(), 1u);  // "box" carries no NodeExt
}

TEST_F(EventTest, CreateNodeFromADescriptionIsAddedOnceAtItsDescribedPlace) {
    auto layer = screen(R"(<createnode target="box" additionalzorder="100" posinfo_offset="1x2">
                              <node name="star" type="node" pos="10x20"/></createnode>)");
    // The layer's position enters the result: x is 100 + 10 + 1 = 111 and y is 200 + 20 + 2 = 222,
    // from the layer, the description and the offset.
    layer->setPosition(100, 200);
    layer->runEvent("go");
    // The event keeps its node, and while that node still has a parent a second run adds nothing.
    layer->runEvent("go");
    eng::Node* box = layer->getChildByName("box");
    ASSERT_EQ(box->getChildrenCount(), 2u);  // "lid" and one star
    eng::Node* star = box->getChildByName("star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getPosition(), eng::Vec2(111, 222));
    // The z order is the additional 100 less the final y of 222, that is -122, so nodes lower on
    // the screen are drawn in front.
    EXPECT_EQ(star->getLocalZOrder(), 100 - 222);
    // Taken off and run again: placed anew from its description, not from where it was.
    star->removeFromParent();
    layer->runEvent("go");
    EXPECT_EQ(box->getChildByName("star")->getPosition(), eng::Vec2(111, 222));
}

TEST_F(EventTest, CreateNodeFromAFileLoadsANewNodeEachTime) {
    write("ini/spark.xml", R"(<n type="node" name="spark" pos="3x4"/>)");
    // Of the three events only the first can add a node to the layer: the second has no target and
    // the third no file. Neither may stop the list or leave a "spark" behind.
    auto layer = screen(R"(<createnode posinfo_method="nothing"><path file="ini/spark.xml"/></createnode>
                           <createnode target="nowhere"><path file="ini/spark.xml"/></createnode>
                           <createnode><path file="ini/missing.xml"/></createnode>)");
    layer->runEvent("go");
    layer->runEvent("go");
    int sparks = 0;
    for (auto& child : layer->getChildren())
        if (child->getName() == "spark") {
            ++sparks;
            // With the method "nothing" the node stays at the place its file gives, 3x4, and its z
            // order is then 0 - 4.
            EXPECT_EQ(child->getPosition(), eng::Vec2(3, 4));
            EXPECT_EQ(child->getLocalZOrder(), -4);
        }
    // Unlike a node described inline, a file is loaded again at each run, so two runs leave two
    // nodes.
    EXPECT_EQ(sparks, 2);
}

TEST_F(EventTest, PlaySoundWaitsForItsPredelayAndSchedulesOneStart) {
    write("audio/hit.mp3", "x");
    auto layer = screen(R"(<playsound sound="audio/hit.mp3" predelay="1"/>)");
    layer->runEvent("go");
    // The start is due at 1 second. The second run at 0.5 must neither add a start nor move the
    // pending one, so the sound plays by 1.1 seconds.
    step(0.5f);
    layer->runEvent("go");  // the first start is still pending
    EXPECT_TRUE(sounds(Kind::Play).empty());
    step(0.6f);
    EXPECT_EQ(sounds(Kind::Play).size(), 1u);
    // By 2.1 seconds a second start scheduled at 0.5 would have been due, so the unchanged count
    // shows there was none.
    step(1);
    EXPECT_EQ(sounds(Kind::Play).size(), 1u);
    layer->runEvent("go");  // nothing pending any more: a new start
    step(1.1f);
    EXPECT_EQ(sounds(Kind::Play).size(), 2u);
}

TEST_F(EventTest, ALoopedSoundIsStoppedAfterItsDurationEvenWhenPlayedAgain) {
    write("audio/rain.mp3", "x");
    auto layer = screen(R"(<playsound sound="audio/rain.mp3" looped="yes" duration="2"/>)");
    layer->runEvent("go");
    // The first loop starts at 0 and is due to stop at 2, the second starts at 1 and is due at 3.
    // The checks fall at 2.1 and 3.1 seconds, so each sees one more stop.
    step(1);
    layer->runEvent("go");  // a second loop before the first one's stop
    auto plays = sounds(Kind::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].loop);
    step(1.1f);
    ASSERT_EQ(sounds(Kind::Stop).size(), 1u);
    // Stops are matched by id, since stopping the newest loop first would give the same count.
    EXPECT_EQ(sounds(Kind::Stop)[0].id, plays[0].id);
    step(1);
    ASSERT_EQ(sounds(Kind::Stop).size(), 2u);
    EXPECT_EQ(sounds(Kind::Stop)[1].id, plays[1].id);
    EXPECT_EQ(eng::AudioPlayer::instance().activeCount(), 0u);
}

TEST_F(EventTest, ALoopedSoundWithoutDurationStopsAtTheNextTimerPass) {
    write("audio/rain.mp3", "x");
    auto layer = screen(R"(<playsound sound="audio/rain.mp3" looped="yes"/>)");
    layer->runEvent("go");
    EXPECT_EQ(sounds(Kind::Play).size(), 1u);
    // A missing duration counts as no time at all, so even a very short step is enough for the
    // stop.
    step(0.016f);
    EXPECT_EQ(sounds(Kind::Stop).size(), 1u);
}

TEST_F(EventTest, PlaySoundRandomPicksFromItsSoundsWithTheGamesGenerator) {
    for (const char* name : {"audio/a.mp3", "audio/b.mp3", "audio/c.mp3"}) write(name, "x");
    auto layer = screen(R"(<playsound_random><id sound="audio/a.mp3"/><id sound="audio/b.mp3"/>
                           <id sound="audio/c.mp3"/></playsound_random><playsound_random/>)");
    // The same seed is set twice: once to work out the expected picks and once before the events
    // run, so both draw the same numbers.
    seedRandom(7);
    std::vector<std::string> expected;
    // randomUnit stays below 1, so the index is 0, 1 or 2; a draw of 0.5, for example, gives 1 and
    // picks "b".
    for (int i = 0; i < 20; ++i)
        expected.push_back(std::string("audio/") + "abc"[int(randomUnit() * 3)] + ".mp3");
    seedRandom(7);
    for (int i = 0; i < 20; ++i) layer->runEvent("go");
    std::vector<std::string> played;
    for (const auto& record : sounds(Kind::Play)) {
        played.push_back(record.path);
        EXPECT_FALSE(record.loop);
    }
    // The equality also shows that the empty playsound_random plays nothing and takes no draw,
    // since one extra draw would shift the picks after it.
    EXPECT_EQ(played, expected);
}

TEST_F(EventTest, ACutsceneOnTheOnlySceneIsPushedAndPoppedAtItsLastFrame) {
    write("cut/intro.xml",
          R"(<cutscene frames="3" fps="10" width="100" height="50"><node name="sky"/></cutscene>)");
    auto layer = screen(R"(<cutscene path="cut/intro.xml"/><cutscene path="cut/missing.xml"/>)");
    // Both events run, but the missing file pushes no scene, so the count below is 2 and not 3.
    layer->runEvent("go");
    step();
    ASSERT_EQ(director().getSceneCount(), 2u);
    EXPECT_NE(director().getRunningScene(), scene.get());
    // Three frames at 10 per second take 0.3 seconds, covered by three steps of 0.1. One more step
    // follows before the scene count is read, so that the pop has taken effect.
    step(0.1f, 3);
    step();
    EXPECT_EQ(director().getSceneCount(), 1u);
    EXPECT_EQ(director().getRunningScene(), scene.get());
}

}  // namespace
