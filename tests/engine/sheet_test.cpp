/*
 * Tests the path from a plist sprite sheet to usable frames, in two layers. Parsing works on text
 * alone and is fed small documents built in place; reading also finds the texture, loads it and
 * checks the frames against its size, so those tests write real files to a temporary directory.
 * Problems are reported through the return value, the log or both: a bad frame costs only itself,
 * while a missing texture costs the whole sheet. The animation test covers the objects that play
 * such frames.
 */
#include "engine/sheet.h"

#include <filesystem>
#include <fstream>

#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

// Wraps the body as a single frame named f.png. The metadata must be a complete key and dict pair,
// or empty to leave it out, because it is pasted in beside the frames dict.
std::string sheetDoc(const std::string& frameBody, const std::string& metadata) {
    return "<plist><dict><key>frames</key><dict><key>f.png</key><dict>" + frameBody + "</dict></dict>" +
           metadata + "</dict></plist>";
}

TEST(SheetParse, ReadsEachFrameLayout) {
    struct Case {
        const char* what;
        std::string doc;
    };
    // The cases describe the same frame in different key sets, so one group of checks serves them
    // all. Format 0 spells out loose numbers, and its originalWidth of -14 must come out as 14.
    // The last case has no metadata, so the layout has to be recognised from the keys present.
    const Case cases[] = {
        {"format 0",
         sheetDoc(
             "<key>x</key><integer>2</integer><key>y</key><integer>3</integer>"
             "<key>width</key><integer>10</integer><key>height</key><integer>12</integer>"
             "<key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
             "<key>originalWidth</key><integer>-14</integer><key>originalHeight</key><integer>16</integer>",
             "<key>metadata</key><dict><key>format</key><integer>0</integer></dict>")},
        {"format 2",
         sheetDoc("<key>frame</key><string>{{2,3},{10,12}}</string><key>offset</key><string>{1,-2}</string>"
                  "<key>rotated</key><true/><key>sourceSize</key><string>{14,16}</string>",
                  "<key>metadata</key><dict><key>format</key><integer>2</integer></dict>")},
        {"format 3",
         sheetDoc("<key>textureRect</key><string>{{2,3},{10,12}}</string><key>spriteOffset</"
                  "key><string>{1,-2}</string>"
                  "<key>textureRotated</key><true/><key>spriteSourceSize</key><string>{14,16}</string>",
                  "<key>metadata</key><dict><key>format</key><integer>3</integer></dict>")},
        {"format told by the keys",
         sheetDoc("<key>frame</key><string>{{2,3},{10,12}}</string><key>offset</key><string>{1,-2}</string>"
                  "<key>rotated</key><true/><key>sourceSize</key><string>{14,16}</string>",
                  "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sheet = parseSpriteSheet(c.doc);
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->frames.size(), 1u);
        const SheetFrameInfo& f = sheet->frames[0];
        EXPECT_EQ(f.name, "f.png");
        EXPECT_EQ(f.rect, Rect(2, 3, 10, 12));
        EXPECT_EQ(f.offset, Vec2(1, -2));
        EXPECT_EQ(f.sourceSize, Size(14, 16));
        // The format 0 case is the one without a rotation key, and a missing key means not
        // rotated.
        EXPECT_EQ(f.rotated, std::string(c.what) != "format 0");
    }
}

TEST(SheetParse, SkipsFramesWithoutARectangleAndRefusesNonSheets) {
    // The rectangle has two numbers instead of four: the frame is skipped, yet the sheet still
    // counts as valid. A document without a frames dict is refused outright.
    auto sheet = parseSpriteSheet(sheetDoc("<key>frame</key><string>{{1,2}}</string>", ""));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->frames.empty());
    EXPECT_FALSE(parseSpriteSheet("<plist><dict><key>other</key><true/></dict></plist>"));
    EXPECT_FALSE(parseSpriteSheet("garbage"));
}

