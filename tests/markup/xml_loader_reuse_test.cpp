// Parsed files serve every load, and named elements find their nodes among many siblings.
#include "engine/sprite.h"
#include "tests/markup/xml_loader_fixture.h"

namespace {

TEST_F(LoaderTest, OneParsedTemplateServesEveryCardAndEveryLoad) {
    write("tpl/card.xml", R"(<t type="node" size="20x10"><children>
        <node type="node" name="caption" tag="##index##"/><node type="node" name="price"/>
    </children></t>)");
    write("screen.xml", R"(<s type="layer"><children>
        <node template="tpl/card.xml" name="first" macroses="index:1"/>
        <node template="tpl/card.xml" name="second" macroses="index:2"/>
        <node template="tpl/card.xml" name="third" macroses="index:3"><children>
            <node name="caption" tag="30"/>
        </children></node>
        <node template="tpl/card.xml" name="fourth" macroses="index:##base##"/>
    </children></s>)");
    for (int load = 0; load < 2; ++load) {
        // A definition that holds a macro takes the macros of each load.
        macros::set("base", load == 0 ? "40" : "41");
        auto screen = xmlLoader::load_node("screen.xml");
        ASSERT_TRUE(screen);
        ASSERT_EQ(childNames(screen.get()), (std::vector<std::string>{"first", "second", "third", "fourth"}));
        int tags[] = {1, 2, 30, 40 + load};
        for (int i = 0; i < 4; ++i) {
            eng::Node* card = screen->getChildren()[size_t(i)].get();
            EXPECT_EQ(childNames(card), (std::vector<std::string>{"caption", "price"})) << load << " " << i;
            EXPECT_EQ(card->getContentSize(), eng::Size(20, 10));
            EXPECT_EQ(card->getChildByName("caption")->getTag(), tags[i]) << load << " " << i;
        }
    }
    // The document handed out is the file as written.
    pugi::xml_document doc;
    ASSERT_TRUE(xmlLoader::parseNodeFile("screen.xml", doc));
    EXPECT_STREQ(doc.document_element().child("children").child("node").attribute("template").value(),
                 "tpl/card.xml");
}

// Forgets every parsed file when it is given "custom".
class CacheDropper : public eng::Node, public NodeExt {
public:
    static eng::RefPtr<CacheDropper> create() { return eng::make<CacheDropper>(); }
    bool setProperty(const std::string& name, const std::string&) override {
        if (name != "custom") return false;
        xmlLoader::clearFileCache();
        return true;
    }
};

TEST_F(LoaderTest, DroppingTheFileCacheDuringALoadLeavesTheLoadWhole) {
    Factory::shared().book<CacheDropper>("dropper");
    write("tpl/box.xml", R"(<t type="dropper" custom="1" name="box"><children>
        <node type="node" name="after"/></children></t>)");
    write("screen.xml", R"(<s type="layer"><children><node template="tpl/box.xml"/>
        <node type="node" name="last"/></children></s>)");
    auto screen = xmlLoader::load_node("screen.xml");
    ASSERT_TRUE(screen);
    EXPECT_EQ(childNames(screen.get()), (std::vector<std::string>{"box", "last"}));
    EXPECT_EQ(childNames(screen->getChildByName("box")), std::vector<std::string>{"after"});
}

TEST_F(LoaderTest, NamedElementsFindTheirNodesAmongThousandsOfSiblings) {
    write("tpl/named.xml", R"(<t type="node" name="fromtemplate"/>)");
    auto parent = eng::Node::create();
    for (int i = 0; i < 2000; ++i) {
        auto child = eng::Node::create();
        child->setName("c" + std::to_string(i));
        parent->addChild(child.get());
    }
    eng::Node* c1500 = parent->getChildByName("c1500");
    eng::Node* c10 = parent->getChildByName("c10");
    eng::Node* c20 = parent->getChildByName("c20");
    pugi::xml_document doc;
    doc.load_string(R"(<r><children>
        <node name="c1500" tag="1"/>
        <node type="node" name="fresh"/>
        <node name="fresh" tag="2"/>
        <node template="tpl/named.xml"/>
        <node name="fromtemplate" tag="6"/>
        <node path="c10" name="renamed"/>
        <node name="renamed" tag="3"/>
        <node name="c30"><children><node path="../c20" name="reached"/></children></node>
        <node name="reached" tag="4"/>
        <node name="c1999" tag="5"/>
    </children></r>)");
    xmlLoader::load(parent.get(), doc.document_element());

    // Two new children ("fresh", "fromtemplate"); every other element found its node, also
    // one named by its template only.
    EXPECT_EQ(parent->getChildrenCount(), 2002u);
    EXPECT_EQ(parent->getChildByName("fromtemplate")->getTag(), 6);
    EXPECT_EQ(c1500->getTag(), 1);
    EXPECT_EQ(parent->getChildByName("fresh")->getTag(), 2);
    // A node renamed by one element is found under its new name by the next, also when an
    // element deeper down renamed it through a path.
    EXPECT_EQ(c10->getName(), "renamed");
    EXPECT_EQ(c10->getTag(), 3);
    EXPECT_EQ(c20->getName(), "reached");
    EXPECT_EQ(c20->getTag(), 4);
    EXPECT_EQ(parent->getChildByName("c1999")->getTag(), 5);
}

}  // namespace

