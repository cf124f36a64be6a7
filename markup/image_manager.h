#pragma once
// Sprite sheets under names of their own, and sprites by name.
//
// A sheet loaded under a name gives frames keyed name + "::" + frame name, so two sheets
// with a frame of the same name never collide, and nothing enters a global frame namespace.
// `sprite(name)` uses the frame of that key when there is one and the image file of that
// name otherwise. Sheets of a level are reserved while it loads and unloaded together when
// it ends. File names may carry macros; they are expanded first.
#include <map>
#include <set>
#include <string>

#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "markup/intrusive_ptr.h"
#include "markup/singlton.h"

class ImageManager : public Singlton<ImageManager> {
public:
    // Loads the sheet once (a second name for the same sheet gets nothing); `name` defaults
    // to the sheet path. A key that exists already keeps its frame.
    void load_plist(const std::string& sheet, const std::string& name = "");
    // Removes every frame whose key begins with name + "::", and the sheet's texture record.
    void unload_plist(const std::string& name);
    void addUnloadPlist(const std::string& name);
    // Unloads every reserved name, then lets the texture cache drop what nobody uses.
    void unloadReservedPlists();

    IntrusivePtr<eng::Sprite> sprite(const std::string& name) const;
    eng::SpriteFrame* spriteFrame(const std::string& key) const;
    eng::Texture* texture(const std::string& path) const;
    eng::Texture* textureForPLIST(const std::string& sheet) const;

    std::size_t frameCount() const { return frames.size(); }
    const std::set<std::string>& reservedPlists() const { return reserved; }

    static std::string frameKey(const std::string& sheetName, const std::string& frameName) {
        return sheetName + "::" + frameName;
    }

private:
    std::map<std::string, IntrusivePtr<eng::SpriteFrame>, std::less<>> frames;
    std::map<std::string, IntrusivePtr<eng::Texture>, std::less<>> sheetTextures;
    std::set<std::string> reserved;
};
