// Properties that belong to one node kind.
#include "engine/menu.h"
#include "engine/progress_bar.h"
#include "engine/shader.h"
#include "engine/sprite.h"
#include "markup/custom_shaders.h"
#include "markup/image_manager.h"
#include "markup/text.h"
#include "tests/markup/xml_loader_fixture.h"

namespace {

// Builds small XML elements from strings through the real loader and checks what sprites, progress
// bars, menu items and labels take from their attributes. The fixture adds a sprite sheet to the
// base set-up, so image names starting with "tiny::" resolve. Its typed load helper turns one
// string into one node, and the tests then read the node's state or count log lines. The label
// test at the end uses the base fixture directly, since it needs no sheet.
class KindProperties : public LoaderTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: it creates the resource folder that the fixtures are
        // copied into and points the file service at it.
        LoaderTest::SetUp();
        copyEngineFixtures({"tiny_sheet.plist", "tiny_sheet.png"});
        ImageManager::shared().load_plist("tiny_sheet.plist", "tiny");
    }
    // Gives null when the loader builds nothing or a node of another class than T, so tests assert
    // the result before using it. The document dies on return; only the node is kept.
    template <class T>
    IntrusivePtr<T> load(const std::string& text) {
        pugi::xml_document doc;
        doc.load_string(text.c_str());
        IntrusivePtr<eng::Node> node = xmlLoader::load_node(doc.document_element());
        return IntrusivePtr<T>(dynamic_cast<T*>(node.get()));
    }
};

TEST_F(KindProperties, SpriteImagesComeFromFramesOrFiles) {
    auto framed = load<eng::Sprite>(R"(<s type="sprite" image="tiny::walk_02.png" blending="additive"/>)");
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->getSpriteFrame(), ImageManager::shared().spriteFrame("tiny::walk_02.png"));
    EXPECT_EQ(framed->getBlendFunc(), eng::BlendFunc::additive());
    // Without a "::" prefix the image is the file itself, and "0x0,8x4" reads as origin 0,0 with
    // width 8 and height 4.
    auto filed = load<eng::Sprite>(R"(<s type="sprite" image="tiny_sheet.png" texturerect="0x0,8x4"/>)");
    ASSERT_TRUE(filed);
    EXPECT_EQ(filed->getTextureRect(), eng::Rect(0, 0, 8, 4));
    // A sprite property on a plain node is taken and does nothing.
    auto plain = eng::Node::create();
    EXPECT_TRUE(xmlLoader::setProperty(plain.get(), "image", "tiny_sheet.png"));
    // The same plain node refuses "percent", so the result of setProperty depends on the property
    // and not just on the node.
    EXPECT_FALSE(xmlLoader::setProperty(plain.get(), "percent", "5"));
}

