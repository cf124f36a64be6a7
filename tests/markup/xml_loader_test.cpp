/*
 * Feeds the XML loader inline text, small files written by the tests and nodes that already exist,
 * then checks the nodes, events, macros and log lines that come out. An inline element goes
 * through loadText into load_node, a named file goes through load_node by path, and a ready node
 * is filled by xmlLoader::load or setProperty. Recording screens and counting events show which
 * calls reached a node and how often. Log checks count matching text, so an expected 1 means both
 * that the message came and that it was not repeated. Macros, booked screens and the event counter
 * are shared by all loads, so a value set by one step can still act in a later one.
 */
#include "markup/xml_loader.h"

#include "tests/markup/xml_loader_fixture.h"

namespace {

using xmlLoader::load_node;

// The parsed document dies when this returns, so the node can't lean on the XML afterwards. A
// depth of 0 makes it a top-level load; the default suits tests that want the whole load sequence.
IntrusivePtr<eng::Node> loadText(const std::string& text, int depth = 0) {
    pugi::xml_document doc;
    doc.load_string(text.c_str());
    return load_node(doc.document_element(), "", depth);
}

TEST_F(LoaderTest, GenericPropertiesReachTheNode) {
    // One attribute of each text form: pairs split at the "x", booleans as yes, no or true, and
    // the colour as three hex pairs, so FF8000 gives 255, 128 and 0.
    auto node = loadText(R"(<n type="node" name="box" pos="10x20" rotation="30" size="40x50" visible="no"
        z="3" globalzorder="4" center="0.5x0.25" tag="9" opacity="128" color="FF8000"
        cascadecolor="yes" cascadeopacity="true"/>)");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getName(), "box");
    EXPECT_EQ(node->getPosition(), eng::Vec2(10, 20));
    EXPECT_FLOAT_EQ(node->getRotation(), 30);
    EXPECT_EQ(node->getContentSize(), eng::Size(40, 50));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(node->getGlobalZOrder(), 4);
    EXPECT_EQ(node->getAnchorPoint(), eng::Vec2(0.5f, 0.25f));
    EXPECT_EQ(node->getTag(), 9);
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_EQ(node->getColor(), (eng::Color3B{255, 128, 0}));
    EXPECT_TRUE(node->isCascadeColorEnabled());
    EXPECT_TRUE(node->isCascadeOpacityEnabled());
}

TEST_F(LoaderTest, ScaleWithoutAnXScalesBothAxes) {
    // The value as written, then the scale expected on each axis. A lone "2" sets both axes, while
    // "0.5x-1" splits at the "x" and leaves the minus sign with the second number.
    struct Case {
        const char* value;
        float sx, sy;
    } cases[] = {{"2", 2, 2}, {"2x1", 2, 1}, {"0.5x-1", 0.5f, -1}};
    for (const auto& c : cases) {
        auto node = eng::Node::create();
        xmlLoader::setProperty(node.get(), "scale", c.value);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.sx) << c.value;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.sy) << c.value;
    }
}

TEST_F(LoaderTest, PropertyNamesAndNumbers) {
    // These numbers are fixed by value, so inserting a name in the middle of the table fails here
    // even if both lookups still agree with each other.
    EXPECT_EQ(xmlLoader::strToPropertyType("pos"), 21);
    EXPECT_EQ(xmlLoader::strToPropertyType("text"), 46);
    EXPECT_EQ(xmlLoader::strToPropertyType("fontttf"), 49);
    EXPECT_EQ(xmlLoader::strToPropertyType("shaderprogram"), 83);
    // An unknown name gives 0 and a number without a name gives an empty string, so neither lookup
    // needs a separate error result.
    EXPECT_EQ(xmlLoader::strToPropertyType("nonsense"), 0);
    EXPECT_EQ(xmlLoader::propertyTypeToStr(48), "");
    EXPECT_EQ(xmlLoader::propertyTypeToStr(62), "sound");
    // Every number from 20 to 83 has a name that leads back to it, except the five gaps, so a
    // shifted entry shows.
    for (int number = 20; number <= 83; ++number) {
        // A gap has to give an empty name, and any other number has to survive the trip to its
        // name and back.
        bool gap = number == 48 || number == 56 || number == 58 || number == 75 || number == 81;
        std::string name = xmlLoader::propertyTypeToStr(number);
        EXPECT_EQ(name.empty(), gap) << number;
        if (!gap) {
            EXPECT_EQ(xmlLoader::strToPropertyType(name), number) << name;
        }
    }
    // Names booked at run time take numbers above kUserProperty and are then found in both
    // directions, like those of the table.
    xmlLoader::bookProperty("arrow", xmlLoader::kUserProperty + 1);
    EXPECT_EQ(xmlLoader::strToPropertyType("arrow"), xmlLoader::kUserProperty + 1);
    EXPECT_EQ(xmlLoader::propertyTypeToStr(xmlLoader::kUserProperty + 1), "arrow");
}

