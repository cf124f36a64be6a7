#pragma once
// The player's progress: one XML document of key-value texts, saved to one file.
//
// The file is "xmlfile_pugi.xml" in the engine's writable folder: an XML declaration, a
// root element "root" and one child per key whose attribute "value" holds the value text,
// indented with tabs:
//
//   <?xml version="1.0"?>
//   <root>
//   	<level_passed value="12" />
//   </root>
//
// Writing changes only the document in memory; `save` writes the file, and the game calls
// it at its commit points (purchases, upgrades, selections, level results). Reads never
// fail: a missing key, a missing attribute or an empty value gives the caller's default.
//
// Progress is never lost to a crash or a bad file: a save goes to a temporary file beside
// the real one, which is flushed to the disk and then renamed over the old file; a file
// that does not parse at start is kept aside under another name (and logged) and the
// player starts from defaults. Keys are XML element names; a key built from data that is
// not one is refused and logged, since writing it would make the whole file unreadable.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "markup/observer.h"
#include "markup/singlton.h"
#include "markup/values.h"

inline constexpr const char* kUserDataFile = "xmlfile_pugi.xml";

// The document of the player data, the file it lives in, and an index from key to element
// so that lookups never walk the document (some battle states write a key every frame).
class UD {
public:
    // An empty document with no file until `open`.
    UD() { ensureRoot(); }

    // Reads the file at `path`; a missing file gives an empty document. A file that does
    // not parse, or is not a player-data file, is renamed to `corruptPathFor(path, n)` (the
    // first free n), logged, and the document starts empty.
    void open(std::string path);
    const std::string& path() const { return path_; }

    // The value text of `key`; "" when the key or its "value" attribute is missing.
    std::string_view value(std::string_view key) const;
    // Creates the key's element and attribute as needed. Answers false (and logs once per
    // key) when `key` is not a valid XML element name; nothing is written then.
    bool setValue(std::string_view key, std::string_view value);
    bool contains(std::string_view key) const { return index_.find(key) != index_.end(); }
    // Empties the document (the root element stays).
    void clear();

    // Writes the document atomically; answers false, logged, when the file cannot be
    // written (the data stays in memory, the old file stays as it was).
    bool save() const;
    // The two steps of `save`: write and flush the temporary file beside the real one,
    // then rename it over the real one. Apart so a test can stop between them.
    bool writeTemporary() const;
    bool replaceWithTemporary() const;
    std::string temporaryPath() const { return path_ + ".tmp"; }

    // The file's text as `save` writes it.
    std::string text() const;

    // Letters, '_' or ':' first (or any byte of a multi-byte character), then also digits,
    // '-' and '.': what an XML reader accepts as an element name.
    static bool isValidKey(std::string_view key);
    // Where an unreadable file is kept: "<path>.corrupt" for n = 0, "<path>.corrupt<n>" after.
    static std::string corruptPathFor(const std::string& path, int n);

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    void ensureRoot();
    void rebuildIndex();
    void keepAside(const std::string& reason);

    pugi::xml_document doc_;
    pugi::xml_node root_;
    std::unordered_map<std::string, pugi::xml_node, KeyHash, std::equal_to<>> index_;
    std::string path_;
};

// Bounds of the hero selection, from the configuration ("heroesCountSelectMin" and
// "heroesCountSelectMax"); the launch hands them over. Without a maximum the selection is
// empty.
struct HeroSelectionLimits {
    int min = 0;
    int max = 0;
};

class UserData : public Singlton<UserData> {
public:
    // Pushed after the list of selected heroes is written.
    ObServer<UserData, void()> heroesChanged;
    // Pushed with the tower's name after its upgrade level is written.
    ObServer<UserData, void(const std::string&)> towerUpgraded;

    // --- generic access
    // The stored text; `defaultValue` when the key is missing or its value is empty.
    std::string get_string(std::string_view key, std::string_view defaultValue = {}) const;
    void write_string(std::string_view key, std::string_view value);

    template <class T>
    T get(std::string_view key, const T& defaultValue = T()) const {
        std::string_view text = ud_.value(key);
        return text.empty() ? defaultValue : strTo<T>(text);
    }
    template <class T>
    void write(std::string_view key, const T& value) {
        write_string(key, toStr(value));
    }
    int get_int(std::string_view key, int defaultValue = 0) const { return get<int>(key, defaultValue); }
    float get_float(std::string_view key, float defaultValue = 1.0f) const {
        return get<float>(key, defaultValue);
    }

    // Writes the whole document to the file (`cloud` would also sync a cloud save, which
    // the game does not offer). Answers whether the file was written.
    bool save(bool cloud = false);
    // Empties the document and saves it: all progress is lost.
    void clear();

    // The cloud save is not offered; these do nothing.
    void cloudInit() {}
    void cloudSync() {}
    void syncFromCloud(const std::string& data) {}
    void onRecieveCloudData() {}

    // Reads the player data from `path` instead of the writable folder's file (tools and
    // tests); what was in memory is dropped.
    void open(const std::string& path) { ud_.open(path); }
    std::string path() const { return ud_.path(); }
    const UD& document() const { return ud_; }

    // --- levels
    int level_getCountPassed() const;
    void level_setCountPassed(int count);
    // Answers the new count; a count at the largest int stays there.
    int level_incrementPassed();
    int level_getScoresByIndex(int index) const;
    // Keeps the best result: writes only when `scores` is not lower than the stored one.
    void level_setScoresByIndex(int index, int scores);
    // Marks the level finished; finishing the newest level unlocks the next.
    void level_complite(int index);

    // --- laboratory upgrades of towers
    int tower_upgradeLevel(const std::string& name) const;
    void tower_upgradeLevel(const std::string& name, int level);
    float tower_damage(const std::string& name) const;
    void tower_damage(const std::string& name, float factor);
    float tower_radius(const std::string& name) const;
    void tower_radius(const std::string& name, float factor);
    float tower_rateshoot(const std::string& name) const;
    void tower_rateshoot(const std::string& name, float factor);

    // --- bonus item stocks, never below 0 and never beyond the largest int
    int bonusitem_count(int index) const;
    void bonusitem_add(int index, int count);
    void bonusitem_sub(int index, int count);

    // --- selected heroes
    void setHeroSelectionLimits(HeroSelectionLimits limits) { heroLimits_ = limits; }
    HeroSelectionLimits heroSelectionLimits() const { return heroLimits_; }
    // The stored selection, padded up to the minimum with the lowest hero numbers not yet
    // in it and cut down to the maximum.
    std::vector<int> hero_getSelected() const;
    // Selects the hero: into the active slot when one is set, else at the end (dropping the
    // oldest entry when the selection is full).
    void hero_select(int hero);
    void hero_unselect(int hero);
    // Writes the list without repeats (first occurrence kept) and pushes `heroesChanged`.
    void hero_writeArray(const std::vector<int>& heroes);
    // -1 for none.
    void hero_setActiveSlot(int slot) { activeSlot_ = slot; }
    int hero_getActiveSlot() const { return activeSlot_; }

protected:
    // Opens the file in the engine's writable folder.
    void onCreate() override;

private:
    void changeBonusItemStock(int index, int64_t change);

    UD ud_;
    HeroSelectionLimits heroLimits_;
    int activeSlot_ = -1;
    // Data received from a cloud save; stays empty since none is offered.
    std::map<std::string, std::string> cloudData_;
};
