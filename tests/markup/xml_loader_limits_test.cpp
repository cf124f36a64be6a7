// Screens too large to build and templates that lead back to themselves.
#include "tests/markup/xml_loader_fixture.h"

namespace {

// Each case of a table starts with no file parsed and no line logged.
void forgetEarlierLoads() {
    resetLogOnce();
    eng::Platform::instance().clearLog();
    xmlLoader::clearFileCache();
}

std::string manyPlainNodes(int count) {
    std::string text;
    text.reserve(size_t(count) * 21);
    for (int i = 0; i < count; ++i) text += "<node type=\"node\"/>\n";
    return text;
}

TEST_F(LoaderTest, AScreenOfTooManyElementsStopsAtTheLimitWhereverTheNodesStand) {
    // 250,000 elements, more than one load builds, directly in the screen or one level down.
    const std::string nodes = manyPlainNodes(250000);
    struct Case {
        const char* where;
        std::string text;
        std::vector<const char*> path;  // child names down to the long list
    } cases[] = {
        {"in the screen", "<s type=\"layer\"><children>" + nodes + "</children></s>", {}},
        {"in a panel",
         "<s type=\"layer\"><children><node type=\"node\" name=\"panel\"><children>" + nodes +
             "</children></node></children></s>",
         {"panel"}},
    };
    for (const auto& c : cases) {
        forgetEarlierLoads();
        write("big.xml", c.text);
        auto screen = xmlLoader::load_node("big.xml");
        ASSERT_TRUE(screen) << c.where;
        eng::Node* list = screen.get();
        for (const char* name : c.path) list = list->getChildByName(name);
        ASSERT_NE(list, nullptr) << c.where;
        // What was built before the limit stays; nothing after it is added.
        EXPECT_LT(list->getChildrenCount(), 200000u) << c.where;
        EXPECT_GT(list->getChildrenCount(), 199000u) << c.where;
        EXPECT_EQ(logged("node file builds too many elements, stopped in [big.xml]"), 1) << c.where;
    }
}

TEST_F(LoaderTest, ScrollMenuItemsStopAtTheElementLimitToo) {
    // Items are made by the menu itself, so the list checks the limit before each one.
    write("tpl/heavy.xml", "<t type=\"node\"><children>" + manyPlainNodes(1000) + "</children></t>");
    std::string items;
    for (int i = 0; i < 250; ++i) items += "<item template=\"tpl/heavy.xml\"/>";
    pugi::xml_document doc;
    doc.load_string(("<m><items>" + items + "</items></m>").c_str());

    class CountingMenu : public eng::Layer, public ScrollMenuLoading {
    public:
        eng::Node* getItemByName(const std::string&) const override { return nullptr; }
        IntrusivePtr<eng::Node> pushItem(const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&) override {
            ++made;
            auto item = eng::Node::create();
            addChild(item.get());
            return item.get();
        }
        void addChildNotScissor(eng::Node* child) override { addChild(child); }
        int getAlignedColums() const override { return 1; }
        void align(int) override {}
        int made = 0;
    };
    auto menu = eng::make<CountingMenu>();
    xmlLoader::load(menu.get(), doc.document_element());
    EXPECT_LT(menu->made, 250);
    EXPECT_GT(menu->made, 190);
    EXPECT_EQ(logged("builds too many elements"), 1);
}

TEST_F(LoaderTest, TemplateCyclesAreReportedAsCyclesNamingTheirFiles) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        const char* load;
        std::vector<std::string> lines;  // each logged once
    } cases[] = {
        {"a template of itself",
         {{"loop.xml", R"(<t type="node" template="loop.xml" name="loop"/>)"}},
         "loop.xml",
         {"node file nests too deep: templates form a cycle [loop.xml > loop.xml]"}},
        {"two files that hold each other as children",
         {{"a.xml", R"(<a type="node"><children><node template="b.xml"/></children></a>)"},
          {"b.xml", R"(<b type="node"><children><node template="a.xml"/></children></b>)"}},
         "a.xml",
         {"node file nests too deep: templates form a cycle [a.xml > b.xml > a.xml]"}},
        {"two files that hold each other twice",
         {{"a.xml", R"(<a type="node" template="b.xml"><children><node template="a.xml"/></children></a>)"},
          {"b.xml", R"(<b type="node"><children><node template="a.xml"/></children></b>)"}},
         "a.xml",
         {"node file builds too many elements: templates form a cycle ["}},
    };
    for (const auto& c : cases) {
        forgetEarlierLoads();
        for (const auto& [name, text] : c.files) write(name, text);
        auto node = xmlLoader::load_node(c.load);
        ASSERT_TRUE(node) << c.what;
        for (const auto& line : c.lines) EXPECT_EQ(logged(line), 1) << c.what << ": " << line;
        // A template the limit refused is no missing node type.
        EXPECT_EQ(logged("node type is not registered"), 0) << c.what;
    }
}

}  // namespace

namespace {

TEST_F(LoaderTest, AMissingTemplateIsLoggedWithTheElementThatNamesIt) {
    write("screen.xml", R"(<s type="layer"><children>
        <node template="tpl/gone.xml" name="typed" type="node"/>
        <node template="tpl/gone.xml" name="untyped"/>
    </children></s>)");
    auto screen = xmlLoader::load_node("screen.xml");
    ASSERT_TRUE(screen);
    // The element's own type still builds it; without one it is left out.
    EXPECT_EQ(childNames(screen.get()), std::vector<std::string>{"typed"});
    EXPECT_EQ(logged("template file is missing: [tpl/gone.xml] path=[s/children/node]"), 1);
    EXPECT_EQ(logged("node type is not registered"), 0);
}

}  // namespace