TEST_F(LoaderTest, MacrosesApplyBeforeEveryOtherAttributeWhereverTheyStand) {
    // The macroses attribute stands last on purpose: name and pos can only be expanded if it is
    // read first. In pos, "##x##" becomes 7 and the "x" after it stays as the separator, giving
    // "7x5".
    auto node = loadText(R"(<n type="node" name="##who##" pos="##x##x5" macroses="who:hero,x:7"/>)");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getName(), "hero");
    EXPECT_EQ(node->getPosition(), eng::Vec2(7, 5));
    // Definitions are global and outlive the element.
    EXPECT_EQ(macros::get("who"), "hero");
}

TEST_F(LoaderTest, MacrosElementSetsGlobalMacros) {
    // The child element form: each entry inside it names one macro and gives its value, with no
    // colon list to split.
    auto node = loadText(R"(<n type="node"><macroses><m name="title" value="Castle"/></macroses></n>)");
    ASSERT_TRUE(node);
    EXPECT_EQ(macros::get("title"), "Castle");
}

TEST_F(LoaderTest, TemplateIsOverriddenByTheElementAndAppliedOnce) {
    write("tpl/button.xml", R"(<t type="screen" name="tpl" pos="1x1" tag="5">
        <children><node type="node" name="deco"/><node type="node"/></children>
        <events><list name="appearance"><count/></list></events></t>)");
    // The element has no type, so "screen" has to come from the template. Its own name and pos win
    // over the template's, and the tag, which only the template gives, stays 5.
    auto node = loadText(R"(<n template="tpl/button.xml" name="mine" pos="9x9"/>)");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getName(), "mine");
    EXPECT_EQ(node->getPosition(), eng::Vec2(9, 9));
    EXPECT_EQ(node->getTag(), 5);
    // The unnamed child and the event list come once, not once per reading of "template".
    EXPECT_EQ(node->getChildrenCount(), 2u);
    auto* screen = dynamic_cast<RecordingScreen*>(node.get());
    ASSERT_NE(screen, nullptr);
    screen->runEvent("appearance");
    // The template's list holds one counting event, so applying the template twice would give 2
    // here.
    EXPECT_EQ(CountingEvent::runs, 1);
}

TEST_F(LoaderTest, TemplateOfAFoundChildIsAppliedOnce) {
    write("tpl/two.xml", R"(<t><children><node type="node"/><node type="node"/></children></t>)");
    auto parent = eng::Node::create();
    auto existing = eng::Node::create();
    // The name is what lets the element below find this node; with neither a type nor a match
    // there would be nothing to fill.
    existing->setName("slot");
    parent->addChild(existing.get());
    pugi::xml_document doc;
    // The template's children have no names, so a second application could not find them again and
    // would add two more, giving 4 instead of 2.
    doc.load_string(R"(<r><children><node name="slot" template="tpl/two.xml"/></children></r>)");
    xmlLoader::load(parent.get(), doc.document_element());
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(existing->getChildrenCount(), 2u);
}

TEST_F(LoaderTest, TemplateTypeIsOverriddenByTheElementType) {
    write("tpl/layer.xml", R"(<t type="node" name="fromtemplate"/>)");
    auto node = loadText(R"(<n template="tpl/layer.xml" type="layer"/>)");
    ASSERT_TRUE(node);
    // The element's type decides which class is made, while the template still supplies the name
    // that the element leaves out.
    EXPECT_NE(dynamic_cast<eng::Layer*>(node.get()), nullptr);
    EXPECT_EQ(node->getName(), "fromtemplate");
}

