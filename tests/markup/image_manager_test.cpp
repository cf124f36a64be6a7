/*
 * Sprite sheets are loaded into the shared ImageManager and looked up again as "prefix::frame".
 * Two sheets with equal frame names over one texture show that the prefix keeps their frames apart
 * and that unloading one leaves the other whole. Loading, reserving, unloading and making sprites
 * all go through the same store, so the tests watch its frame count and the engine's texture
 * cache.
 */
#include "markup/image_manager.h"

#include "tests/markup/xml_loader_fixture.h"

namespace {

class ImageManagerTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        // The copy is made from the file this call brings into the root, so it has to come first.
        copyEngineFixtures({"tiny_sheet.plist", "tiny_sheet.png"});
        // A second sheet with the same frame names over the same texture.
        std::filesystem::copy_file(root / "tiny_sheet.plist", root / "copy.plist");
    }
    ImageManager& images() { return ImageManager::shared(); }
};

TEST_F(ImageManagerTest, FramesAreKeyedBySheetName) {
    images().load_plist("tiny_sheet.plist", "hero");
    images().load_plist("copy.plist", "enemy");
    EXPECT_NE(images().spriteFrame("hero::walk_01.png"), nullptr);
    EXPECT_NE(images().spriteFrame("enemy::walk_01.png"), nullptr);
    EXPECT_EQ(images().spriteFrame("walk_01.png"), nullptr);
    // Two frames from each of the two sheets; equal frame names have not overwritten one another.
    EXPECT_EQ(images().frameCount(), 4u);
    // Without a name the sheet path is the prefix.
    images().unload_plist("enemy");
    images().load_plist("copy.plist");
    EXPECT_NE(images().spriteFrame("copy.plist::walk_02.png"), nullptr);
}

TEST_F(ImageManagerTest, ASheetLoadsOnceWhateverItsName) {
    macros::set("sheet", "tiny_sheet");
    images().load_plist("##sheet##.plist", "first");
    // The macro in the first call expands to this same path, so this call does nothing and
    // "second" never becomes a prefix.
    images().load_plist("tiny_sheet.plist", "second");
    EXPECT_NE(images().spriteFrame("first::walk_02.png"), nullptr);
    EXPECT_EQ(images().spriteFrame("second::walk_02.png"), nullptr);
    EXPECT_NE(images().textureForPLIST("tiny_sheet.plist"), nullptr);
}

TEST_F(ImageManagerTest, UnloadingRemovesOnlyTheExactPrefix) {
    images().load_plist("tiny_sheet.plist", "ui");
    images().load_plist("copy.plist", "ui2");
    // "ui" is also the beginning of "ui2", so a match on the bare beginning of the key would
    // remove both sheets.
    images().unload_plist("ui");
    EXPECT_EQ(images().spriteFrame("ui::walk_01.png"), nullptr);
    EXPECT_NE(images().spriteFrame("ui2::walk_01.png"), nullptr);
    EXPECT_EQ(images().frameCount(), 2u);
}

TEST_F(ImageManagerTest, ReservedSheetsUnloadTogether) {
    images().load_plist("tiny_sheet.plist");
    images().load_plist("copy.plist", "other");
    // Sheets are reserved by prefix: the first was loaded without a name, so its path serves as
    // one.
    images().addUnloadPlist("tiny_sheet.plist");
    images().addUnloadPlist("other");
    images().unloadReservedPlists();
    EXPECT_EQ(images().frameCount(), 0u);
    EXPECT_TRUE(images().reservedPlists().empty());
    EXPECT_EQ(images().textureForPLIST("tiny_sheet.plist"), nullptr);
    // With both sheets gone the texture they shared must leave the engine's cache too.
    EXPECT_EQ(eng::TextureCache::instance().cachedCount(), 0u);
}

TEST_F(ImageManagerTest, SpritesComeFromFramesOrElseFromImageFiles) {
    images().load_plist("tiny_sheet.plist", "hero");
    auto fromFrame = images().sprite("hero::walk_02.png");
    ASSERT_TRUE(fromFrame);
    // 20x28 is the size of the one frame, while the file below gives the whole 64x32 image.
    EXPECT_EQ(fromFrame->getContentSize(), eng::Size(20, 28));
    auto fromFile = images().sprite("tiny_sheet.png");
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->getContentSize(), eng::Size(64, 32));
}

}  // namespace