TEST(SheetTexturePath, ComesFromTheMetadataOrTheSheetName) {
    // A metadata name is resolved against the sheet's directory; an empty one falls back to the
    // sheet's own name with its extension replaced by .png.
    EXPECT_EQ(sheetTexturePath("units/knight.plist", "knight_tex.png"), "units/knight_tex.png");
    EXPECT_EQ(sheetTexturePath("units/knight.plist", ""), "units/knight.png");
    EXPECT_EQ(sheetTexturePath("knight", ""), "knight.png");
    // The dot belongs to the directory, so it must not be taken for the start of an extension;
    // cutting there would give a.png.
    EXPECT_EQ(sheetTexturePath("a.dir/knight", ""), "a.dir/knight.png");
}

class SheetReadTest : public test::MediaTest {};

TEST_F(SheetReadTest, ReturnsFramesSortedByNameOnTheSheetTexture) {
    auto sheet = readSpriteSheet(test::dataPath("tiny_sheet.plist"));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->texture);
    EXPECT_EQ(sheet->texture->getContentSize(), Size(64, 32));
    ASSERT_EQ(sheet->frames.size(), 2u);
    EXPECT_EQ(sheet->frames[0].name, "walk_01.png");
    EXPECT_EQ(sheet->frames[1].name, "walk_02.png");
    // The frame comes back as a raw pointer, so the sheet is kept alive while it is used.
    SpriteFrame* f = sheet->find("walk_02.png");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getTexture(), sheet->texture.get());
    EXPECT_TRUE(f->isRotated());
    // The rectangle keeps the picture's upright size, 16 x 24, even though the frame is marked as
    // rotated.
    EXPECT_EQ(f->getRect(), Rect(32, 0, 16, 24));
    EXPECT_EQ(f->getOriginalSize(), Size(20, 28));
    EXPECT_EQ(sheet->find("walk_03.png"), nullptr);
}

TEST_F(SheetReadTest, WithoutATextureNameTheSheetNameWithPngIsUsed) {
    std::string dir = tmp();
    test::writePng(dir, "plain.png", 16, 16);
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before it is read.
    std::ofstream(dir + "/plain.plist") << sheetDoc("<key>frame</key><string>{{0,0},{8,8}}</string>", "");
    auto sheet = readSpriteSheet(dir + "/plain.plist");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->texturePath, dir + "/plain.png");
    EXPECT_EQ(sheet->frames.size(), 1u);
}

TEST_F(SheetReadTest, ATextureNotWhereTheMetadataSaysIsFoundBesideTheSheet) {
    // Packers write the path they ran from; the image was shipped beside the sheet.
    const char* names[] = {"test_pack_image/output/test.png", "C:\\packer\\output\\test.png",
                           "/home/artist/output/test.png"};
    std::string dir = tmp();
    test::writePng(dir, "test.png", 16, 16);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Opening the stream truncates the file, so each round replaces the sheet of the round
        // before.
        std::ofstream(dir + "/packed.plist")
            << sheetDoc("<key>frame</key><string>{{0,0},{8,8}}</string>",
                        std::string("<key>metadata</key><dict><key>textureFileName</key><string>") + name +
                            "</string></dict>");
        auto sheet = readSpriteSheet(dir + "/packed.plist");
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->texturePath, dir + "/test.png");
        EXPECT_EQ(sheet->frames.size(), 1u);
        // The name is part of the expected line, so a line logged in an earlier round cannot
        // satisfy this check.
        EXPECT_TRUE(logged(std::string("names its texture \"") + name + "\", which is not there; using \"" +
                           dir + "/test.png\" beside the sheet"));
    }
}