TEST_F(LoaderTest, PathBeatsNameAndFoundNodesAreNotAddedTwice) {
    auto parent = eng::Node::create();
    auto a = eng::Node::create();
    a->setName("a");
    auto b = eng::Node::create();
    b->setName("b");
    auto inner = eng::Node::create();
    inner->setName("inner");
    parent->addChild(a.get());
    parent->addChild(b.get());
    b->addChild(inner.get());
    pugi::xml_document doc;
    // The first element carries both a path and the name of another node. The path picks inner,
    // and the name is then applied to it as an ordinary property. From there on two nodes are
    // called "a", and the second element must still reach the parent's own child.
    doc.load_string(R"(<r><children>
        <node path="b/inner" name="a" tag="1"/>
        <node name="a" tag="2"/>
        <node type="node" name="fresh"/>
    </children></r>)");
    xmlLoader::load(parent.get(), doc.document_element());
    EXPECT_EQ(inner->getTag(), 1);
    // "name" on the path element renamed the node found by path.
    EXPECT_EQ(inner->getName(), "a");
    EXPECT_EQ(a->getTag(), 2);
    // Only the element with a type and no match adds a child; the two found nodes keep their
    // places, and inner stays under b.
    EXPECT_EQ(childNames(parent.get()), (std::vector<std::string>{"a", "b", "fresh"}));
    EXPECT_EQ(inner->getParent(), b.get());
}