TEST_F(KindProperties, ProgressBarsAreBuiltWithoutAnImageAndTakeOneLater) {
    auto bar = load<eng::ProgressBar>(
        R"(<p type="progresstimer" image="tiny::walk_01.png" progresstype="radial" percent="40" midpoint="0x0.5"
            barchangerate="1x0"/>)");
    ASSERT_TRUE(bar);
    ASSERT_NE(bar->getSprite(), nullptr);
    // "radial" with no direction given means clockwise.
    EXPECT_EQ(bar->getType(), eng::ProgressType::RadialClockwise);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 40);
    EXPECT_EQ(bar->getMidpoint(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(bar->getBarChangeRate(), eng::Vec2(1, 0));
}

TEST_F(KindProperties, ShaderProgramsAreSharedByName) {
    // The attribute names the pair without an extension; the contents are mere placeholders.
    write("shaders/glow.vsh", "v");
    write("shaders/glow.fsh", "f");
    auto a = load<eng::Sprite>(R"(<s type="sprite" shaderprogram="shaders/glow"/>)");
    auto b = load<eng::Sprite>(R"(<s type="sprite" shaderprogram="shaders/glow"/>)");
    auto gray = load<eng::Sprite>(R"(<s type="sprite" shaderprogram="grayscale"/>)");
    ASSERT_TRUE(a && b && gray);
    EXPECT_NE(a->getShaderProgram(), nullptr);
    EXPECT_EQ(a->getShaderProgram(), b->getShaderProgram());
    // One entry after three loads: both glow sprites share it, and "grayscale" comes from the
    // engine's own library.
    EXPECT_EQ(CustomShadersCache::shared().size(), 1u);
    EXPECT_EQ(gray->getShaderProgram(), eng::ShaderLibrary::instance().builtin("grayscale"));
    load<eng::Sprite>(R"(<s type="sprite" shaderprogram="shaders/none"/>)");
    EXPECT_EQ(logged("cannot create GL shader program by name shaders/none"), 1);
}

TEST_F(KindProperties, AnimationRunsAtOnceAndNamedActionsAreKept) {
    auto node = load<RecordingScreen>(R"(<n type="screen" animation="MoveBy[1,10,0]">
        <actions><action name="shake" value="RotateBy[0.1,5]"/></actions></n>)");
    ASSERT_TRUE(node);
    // A count of 1 shows that "shake" was stored without being started.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NE(node->getAction("shake"), nullptr);
    EXPECT_EQ(node->getAction("missing"), nullptr);
}

TEST_F(KindProperties, MenuItemCallbacksComeFromTheLoadingScreen) {
    auto screen = RecordingScreen::create();
    int pressed = 0;
    screen->handlers["buy"] = [&](eng::Ref*) { ++pressed; };
    pugi::xml_document doc;
    doc.load_string(R"(<s><children><node type="menu" name="menu"/></children></s>)");
    xmlLoader::load(screen.get(), doc.document_element());
    auto item = eng::ImageMenuItem::create(eng::Sprite::create());
    // Setting a property outside a load needs the screen booked by hand, so that "buy" is looked
    // up in its handlers.
    xmlLoader::bookDirectory(screen.get());
    xmlLoader::setProperty(item.get(), "callback", "buy");
    xmlLoader::unbookDirectory(screen.get());
    // The screen is already unbooked here: the callback was resolved when the property was set.
    item->activate();
    EXPECT_EQ(pressed, 1);
    // A description nobody knows leaves the item without an action.
    xmlLoader::setProperty(item.get(), "callback", "unknown");
    item->activate();
    // Still 1, so the failed lookup also removed the earlier "buy" action.
    EXPECT_EQ(pressed, 1);
    xmlLoader::setProperty(item.get(), "enabled", "no");
    EXPECT_FALSE(item->isEnabled());
}

}  // namespace

namespace {

TEST_F(LoaderTest, LabelTextIsExpandedLocalisedAndExpandedAgainKeepingItsSource) {
    write("lang/lang.xml",
          R"(<lang><languages default="en"><language en="lang/en.plist"/></languages></lang>)");
    write("lang/en.plist",
          R"(<plist version="1.0"><dict><key>greet</key><string>Hello ##who##</string></dict></plist>)");
    // The text goes from "##id##" to "greet", then to the localised "Hello ##who##", and last to
    // "Hello Ann".
    macros::set("id", "greet");
    macros::set("who", "Ann");
    pugi::xml_document doc;
    doc.load_string(R"(<l type="label" text="##id##" textalign="center" textwidth="300"
        enableshadow="color:FF0000FF" strech="100x20:min"/>)");
    auto node = xmlLoader::load_node(doc.document_element());
    auto* label = dynamic_cast<Text*>(node.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello Ann");
    EXPECT_EQ(label->getSourceString(), "##id##");
    EXPECT_FLOAT_EQ(label->getWidth(), 300);
    EXPECT_EQ(label->getStretch().mode, StrechMode::min);
    // Changing the shown text leaves the source alone, so it still holds the unexpanded attribute.
    label->setString("other");
    EXPECT_EQ(label->getSourceString(), "##id##");
    // Both type names make the localised label.
    EXPECT_TRUE(Factory::shared().build<Text>("bmlabel"));
}

}  // namespace