namespace {

TEST_F(LoaderTest, APropertyBookedAfterAFileWasReadReachesItsElementsByNumber) {
    write("screen.xml", R"(<s type="screen" volley="5"/>)");
    auto before = xmlLoader::load_node("screen.xml");
    ASSERT_TRUE(before);
    EXPECT_EQ(logged("property with name[0] not dispathed"), 1);

    // The file stays parsed; its attribute names are resolved again with the new table.
    xmlLoader::bookProperty("volley", xmlLoader::kUserProperty + 7);
    resetLogOnce();
    eng::Platform::instance().clearLog();
    auto after = xmlLoader::load_node("screen.xml");
    ASSERT_TRUE(after);
    EXPECT_EQ(logged("property with name["), 0);
    EXPECT_EQ(dynamic_cast<RecordingScreen*>(after.get())->received, std::vector<std::string>{"volley=5"});
}

}  // namespace

// Values read once with the document are what every later load applies; a value holding a
// macro is read afresh each load.
TEST_F(LoaderTest, ValuesReadWithTheDocumentServeEveryLoadAlike) {
    write("card.xml", R"(<n type="node" pos="3x4" x="5.5" rotation="-90" scale="2x3" size="20x10"
        visible="no" z="7" globalzorder="9" center="0.25x1" tag="42" cascadecolor="yes"
        cascadeopacity="yes" opacity="300" color="FF8000" name="card"><children>
        <node type="node" name="one" scale="1.5" y="2e1" tag="##t##" opacity="-4"/>
    </children></n>)");
    for (int load = 0; load < 3; ++load) {
        macros::set("t", std::to_string(load));
        auto node = xmlLoader::load_node("card.xml");
        ASSERT_TRUE(node);
        EXPECT_EQ(node->getPosition(), eng::Vec2(5.5f, 4)) << load;
        EXPECT_FLOAT_EQ(node->getRotation(), -90) << load;
        EXPECT_FLOAT_EQ(node->getScaleX(), 2) << load;
        EXPECT_FLOAT_EQ(node->getScaleY(), 3) << load;
        EXPECT_EQ(node->getContentSize(), eng::Size(20, 10)) << load;
        EXPECT_FALSE(node->isVisible()) << load;
        EXPECT_EQ(node->getLocalZOrder(), 7) << load;
        EXPECT_FLOAT_EQ(node->getGlobalZOrder(), 9) << load;
        EXPECT_EQ(node->getAnchorPoint(), eng::Vec2(0.25f, 1)) << load;
        EXPECT_EQ(node->getTag(), 42) << load;
        EXPECT_TRUE(node->isCascadeColorEnabled()) << load;
        EXPECT_TRUE(node->isCascadeOpacityEnabled()) << load;
        EXPECT_EQ(node->getOpacity(), 255) << load;
        EXPECT_EQ(node->getColor(), (eng::Color3B{255, 128, 0})) << load;
        eng::Node* one = node->getChildByName("one");
        ASSERT_TRUE(one);
        EXPECT_FLOAT_EQ(one->getScaleX(), 1.5f) << load;
        EXPECT_FLOAT_EQ(one->getScaleY(), 1.5f) << load;
        EXPECT_FLOAT_EQ(one->getPositionY(), 20) << load;
        EXPECT_EQ(one->getTag(), load) << load;
        EXPECT_EQ(one->getOpacity(), 0) << load;
    }
}