TEST_F(LoaderTest, UnregisteredTypesAreSkippedWithOneLogLine) {
    auto parent = eng::Node::create();
    pugi::xml_document doc;
    // The valid node stands between two unknown ones, so the loader has to go on after a failure,
    // and the second "dragon" must not log again.
    doc.load_string(R"(<r><children><node type="dragon"/><node type="node" name="ok"/><node type="dragon"/>
        </children></r>)");
    xmlLoader::load(parent.get(), doc.document_element());
    EXPECT_EQ(childNames(parent.get()), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(logged("[dragon]"), 1);
    // As the root of a load an unknown type gives a null node, where as a child it is just left
    // out.
    EXPECT_FALSE(loadText(R"(<n type="dragon"/>)"));
}

TEST_F(LoaderTest, UnreadElementsAreLoggedOnceWithTheirPath) {
    auto parent = eng::Node::create();
    // Two separate documents with the same unread element: the message is held back across loads,
    // not just within one. The path is built from element names, starting at the root, and not
    // from node names.
    for (int i = 0; i < 2; ++i) {
        pugi::xml_document doc;
        doc.load_string(R"(<screen><children><node type="node"><bogus/></node></children></screen>)");
        xmlLoader::load(parent.get(), doc.document_element());
    }
    EXPECT_EQ(logged("xml node will not reading. path=[screen/children/node/bogus]"), 1);
}

TEST_F(LoaderTest, AScreenGetsItsOwnPropertiesExpandedAfterTheNumberZeroLogLine) {
    macros::set("v", "42");
    auto screen = RecordingScreen::create();
    screen->setName("menu");
    // The screen accepts "custom" and refuses "other", and its answer is what setProperty returns.
    // Both arrive with macros already expanded, so the screen never sees "##v##".
    EXPECT_TRUE(xmlLoader::setProperty(screen.get(), "custom", "##v##"));
    EXPECT_FALSE(xmlLoader::setProperty(screen.get(), "other", "x"));
    EXPECT_EQ(screen->received, (std::vector<std::string>{"custom=42", "other=x"}));
    // The brackets hold the property's number, not its text, and unknown names have number 0. Both
    // calls would thus write the same line, which is expected once.
    EXPECT_EQ(logged("property with name[0] not dispathed node by name[menu]"), 1);

    // Properties of another node kind are taken and do nothing on a screen, except the few
    // a screen may read for itself, which reach it by name. No number of the table is logged.
    screen->received.clear();
    // The loader itself answers true for these and the screen hears nothing, as the empty list
    // below shows.
    const char* taken[] = {"image", "text", "imageN", "font", "callback", "cols", "useblur", "sound"};
    for (const char* name : taken) EXPECT_TRUE(xmlLoader::setProperty(screen.get(), name, "1")) << name;
    EXPECT_TRUE(screen->received.empty());
    const char* passed[] = {"enabled", "progresstype", "percent", "midpoint", "barchangerate"};
    // Only what arrives is checked here, in the order sent; the returned value is left aside.
    for (const char* name : passed) xmlLoader::setProperty(screen.get(), name, "1");
    EXPECT_EQ(screen->received, (std::vector<std::string>{"enabled=1", "progresstype=1", "percent=1",
                                                          "midpoint=1", "barchangerate=1"}));
    // The shorter text matches the message for any number, so the count still being 1 shows that
    // none of the names above added a line.
    EXPECT_EQ(logged("property with name["), 1);
}

TEST_F(LoaderTest, CallbacksAreResolvedNewestScreenFirst) {
    auto outer = RecordingScreen::create();
    auto inner = RecordingScreen::create();
    std::string ran;
    // Each handler appends its own word, so the final string shows both who answered and in what
    // order.
    outer->handlers["close"] = [&](eng::Ref*) { ran += "outer-close "; };
    outer->handlers["shop"] = [&](eng::Ref*) { ran += "outer-shop "; };
    inner->handlers["close"] = [&](eng::Ref*) { ran += "inner-close "; };
    // Screens are asked from the last one booked backwards. "close" therefore goes to inner,
    // "shop" falls through to outer because inner has no such handler, and after inner is unbooked
    // "close" goes to outer.
    xmlLoader::bookDirectory(outer.get());
    xmlLoader::bookDirectory(inner.get());
    xmlLoader::callbackByDescription("close")(nullptr);
    xmlLoader::callbackByDescription("shop")(nullptr);
    // A name that no booked screen handles gives an empty function, which a caller must test
    // before calling.
    EXPECT_FALSE(xmlLoader::callbackByDescription("unknown"));
    xmlLoader::unbookDirectory(inner.get());
    xmlLoader::callbackByDescription("close")(nullptr);
    xmlLoader::unbookDirectory(outer.get());
    EXPECT_EQ(ran, "inner-close outer-shop outer-close ");
    // Each booking needs its own unbooking; a depth of 0 shows that none was left behind.
    EXPECT_EQ(xmlLoader::directoryDepth(), 0u);
}

TEST_F(LoaderTest, OnLoadedRunsOncePerNode) {
    write("tpl/child.xml",
          R"(<t type="screen"><children><node type="screen" name="grandchild"/></children></t>)");
    write("screen.xml", R"(<s type="screen" name="top"><children>
        <node type="screen" name="plain"/>
        <node template="tpl/child.xml" name="templated"/>
    </children></s>)");
    auto top = load_node("screen.xml");
    ASSERT_TRUE(top);
    // Gathers the four screens of the tree: the top one, its two children, and the grandchild that
    // comes from the template. The grandchild sits below a nested load, where a second call would
    // be easiest to cause.
    std::vector<RecordingScreen*> all = {dynamic_cast<RecordingScreen*>(top.get())};
    for (auto& child : top->getChildren()) all.push_back(dynamic_cast<RecordingScreen*>(child.get()));
    all.push_back(
        dynamic_cast<RecordingScreen*>(top->getChildByName("templated")->getChildByName("grandchild")));
    ASSERT_EQ(all.size(), 4u);
    for (auto* screen : all) {
        ASSERT_NE(screen, nullptr);
        // The name is printed because the loop covers four nodes and a bare count would not tell
        // which one failed.
        EXPECT_EQ(screen->loadedCount, 1) << screen->getName();
    }
    // Deeper loads (templates, nested files) leave it to the top.
    auto nested = load_node("screen.xml", "", 1);
    EXPECT_EQ(dynamic_cast<RecordingScreen*>(nested.get())->loadedCount, 0);
}

TEST_F(LoaderTest, EachLoadReadsAFreshDocument) {
    // Both loads must give a separate node with the full set of properties, so the first must not
    // use up or alter anything that the second reads.
    write("box.xml", R"(<b type="node" name="box" tag="3"/>)");
    auto first = load_node("box.xml");
    auto second = load_node("box.xml");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->getTag(), 3);
    EXPECT_EQ(second->getName(), "box");
}

