/*
 * Turns a property-list sprite sheet into a texture and a list of named frames. parseSpriteSheet
 * works on bytes alone: it picks one layout for the whole sheet, and readFrame brings each entry
 * of that layout to the same SheetFrameInfo. readSpriteSheet wraps it with file access, finds or
 * accepts the texture, and drops the frames that do not fit in it. A bad frame costs only itself
 * and a log line, while a bad list or a lacking texture fails the whole sheet.
 */
#include "engine/sheet.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/number_text.h"
#include "engine/platform.h"
#include "engine/plist.h"
#include "engine/texture_io.h"

namespace eng {

namespace {

// The numbers of "{{x,y},{w,h}}" or "{x,y}", in order.
std::vector<float> numbersIn(std::string_view text) {
    std::vector<float> out;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            // On success the scan jumps past the whole number, so "{{2,3},{10,20}}" gives 2, 3,
            // 10, 20. A lone sign or dot that does not read as a number is stepped over like a
            // brace.
            if (auto n = readReal<float>(text.substr(i))) {
                out.push_back(n.value);
                i += n.length;
                continue;
            }
        }
        ++i;
    }
    return out;
}

// Exactly four numbers are required; any other count means there is no rectangle, and readFrame
// then rejects the entry.
std::optional<Rect> rectFrom(const PlistValue& v) {
    auto n = numbersIn(v.asString());
    if (n.size() != 4) return std::nullopt;
    return Rect(n[0], n[1], n[2], n[3]);
}

// Unlike a rectangle, a point is optional: any count other than two gives the default Vec2, and
// the frame is still kept.
Vec2 pointFrom(const PlistValue& v) {
    auto n = numbersIn(v.asString());
    return n.size() == 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size sizeFrom(const PlistValue& v) {
    auto n = numbersIn(v.asString());
    return n.size() == 2 ? Size(n[0], n[1]) : Size();
}

// A stated format wins over the keys. Without one, the keys of the first frame decide for the
// whole sheet, with "textureRect" tested before "frame".
int formatOf(const PlistValue& root, const PlistValue& firstFrame) {
    const PlistValue& f = root["metadata"]["format"];
    if (!f.isNone()) return int(f.asInt());
    if (firstFrame.contains("textureRect")) return 3;
    if (firstFrame.contains("frame")) return 2;
    return 0;
}

// Fills the common frame record from one entry. The result is none when the rectangle is lacking
// or negative; whether it fits the texture is checked later, by insideTexture, since no texture is
// known here.
std::optional<SheetFrameInfo> readFrame(const std::string& name, const PlistValue& e, int format) {
    SheetFrameInfo f;
    f.name = name;
    if (format == 0) {
        if (!e.contains("width") || !e.contains("height")) return std::nullopt;
        f.rect = Rect(e["x"].asFloat(), e["y"].asFloat(), e["width"].asFloat(), e["height"].asFloat());
        f.offset = Vec2(e["offsetX"].asFloat(), e["offsetY"].asFloat());
        // Some tools write the untrimmed size negated.
        f.sourceSize = Size(std::abs(e["originalWidth"].asFloat()), std::abs(e["originalHeight"].asFloat()));
    } else if (format == 3) {
        auto r = rectFrom(e["textureRect"]);
        if (!r) return std::nullopt;
        f.rect = *r;
        f.rotated = e["textureRotated"].asBool();
        f.offset = pointFrom(e["spriteOffset"]);
        f.sourceSize = sizeFrom(e["spriteSourceSize"]);
    } else {
        // Formats 1 and 2 come here, and so does any other number the metadata may state, as
        // formatOf passes it on unchanged.
        auto r = rectFrom(e["frame"]);
        if (!r) return std::nullopt;
        f.rect = *r;
        f.rotated = e["rotated"].asBool();
        f.offset = pointFrom(e["offset"]);
        f.sourceSize = sizeFrom(e["sourceSize"]);
    }
    if (f.rect.size.width < 0 || f.rect.size.height < 0 || f.rect.origin.x < 0 || f.rect.origin.y < 0)
        return std::nullopt;
    // A missing or unusable untrimmed size falls back to the rectangle's own size, as if nothing
    // had been trimmed.
    if (f.sourceSize.width <= 0 || f.sourceSize.height <= 0) f.sourceSize = f.rect.size;
    return f;
}

// A frame that reaches outside its texture would sample memory the texture does not have.
bool insideTexture(const SheetFrameInfo& f, const Texture& t) {
    // The rectangle holds the unrotated size, so a rotated frame covers the texture with its sides
    // swapped. A 30 by 50 frame at x = 100 then needs a texture at least 150 pixels wide. Touching
    // the edge exactly is allowed.
    float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.origin.x + w <= float(t.pixelsWide()) && f.rect.origin.y + h <= float(t.pixelsHigh());
}

// Texture packers often name the texture by the path they ran from
// ("test_pack_image/output/test.png"). When nothing lies where the name points, a file of
// the texture's name beside the sheet is taken instead, and the log says so.
std::string locateTexture(const std::string& sheetPath, const std::string& textureFile) {
    std::string named = sheetTexturePath(sheetPath, textureFile);
    // An empty full path is taken to mean that no file was found.
    if (!media::fullPath(named).empty()) return named;
    size_t slash = textureFile.find_last_of("/\\");
    // A bare file name was already looked for beside the sheet, and a name ending in a slash has
    // no last part to try.
    if (slash == std::string::npos || slash + 1 == textureFile.size()) return named;
    std::string beside = media::besideFile(sheetPath, textureFile.substr(slash + 1));
    if (media::fullPath(beside).empty()) return named;
    log("SpriteSheet: \"" + sheetPath + "\" names its texture \"" + textureFile +
        "\", which is not there; using \"" + beside + "\" beside the sheet");
    return beside;
}

}  // namespace

