/*
 * Keeps sheet frames and sheet textures in two maps and builds sprites from them. Loading fills
 * both maps, unloading finds a sheet's frames by key prefix and its texture through those frames,
 * and reserved names wait in a set until they are unloaded together.
 */
#include "markup/image_manager.h"

#include "engine/sheet.h"
#include "markup/macros.h"

void ImageManager::load_plist(const std::string& sheetName, const std::string& name) {
    std::string sheet = macros::parse(sheetName);
    if (sheetTextures.count(sheet)) return;
    // The engine's reader hands the frames back without registering them anywhere.
    std::optional<eng::SpriteSheet> loaded = eng::readSpriteSheet(sheet);
    // A failed read records nothing, so a later call for the same sheet tries again.
    if (!loaded) return;
    std::string prefix = macros::parse(name);
    if (prefix.empty()) prefix = sheet;
    for (const auto& frame : loaded->frames)
        frames.try_emplace(frameKey(prefix, frame.name), frame.frame.get());
    sheetTextures[sheet] = loaded->texture.get();
}

// The name is compared as given, so macros in it must be expanded already, as addUnloadPlist does.
void ImageManager::unload_plist(const std::string& name) {
    const std::string prefix = name + "::";
    eng::Texture* texture = nullptr;
    // Keys are sorted, so those sharing the prefix stand together from here on. The "::" keeps
    // "ui" from also matching "ui2::ok.png".
    auto it = frames.lower_bound(prefix);
    while (it != frames.end() && it->first.compare(0, prefix.size(), prefix) == 0) {
        // Read before the erase, which may free the frame.
        texture = it->second->getTexture();
        it = frames.erase(it);
    }
    if (!texture) return;
    for (auto sheet = sheetTextures.begin(); sheet != sheetTextures.end(); ++sheet) {
        if (sheet->second.get() == texture) {
            sheetTextures.erase(sheet);
            return;
        }
    }
}

void ImageManager::addUnloadPlist(const std::string& name) {
    reserved.insert(macros::parse(name));
}

void ImageManager::unloadReservedPlists() {
    for (const auto& name : reserved) {
        unload_plist(name);
        // A sheet loaded without a name is recorded under its path, which is also its prefix, so
        // this drops its record even when no frame led to it.
        sheetTextures.erase(name);
    }
    reserved.clear();
    // Must come last: until the frames and records above are gone, they still hold their textures.
    eng::TextureCache::instance().removeUnusedTextures();
}

IntrusivePtr<eng::Sprite> ImageManager::sprite(const std::string& name) const {
    std::string key = macros::parse(name);
    if (eng::SpriteFrame* frame = spriteFrame(key)) return eng::Sprite::createWithSpriteFrame(frame);
    return eng::Sprite::create(key);
}

eng::SpriteFrame* ImageManager::spriteFrame(const std::string& key) const {
    auto it = frames.find(key);
    return it == frames.end() ? nullptr : it->second.get();
}

eng::Texture* ImageManager::texture(const std::string& path) const {
    return eng::TextureCache::instance().addImage(macros::parse(path));
}

eng::Texture* ImageManager::textureForPLIST(const std::string& sheet) const {
    auto it = sheetTextures.find(macros::parse(sheet));
    return it == sheetTextures.end() ? nullptr : it->second.get();
}