namespace {

// A template is found where the file service finds it at the time of each load: another
// search path (a language, a content pack) gives another file to the same screen.
TEST_F(LoaderTest, TemplatesFollowTheSearchPathsFromLoadToLoad) {
    write("screen.xml", R"(<s type="layer"><children>
        <node template="tpl/card.xml" name="first"/><node template="tpl/card.xml" name="second"/>
    </children></s>)");
    write("small/tpl/card.xml", R"(<t type="node" size="20x10"/>)");
    write("large/tpl/card.xml", R"(<t type="sprite" size="40x30"/>)");
    auto& files = eng::FileService::instance();
    const struct {
        const char* folder;
        eng::Size size;
        bool sprite;
    } cases[] = {{"small", eng::Size(20, 10), false},
                 {"large", eng::Size(40, 30), true},
                 {"small", eng::Size(20, 10), false}};
    for (const auto& c : cases) {
        files.setSearchPaths({c.folder, ""});
        auto screen = xmlLoader::load_node("screen.xml");
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->getChildrenCount(), 2u) << c.folder;
        for (const auto& card : screen->getChildren()) {
            EXPECT_EQ(card->getContentSize(), c.size) << c.folder << " " << card->getName();
            EXPECT_EQ(dynamic_cast<eng::Sprite*>(card.get()) != nullptr, c.sprite) << c.folder;
        }
    }
}

}  // namespace

namespace {

// A value made of one macro reads as the text path reads its expansion, whatever the macro
// holds and however the table changed between loads.
TEST_F(LoaderTest, AValueOfOneMacroReadsAsItsExpansionFromLoadToLoad) {
    write("card.xml", R"(<n type="node" tag="##t##" pos="##p##"><children>
        <node type="node" name="one" rotation="##t##"/></children></n>)");
    const struct {
        const char* t;  // null: not defined
        const char* p;
    } cases[] = {{"7", "3x4"}, {nullptr, nullptr}, {"##u##", "1x##u##"}, {"1#2", "#5x6"}, {"12", "8x9"}};
    for (const auto& c : cases) {
        macros::clear();
        macros::set("u", "9");
        if (c.t) macros::set("t", c.t);
        if (c.p) macros::set("p", c.p);
        auto node = xmlLoader::load_node("card.xml");
        ASSERT_TRUE(node);
        auto expected = eng::Node::create();
        xmlLoader::setProperty(expected.get(), "tag", macros::parse("##t##"));
        xmlLoader::setProperty(expected.get(), "pos", macros::parse("##p##"));
        xmlLoader::setProperty(expected.get(), "rotation", macros::parse("##t##"));
        EXPECT_EQ(node->getTag(), expected->getTag()) << (c.t ? c.t : "undefined");
        EXPECT_EQ(node->getPosition(), expected->getPosition()) << (c.p ? c.p : "undefined");
        ASSERT_TRUE(node->getChildByName("one"));
        EXPECT_FLOAT_EQ(node->getChildByName("one")->getRotation(), expected->getRotation());
    }
    // The last case's values, as a check that the comparison reads something.
    EXPECT_EQ(xmlLoader::load_node("card.xml")->getTag(), 12);
}

}  // namespace

namespace {

// A list walked through its document's readings gives the nodes a list of another document
// gives: "node" children only, in order, whatever else the list holds.
TEST_F(LoaderTest, AListOfACachedFileLoadsAsTheSameListOfAnyDocument) {
    const std::string text = R"(<s type="layer"><children>
        text <node type="node" name="a"/><other name="skipped"/>
        <node type="node" name="b"><children><node type="node" name="b1"/>tail</children></node>
        <![CDATA[ data ]]><node type="sprite" name="c"/><node name="a" tag="5"/>
    </children></s>)";
    write("mixed.xml", text);
    auto cached = xmlLoader::load_node("mixed.xml");
    ASSERT_TRUE(cached);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    auto other = eng::Layer::create();
    xmlLoader::load(other.get(), doc.document_element());
    for (eng::Node* screen : {cached.get(), static_cast<eng::Node*>(other.get())}) {
        EXPECT_EQ(childNames(screen), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(childNames(screen->getChildByName("b")), std::vector<std::string>{"b1"});
        EXPECT_EQ(screen->getChildByName("a")->getTag(), 5);
    }
}

}  // namespace