TEST_F(LoaderTest, MissingAndBrokenFilesLoadNothing) {
    // The tag is never closed, so this file exists but fails to parse, unlike the missing one.
    write("broken.xml", "<b type=\"node\"");
    auto node = eng::Node::create();
    xmlLoader::load(node.get(), std::string("missing.xml"));
    // Filling an existing node from a bad file leaves it without children, while load_node, which
    // has no node to fall back on, returns null.
    xmlLoader::load(node.get(), std::string("broken.xml"));
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_FALSE(load_node("missing.xml"));
    EXPECT_EQ(logged("broken.xml"), 1);
}

TEST_F(LoaderTest, TemplatesThatNameThemselvesStopInsteadOfOverflowing) {
    write("loop.xml", R"(<t type="node" template="loop.xml" name="loop"/>)");
    // The file is its own template, so the nesting has no natural end. The depth limit cuts it,
    // and the node is still returned with its name, with one log line for the whole chain.
    auto node = load_node("loop.xml");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getName(), "loop");
    EXPECT_EQ(logged("nests too deep"), 1);
}

TEST_F(LoaderTest, TemplatesThatIncludeEachOtherStopInsteadOfMultiplying) {
    // Each level loads the other file twice: without a bound this doubles 128 times.
    write("a.xml", R"(<a type="node" template="b.xml"><children><node template="a.xml"/></children></a>)");
    write("b.xml", R"(<b type="node"><children><node template="a.xml"/></children></b>)");
    auto node = load_node("a.xml");
    // Reaching the limit on elements cuts the tree short but does not discard it, so the top node
    // is still there.
    ASSERT_TRUE(node);
    EXPECT_EQ(logged("builds too many elements"), 1);
}

TEST_F(LoaderTest, EventListsAccumulateUnlessOverridden) {
    write("tpl/ev.xml",
          R"(<t type="screen"><events><list name="appearance"><count/><count/></list></events></t>)");
    auto keep =
        loadText(R"(<n template="tpl/ev.xml"><events><list name="appearance"><count/></list></events></n>)");
    dynamic_cast<NodeExt*>(keep.get())->runEvent("appearance");
    // Lists of the same name are joined: two counts from the template and one from the element
    // make 3.
    EXPECT_EQ(CountingEvent::runs, 3);
    // The counter is shared by all the events, so without this reset the next check would read 4
    // instead of 1.
    CountingEvent::runs = 0;
    auto replaced = loadText(
        R"(<n template="tpl/ev.xml"><events><list name="appearance" override="yes"><count/></list></events></n>)");
    dynamic_cast<NodeExt*>(replaced.get())->runEvent("appearance");
    // With override the element's list replaces the template's two counts instead of adding to
    // them.
    EXPECT_EQ(CountingEvent::runs, 1);
    // Running a list that does not exist is reported by the return value and is not an error.
    EXPECT_FALSE(dynamic_cast<NodeExt*>(replaced.get())->runEvent("missing"));
}

TEST_F(LoaderTest, ParamCollectionElementFillsTheScreensParameters) {
    auto node = loadText(R"(<n type="screen"><paramcollection head="0x20" showmenu="yes"/></n>)");
    auto* ext = dynamic_cast<NodeExt*>(node.get());
    ASSERT_NE(ext, nullptr);
    // Parameters stay as text: "0x20" looks like a pair but is not converted.
    EXPECT_EQ(ext->getParamCollection().get("head"), "0x20");
    EXPECT_EQ(ext->getParamCollection().get("showmenu"), "yes");
}

}  // namespace

