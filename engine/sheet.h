#pragma once
// Sprite sheets in the XML property-list format.
//
// A sheet is a texture plus a dictionary "frames" of named rectangles in it, and a
// "metadata" dictionary. Three layouts of a frame entry are read, told apart by the
// metadata's "format" (or, when that is missing, by the keys present):
// - format 0: numbers "x", "y", "width", "height", "offsetX", "offsetY",
//   "originalWidth", "originalHeight";
// - formats 1 and 2: "frame" = "{{x,y},{w,h}}", "offset" = "{x,y}", "rotated" (2 only),
//   "sourceSize" = "{w,h}";
// - format 3: "textureRect", "textureRotated", "spriteOffset", "spriteSourceSize".
// The texture is the metadata's "textureFileName" (or "realTextureFileName"), taken
// relative to the sheet's folder; without one it is the sheet's own path with its
// extension replaced by ".png". When no file lies where the metadata's name points, the
// file of that name (its last path part) beside the sheet is read instead, with a log line.
//
// The reader registers nothing: it hands the frames back and the caller keys them as it
// likes. Frames are sorted by name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace eng {

struct SheetFrameInfo {
    std::string name;
    Rect rect;  // in the texture, pixels from the top left, unrotated width and height
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
    bool operator==(const SheetFrameInfo&) const = default;
};

struct SheetDescription {
    std::string textureFile;  // as the metadata names it; empty when it names none
    std::vector<SheetFrameInfo> frames;
};

// The frame list of the bytes of the sheet `path`; none when they are no property list with
// "frames" (malformed XML is logged with the path). Entries that give no usable rectangle
// are skipped with a log line.
std::optional<SheetDescription> parseSpriteSheet(std::string_view plist,
                                                 std::string_view path = "sprite sheet");

struct SheetFrame {
    std::string name;
    RefPtr<SpriteFrame> frame;
};

struct SpriteSheet {
    std::string texturePath;  // the path the texture was loaded through
    RefPtr<Texture> texture;
    std::vector<SheetFrame> frames;  // sorted by name

    // The frame of that name; null when the sheet has none.
    SpriteFrame* find(std::string_view name) const;
};

// The texture path a sheet names, resolved against the sheet's own path.
std::string sheetTexturePath(const std::string& sheetPath, const std::string& textureFile);

// Reads the sheet file through the file service and its texture through the texture cache
// (or uses `texture` when given). None, with a log line, when the sheet or its texture
// cannot be read.
std::optional<SpriteSheet> readSpriteSheet(const std::string& sheetPath, Texture* texture = nullptr);

}  // namespace eng
