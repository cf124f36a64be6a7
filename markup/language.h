#pragma once
// Localised texts and the chosen language.
//
// "lang/lang.xml" lists the languages and the pack file of each:
//
//   <lang>
//     <languages default="en" forced="">
//       <language en="lang/en.plist" />
//       <language ru="lang/ru.plist" systemfont="Arial" onlysystemfont="no" />
//     </languages>
//   </lang>
//
// The first attribute of each entry names the language and its pack, a property-list
// dictionary from text identifier to text. The language is chosen once, when `Language` is
// created: "forced" when set, else the device language when a pack serves it, else
// "default". A language without a pack falls back to "en", once; without an "en" pack
// (or without "lang/lang.xml") texts show as their identifiers.
//
// `string(id)` turns an identifier into its text. Data files may hold either identifiers
// or literal texts, and texts may carry identifiers between two '#' marks:
//
//   "window_title"          -> the pack's text for window_title
//   "#level# 3"             -> the pack's text for level, then " 3"
//   "120 gold"              -> "120 gold" (no identifier, no marks: unchanged)
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "markup/singlton.h"

inline constexpr const char* kLanguageFile = "lang/lang.xml";
inline constexpr const char* kFallbackLanguage = "en";

// The texts of one language.
struct Pack {
    std::map<std::string, std::string, std::less<>> strings;
    // The system font of this language ("" for the label's own).
    std::string systemFont;
    // Labels of this language ignore bitmap fonts and draw with the system font.
    bool onlySystemFont = false;
};

class Language : public Singlton<Language> {
public:
    // The localised text of `id` in the current language.
    std::string string(std::string_view id) const;

    // Makes a language current; one without a pack falls back to "en".
    void set(const std::string& id);
    // The identifier of the current language, which also names the language folder of the
    // search paths.
    const std::string& currentLanguage() const { return current_; }
    // The current pack; null when not even "en" has one.
    const Pack* currentPack() const { return pack_.get(); }

    bool useOnlySystemFont() const { return pack_ && pack_->onlySystemFont; }
    std::string getUsingSystemFontDefault() const { return pack_ ? pack_->systemFont : std::string(); }

    // Reads one pack file (through the search paths); a missing or unreadable file gives
    // an empty pack, so its identifiers show as written.
    static std::shared_ptr<Pack> loadPack(const std::string& path);

    // Reads the packs a language file declares (in document order; a later declaration of
    // an identifier replaces the earlier one) and chooses the language for the device
    // language `device` (a lower-case two-letter code). Unparsable text declares nothing.
    void load(std::string_view languageFileText, const std::string& device);
    // The pack identifier the game uses for a device language, or "" when it serves none
    // of its own (the language file's default is used then).
    static std::string identifierForDevice(std::string_view device);

    void addPack(const std::string& id, std::shared_ptr<Pack> pack) { packs_[id] = std::move(pack); }
    const std::map<std::string, std::shared_ptr<Pack>>& packs() const { return packs_; }

protected:
    // Reads "lang/lang.xml" through the file service and chooses the language from the
    // platform's device language.
    void onCreate() override;

private:
    std::map<std::string, std::shared_ptr<Pack>> packs_;
    std::shared_ptr<Pack> pack_;
    std::string current_;
};