std::optional<SheetDescription> parseSpriteSheet(std::string_view bytes, std::string_view path) {
    auto root = parsePlist(bytes, path);
    if (!root) return std::nullopt;
    // Also checks that "frames" is a dictionary, which tells a sprite sheet from other property
    // lists.
    const PlistValue& frames = (*root)["frames"];
    if (!frames.isDict()) return std::nullopt;

    SheetDescription sheet;
    const PlistValue& meta = (*root)["metadata"];
    sheet.textureFile = meta["textureFileName"].asString();
    if (sheet.textureFile.empty()) sheet.textureFile = meta["realTextureFileName"].asString();

    // The size test guards begin() on an empty dictionary; a sheet without frames is still valid.
    int format = frames.size() ? formatOf(*root, frames.asDict().begin()->second) : 0;
    sheet.frames.reserve(frames.size());
    for (const auto& [name, entry] : frames.asDict()) {
        if (auto f = readFrame(name, entry, format))
            sheet.frames.push_back(std::move(*f));
        else
            log("SpriteSheet: frame \"" + name + "\" has no usable rectangle and is skipped");
    }
    return sheet;
}

SpriteFrame* SpriteSheet::find(std::string_view name) const {
    // The binary search needs the frames in name order, so code that fills or edits the list must
    // keep that order. Skipping bad frames does not disturb it.
    auto it = std::lower_bound(frames.begin(), frames.end(), name,
                               [](const SheetFrame& f, std::string_view n) { return f.name < n; });
    return it != frames.end() && it->name == name ? it->frame.get() : nullptr;
}

std::string sheetTexturePath(const std::string& sheetPath, const std::string& textureFile) {
    if (!textureFile.empty()) return media::besideFile(sheetPath, textureFile);
    size_t dot = sheetPath.find_last_of('.');
    size_t slash = sheetPath.find_last_of('/');
    // A dot counts as the start of an extension only after the last slash: "a.b/hero" becomes
    // "a.b/hero.png", not "a.png".
    std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                           ? sheetPath.substr(0, dot)
                           : sheetPath;
    return stem + ".png";
}

std::optional<SpriteSheet> readSpriteSheet(const std::string& sheetPath, Texture* texture) {
    auto bytes = media::readText(sheetPath);
    if (!bytes) {
        log("SpriteSheet: cannot read \"" + sheetPath + "\"");
        return std::nullopt;
    }
    auto desc = parseSpriteSheet(*bytes, sheetPath);
    if (!desc) {
        log("SpriteSheet: \"" + sheetPath + "\" is not a sprite sheet");
        return std::nullopt;
    }
    SpriteSheet sheet;
    // With a texture given, the path is only recorded and no search for a file takes place.
    sheet.texturePath = texture ? sheetTexturePath(sheetPath, desc->textureFile)
                                : locateTexture(sheetPath, desc->textureFile);
    sheet.texture = texture ? texture : TextureCache::instance().addImage(sheet.texturePath);
    if (!sheet.texture) {
        log("SpriteSheet: \"" + sheetPath + "\" has no texture \"" + sheet.texturePath + "\"");
        return std::nullopt;
    }
    sheet.frames.reserve(desc->frames.size());
    for (const SheetFrameInfo& f : desc->frames) {
        // Checked against the real texture, whose size may differ from the one the sheet was made
        // for.
        if (!insideTexture(f, *sheet.texture)) {
            log("SpriteSheet: frame \"" + f.name + "\" of \"" + sheetPath + "\" lies outside its texture");
            continue;
        }
        sheet.frames.push_back(
            {f.name, SpriteFrame::create(sheet.texture.get(), f.rect, f.rotated, f.offset, f.sourceSize)});
    }
    return sheet;
}

}  // namespace eng
