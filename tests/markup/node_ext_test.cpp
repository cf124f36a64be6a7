/*
 * Loads extended nodes from XML and checks what they carry: event lists, named actions and
 * components. Lists are run by name and leave their ids in the fixture's notes, so both the order
 * and the number of executions can be compared. Entries that cannot be resolved are passed over
 * while the rest of the node still loads.
 */
#include "markup/node_ext.h"

#include "markup/sprite_ext.h"
#include "tests/markup/node_ext_fixture.h"

namespace {

TEST_F(NodeExtTest, ListsOfOneNameAccumulateInFileOrderUnlessOverridden) {
    write("tpl/dialog.xml", R"(<t type="nodeext"><events>
        <list name="appearance"><note id="t1"/><note id="t2"/></list></events></t>)");
    // The template's events are in the list before the node's own are appended, hence t1, t2, f1.
    // With override="true" below, the inherited two are dropped and only f1 is left.
    auto joined = loadText<NodeExt_>(R"(<n template="tpl/dialog.xml"><events>
        <list name="appearance"><note id="f1"/></list></events></n>)");
    ASSERT_TRUE(joined);
    EXPECT_TRUE(joined->runEvent("appearance"));
    EXPECT_EQ(notes(), (std::vector<std::string>{"t1", "t2", "f1"}));

    ListNoteEvent::notes.clear();
    auto replaced = loadText<NodeExt_>(R"(<n template="tpl/dialog.xml"><events>
        <list name="appearance" override="true"><note id="f1"/></list></events></n>)");
    replaced->runEvent("appearance");
    EXPECT_EQ(notes(), (std::vector<std::string>{"f1"}));
}

TEST_F(NodeExtTest, UnknownListsAndActionsAreNothing) {
    macros::set("which", "shown");
    auto node = loadText<NodeExt_>(R"(<n type="nodeext"><events><list name="on_##which##">
        <note id="a"/><nosuchevent/></list></events></n>)");
    // An unknown list returns false and an unknown action null, so callers can ask for names that
    // a node file does not define.
    EXPECT_FALSE(node->runEvent("missing"));
    EXPECT_EQ(node->getAction("missing"), nullptr);
    EXPECT_TRUE(node->runEvent("on_shown"));  // list names are macro-expanded
    EXPECT_EQ(notes(), (std::vector<std::string>{"a"}));
    // The unregistered event costs one log line when the file is read; "a", in the same list,
    // still runs.
    EXPECT_EQ(logged("event type is not registered: [nosuchevent]"), 1);
}

TEST_F(NodeExtTest, NamedActionsAreReadAndALaterOneReplacesAnEarlier) {
    auto node = loadText<NodeExt_>(R"(<n type="nodeext"><actions>
        <action name="fade" value="FadeOut[1]"/>
        <action name="move" value="MoveBy[1,10,0]"/>
        <action name="fade" value="FadeOut[2]"/>
        <action name="broken" value="NoSuchAction[1]"/></actions></n>)");
    // The two "fade" entries differ only in duration, so 2 seconds shows that the later one was
    // kept.
    auto* fade = dynamic_cast<eng::FiniteTimeAction*>(node->getAction("fade"));
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 2);
    EXPECT_NE(node->getAction("move"), nullptr);
    // An action that cannot be parsed reads like one that was never named: null.
    EXPECT_EQ(node->getAction("broken"), nullptr);
}

TEST_F(NodeExtTest, ListsThatRunThemselvesStopWithOneLogLine) {
    // "a" runs itself; "b" and "c" run each other.
    auto node = loadText<NodeExt_>(R"(<n type="nodeext"><events>
        <list name="a"><note id="a"/><runevent event="a"/></list>
        <list name="b"><note id="b"/><runevent event="c"/></list>
        <list name="c"><note id="c"/><runevent event="b"/></list></events></n>)");
    // Each nested run counts towards a depth limit of 32, and each level writes one note before
    // going deeper. The run still returns true although its innermost call was refused.
    EXPECT_TRUE(node->runEvent("a"));
    EXPECT_EQ(notes().size(), 32u);
    ListNoteEvent::notes.clear();
    node->runEvent("b");
    EXPECT_EQ(notes().size(), 32u);
    // Lists b and c take turns, so they share the 32 levels, 16 each, and the last one to run is
    // c.
    EXPECT_EQ(notes().back(), "c");
    EXPECT_EQ(logged("event list runs itself"), 2);  // once per list name
    // The depth is given back: a list runs whole afterwards.
    ListNoteEvent::notes.clear();
    // Asking for a list that the file did not name gives an empty one that can be filled and then
    // run under that name.
    node->getEventsList("single").push_back(ListNoteEvent::create().get());
    node->runEvent("single");
    EXPECT_EQ(notes().size(), 1u);
}

// Writes down what the framework does with it.
class RecordingComponent : public NodeComponent {
public:
    static eng::RefPtr<RecordingComponent> create() { return eng::make<RecordingComponent>(); }
    void load(const pugi::xml_node& element) override { name = element.attribute("name").value(); }
    // The owner is read inside the callback to show that it is already set by the time onAdded
    // runs.
    void onAdded() override { ownerOnAdded = getOwner(); }
    std::string name;
    NodeExt* ownerOnAdded = nullptr;
};

TEST_F(NodeExtTest, ComponentsAreBuiltLoadedAndAddedInOrder) {
    Factory::shared().book<RecordingComponent>("recorder");
    auto sprite = loadText<SpriteExt>(R"(<n type="spriteext"><components>
        <recorder name="one"/><unknown/><recorder name="two"/></components></n>)");
    ASSERT_TRUE(sprite);
    // This refers to the sprite's own list, so the removal below shows through it. After that
    // removal the pointer first must not be used, since the component may be gone.
    const auto& components = sprite->getComponents();
    ASSERT_EQ(components.size(), 2u);
    auto* first = dynamic_cast<RecordingComponent*>(components[0].get());
    EXPECT_EQ(first->name, "one");
    EXPECT_EQ(first->ownerOnAdded, sprite.get());
    sprite->removeComponent(first);
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(dynamic_cast<RecordingComponent*>(components[0].get())->name, "two");
}

TEST_F(NodeExtTest, LoadJoinsDirectoryAndFileAndThenFinishesTheTree) {
    write("ini/box.xml", R"(<n><children><node name="inner" type="nodeext"/></children></n>)");
    // With or without a trailing slash, the directory has to lead to the same ini/box.xml.
    for (const std::string directory : {"ini", "ini/"}) {
        auto node = NodeExt_::create();
        node->load(directory, "box.xml");
        EXPECT_NE(node->getChildByPath("inner"), nullptr) << directory;
    }
    // A file that is not there leaves the node as it was, without children.
    auto untouched = NodeExt_::create();
    untouched->load("ini/missing.xml");
    EXPECT_EQ(untouched->getChildrenCount(), 0u);
}

}  // namespace
