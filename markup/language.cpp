/*
 * Loads the language packs, picks the current one and looks texts up in it. On creation the
 * language file is read and passed to load, which registers a pack for each usable entry and only
 * then calls set, since set can choose only among registered packs. Lookups afterwards use the
 * pack that set left current.
 */
#include "markup/language.h"

#include <pugixml.hpp>

#include "engine/file_service.h"
#include "engine/platform.h"
#include "engine/plist.h"
#include "engine/xml_file.h"
#include "markup/log.h"

std::string Language::string(std::string_view id) const {
    // A whole identifier wins over any marks inside it.
    if (pack_) {
        auto whole = pack_->strings.find(id);
        // Text from the pack is returned as it stands; marks inside it are not expanded.
        if (whole != pack_->strings.end()) return whole->second;
    }
    std::string result;
    std::string_view rest = id;
    // Each turn replaces one marked pair. For "#level# 3" open is 0 and close is 6, so "level" is
    // looked up and " 3" remains. A '#' without a partner ends the loop and stays in the text.
    for (;;) {
        std::size_t open = rest.find('#');
        if (open == std::string_view::npos) break;
        std::size_t close = rest.find('#', open + 1);
        if (close == std::string_view::npos) break;
        result.append(rest.substr(0, open));
        // The piece between the marks holds no '#' itself, so the recursion goes one level deep.
        result += string(rest.substr(open + 1, close - open - 1));
        rest.remove_prefix(close + 1);
    }
    // Without any pack the texts show as written, like identifiers an empty pack lacks.
    result.append(rest);
    return result;
}

void Language::set(const std::string& id) {
    auto it = packs_.find(id);
    if (it != packs_.end()) {
        current_ = id;
        // The pack is shared with the map. Adding another pack under this identifier later changes
        // the map only; this one stays current until the next set.
        pack_ = it->second;
        return;
    }
    if (id != kFallbackLanguage) {
        set(kFallbackLanguage);
        return;
    }
    // The fallback itself has no pack: it ends here instead of falling back forever.
    current_ = kFallbackLanguage;
    pack_.reset();
    log_once("Language: no pack for \"%s\"; texts show as their identifiers", std::string(kFallbackLanguage));
}

std::shared_ptr<Pack> Language::loadPack(const std::string& path) {
    auto pack = std::make_shared<Pack>();
    std::string text;
    if (!eng::FileService::instance().readText(path, text)) {
        log_once("Language: the pack \"%s\" is missing", path);
        // An empty pack, not null: load writes to the result unchecked. The language then counts
        // as having a pack, so set does not fall back to "en" for it.
        return pack;
    }
    std::optional<eng::PlistValue> dictionary = eng::parsePlist(text, path);
    if (!dictionary || !dictionary->isDict()) {
        log_once("Language: the pack \"%s\" is not a dictionary", path);
        return pack;
    }
    for (const auto& [id, value] : dictionary->asDict()) pack->strings.emplace(id, value.asString());
    return pack;
}

std::string Language::identifierForDevice(std::string_view device) {
    // Korean keeps the identifier the packs have always used.
    struct Mapping {
        const char* device;
        const char* identifier;
    };
    static constexpr Mapping kServed[] = {{"en", "en"}, {"zh", "zh"}, {"de", "de"}, {"ru", "ru"},
                                          {"ko", "kr"}, {"ja", "ja"}, {"ar", "ar"}, {"pl", "pl"}};
    for (const Mapping& m : kServed)
        if (device == m.device) return m.identifier;
    return {};
}

void Language::load(std::string_view languageFileText, const std::string& device) {
    pugi::xml_document doc;
    // Stays a null node when there is nothing to parse. Its children are then an empty range and
    // its attributes read as "", so the code below still runs and ends in the fallback.
    pugi::xml_node languages;
    // No text is a missing file, which the caller has reported.
    if (!languageFileText.empty() && eng::parseXml(doc, languageFileText, kLanguageFile))
        languages = doc.document_element().child("languages");
    for (pugi::xml_node entry : languages.children()) {
        if (entry.type() != pugi::node_element) continue;
        // Attribute order matters: the first one gives the identifier as its name and the pack's
        // path as its value, so the font attributes must follow it.
        pugi::xml_attribute declaration = entry.first_attribute();
        if (!declaration) {
            log_once("Language: the entry <%s> of \"%s\" names no language", std::string(entry.name()),
                     std::string(kLanguageFile));
            continue;
        }
        std::shared_ptr<Pack> pack = loadPack(declaration.value());
        pack->onlySystemFont = entry.attribute("onlysystemfont").as_bool(false);
        pack->systemFont = entry.attribute("systemfont").as_string("");
        addPack(declaration.name(), std::move(pack));
    }

    std::string forced = languages.attribute("forced").as_string("");
    if (!forced.empty()) {
        set(forced);
        return;
    }
    // "default" counts only for a device language outside the table. One in the table whose pack
    // was not declared goes to "en" through set.
    std::string served = identifierForDevice(device);
    set(served.empty() ? std::string(languages.attribute("default").as_string("")) : served);
}

void Language::onCreate() {
    std::string text;
    if (!eng::FileService::instance().readText(kLanguageFile, text))
        log_once("Language: \"%s\" is missing; texts show as their identifiers", std::string(kLanguageFile));
    // Called even when the read failed, so that a current language is still set.
    load(text, eng::Platform::instance().deviceLanguage());
}