TEST_F(SheetReadTest, ATextureWhereTheMetadataSaysIsReadFromThereAndQuietly) {
    std::string dir = tmp();
    std::filesystem::create_directories(dir + "/output");
    test::writePng(dir + "/output", "test.png", 16, 16);
    // A decoy beside the sheet: the fallback location also has a file of the right name, and the
    // path named by the metadata must win over it.
    test::writePng(dir, "test.png", 8, 8);
    std::ofstream(dir + "/packed.plist") << sheetDoc(
        "<key>frame</key><string>{{0,0},{8,8}}</string>",
        "<key>metadata</key><dict><key>textureFileName</key><string>output/test.png</string></dict>");
    auto sheet = readSpriteSheet(dir + "/packed.plist");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->texturePath, dir + "/output/test.png");
    EXPECT_FALSE(logged("which is not there"));
}

TEST_F(SheetReadTest, FramesOutsideTheTextureAreDroppedWithALogLine) {
    std::string dir = tmp();
    test::writePng(dir, "small.png", 16, 16);
    // In x the frame ends at 8 + 16 = 24, past the 16 pixel edge; in y it ends at 12 and fits.
    // Overrunning on one axis is enough to be dropped.
    std::ofstream(dir + "/small.plist") << sheetDoc("<key>frame</key><string>{{8,8},{16,4}}</string>", "");
    auto sheet = readSpriteSheet(dir + "/small.plist");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->frames.empty());
    EXPECT_TRUE(logged("outside its texture"));
}

TEST_F(SheetReadTest, AMissingSheetOrTextureGivesNothing) {
    EXPECT_FALSE(readSpriteSheet(tmp() + "/none.plist"));
    // The sheet itself parses, but no orphan.png exists, so the failure comes from the texture
    // alone.
    std::ofstream(tmp() + "/orphan.plist") << sheetDoc("<key>frame</key><string>{{0,0},{8,8}}</string>", "");
    EXPECT_FALSE(readSpriteSheet(tmp() + "/orphan.plist"));
    EXPECT_TRUE(logged("orphan.png"));
    // Nor beside the sheet: the line names where the metadata pointed.
    std::ofstream(tmp() + "/lost.plist") << sheetDoc(
        "<key>frame</key><string>{{0,0},{8,8}}</string>",
        "<key>metadata</key><dict><key>textureFileName</key><string>out/lost.png</string></dict>");
    EXPECT_FALSE(readSpriteSheet(tmp() + "/lost.plist"));
    EXPECT_TRUE(logged("has no texture \"" + tmp() + "/out/lost.png\""));
}

TEST(AnimationObject, IsImmutableAndMeasuresItsFrames) {
    auto texture = Texture::create(8, 8);
    auto a = SpriteFrame::create(texture.get());
    auto b = SpriteFrame::create(texture.get(), Rect(0, 0, 4, 4));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getRect(), Rect(0, 0, 8, 8));
    EXPECT_EQ(b->getOriginalSize(), Size(4, 4));
    // Each frame carries a count of delay units: 1 + 3 = 4 units of 0.1 seconds give 0.4. The two
    // loops are not multiplied into that duration.
    auto anim = Animation::create({{a, 1}, {b, 3}}, 0.1f, 2);
    ASSERT_TRUE(anim);
    EXPECT_FLOAT_EQ(anim->getTotalDelayUnits(), 4);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.4f);
    EXPECT_EQ(anim->getLoops(), 2u);
    EXPECT_FALSE(Animation::create(std::vector<RefPtr<SpriteFrame>>{}, 0.1f));
    // One null frame refuses the whole animation instead of being left out.
    EXPECT_FALSE(Animation::create({{nullptr, 1}}, 0.1f));
    EXPECT_FALSE(SpriteFrame::create(nullptr, Rect()));
}

TEST(SheetParse, MangledSheetsNeverBreakTheReader) {
    size_t frames = 0;
    test::forEachMangling(test::readFixture("tiny_sheet.plist"), [&](const std::string& doc) {
        if (auto sheet = parseSpriteSheet(doc)) frames += sheet->frames.size();
    });
    // Guards against an empty success: at least some damaged documents must still parse and give
    // frames, so a reader that refused everything would fail.
    EXPECT_GT(frames, 0u);
}

}  // namespace
}  // namespace eng