namespace {

// A scroll menu as far as the loader sees one.
class FakeScrollMenu : public eng::Layer, public ScrollMenuLoading {
public:
    static eng::RefPtr<FakeScrollMenu> create() { return eng::make<FakeScrollMenu>(); }
    // Null tells the loader that there is no such item yet, which leads it to pushItem.
    eng::Node* getItemByName(const std::string& name) const override {
        for (auto& item : items)
            if (item->getName() == name) return item.get();
        return nullptr;
    }
    // Puts the normal image and the text into the name, so a test can read back what the loader
    // passed. The item becomes a child of the menu and is also listed in items, where the lookup
    // finds it.
    IntrusivePtr<eng::Node> pushItem(const std::string& normal, const std::string&, const std::string&,
                                     const std::string&, const std::string& text) override {
        auto item = eng::Node::create();
        item->setName("made:" + normal + ":" + text);
        addChild(item.get());
        items.push_back(item);
        return item.get();
    }
    // Records the name at the moment of the call, so the loader has to apply a child's properties
    // before adding it.
    void addChildNotScissor(eng::Node* child) override {
        addChild(child);
        outside.push_back(child->getName());
    }
    int getAlignedColums() const override { return 3; }
    // Keeps every call instead of the last value, so a repeated alignment would show as a longer
    // list.
    void align(int columns) override { aligned.push_back(columns); }

    std::vector<eng::RefPtr<eng::Node>> items;
    std::vector<std::string> outside;
    std::vector<int> aligned;
};

TEST_F(LoaderTest, ScrollMenuItemsAreFoundOrMadeAndTheGridAlignedOnce) {
    macros::set("img", "btn.png");
    auto menu = FakeScrollMenu::create();
    // An item made beforehand and renamed, to be found by name below rather than made again.
    menu->pushItem("old.png", "", "", "", "");
    menu->items.back()->setName("kept");
    pugi::xml_document doc;
    // The first entry matches the existing item. The second has no name, so a new item is made
    // from its image and text. The names of the elements themselves play no part.
    doc.load_string(R"(<m><items>
        <a name="kept" tag="1"/>
        <b imageN="##img##" text="play" tag="2"/>
    </items><children_nonscissor><node type="node" name="bar"/></children_nonscissor></m>)");
    xmlLoader::load(menu.get(), doc.document_element());
    ASSERT_EQ(menu->items.size(), 2u);
    EXPECT_EQ(menu->items[0]->getTag(), 1);
    // The macro has to be expanded before the item is made, since the image is an argument of
    // pushItem and not a property set later. The tag below is applied to the finished item.
    EXPECT_EQ(menu->items[1]->getName(), "made:btn.png:play");
    EXPECT_EQ(menu->items[1]->getTag(), 2);
    // One alignment for the whole list, using the 3 columns that the menu itself reports.
    EXPECT_EQ(menu->aligned, std::vector<int>{3});
    EXPECT_EQ(menu->outside, std::vector<std::string>{"bar"});
    // Elsewhere these elements are unread.
    auto plain = eng::Node::create();
    pugi::xml_document other;
    // A plain node has no items to offer, so the same element is treated as unread there.
    other.load_string("<p><items><a/></items></p>");
    xmlLoader::load(plain.get(), other.document_element());
    EXPECT_EQ(logged("xml node will not reading. path=[p/items]"), 1);
}

}  // namespace

namespace {

TEST_F(LoaderTest, ParameterCollectionFilesTakeNamesValuesAndTheirFallbacks) {
    macros::set("dir", "audio/sound/");
    // The entries cover a name attribute, the element's own name in its place, text content in
    // place of a value, and a repeated name.
    write("ini/sounds.xml", R"(<sounds>
        <entry name="click" value="##dir##click.mp3"/>
        <coin value="coin.mp3"/>
        <entry name="hit">hit.mp3</entry>
        <entry name="click" value="second.mp3"/>
    </sounds>)");
    ParamCollection sounds;
    xmlLoader::load_paramcollection(sounds, "ini/sounds.xml");
    // The last entry of a name wins.
    EXPECT_EQ(sounds.get("click"), "second.mp3");
    EXPECT_EQ(sounds.get("coin"), "coin.mp3");
    EXPECT_EQ(sounds.get("hit"), "hit.mp3");
    // The repeated "click" above hides the value with the macro, so its expansion is checked with
    // a file and collection of its own.
    write("ini/first.xml", R"(<s><entry name="click" value="##dir##click.mp3"/></s>)");
    ParamCollection first;
    xmlLoader::load_paramcollection(first, "ini/first.xml");
    EXPECT_EQ(first.get("click"), "audio/sound/click.mp3");
    // A missing file leaves the collection as it was, still with its one entry.
    xmlLoader::load_paramcollection(first, "ini/missing.xml");
    EXPECT_EQ(first.size(), 1u);
}

}  // namespace
