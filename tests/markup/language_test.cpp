/*
 * Language is tested from a language file and pack files written to a temporary resource root.
 * Loading picks a language from the forced, device and default ones and makes its pack current,
 * and string then replaces identifiers through that pack. The tests cover the choice, the
 * replacement, the fallback when packs are missing and the attributes of a pack. A separate test
 * at the end loads the demo content and compares its packs with the English one.
 */
#include "markup/language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/file_service.h"
#include "engine/platform.h"
#include "engine/service.h"
#include "markup/log.h"
#include "markup/singlton.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Builds the text of a property list with one dictionary of strings. Keys and values are written
// without escaping, so they must not contain XML characters such as & or <.
std::string plist(const std::map<std::string, std::string>& strings) {
    std::string text = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : strings)
        text += "\t<key>" + key + "</key>\n\t<string>" + value + "</string>\n";
    return text + "</dict>\n</plist>\n";
}

// A resource root of its own per test, holding the pack files the language file names.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test left in the process-wide services before this test sets its
        // own root.
        eng::resetProcessState();
        std::string pattern = (fs::temp_directory_path() / "redoubt_language_XXXXXX").string();
        // mkdtemp needs six X at the end of a writable string and replaces them in place, so
        // afterwards pattern holds the real name of the directory.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "lang");
        eng::FileService::instance().setResourceRoot(root.string());
        // The packs differ in "lang", and "window_title" exists only in two of them, so a test can
        // tell from a text which pack served it.
        writePack("en", {{"a", "x"}, {"b", "y"}, {"window_title", "Redoubt"}, {"lang", "English"}});
        writePack("ru", {{"window_title", "Reduit"}, {"lang", "Russian"}});
        writePack("de", {{"lang", "German"}});
        writePack("kr", {{"lang", "Korean"}});
    }
    void TearDown() override {
        // The services are reset before the directory they point to is removed.
        eng::resetProcessState();
        fs::remove_all(root);
    }

    void writePack(const std::string& id, const std::map<std::string, std::string>& strings) {
        std::ofstream(root / "lang" / (id + ".plist")) << plist(strings);
    }
    // Builds the language file; a test can pass its own entries to leave packs out or declare one
    // twice.
    static std::string languageFile(const std::string& defaultId, const std::string& forced,
                                    const std::string& entries =
                                        "<l en=\"lang/en.plist\"/><l ru=\"lang/ru.plist\"/>"
                                        "<l de=\"lang/de.plist\"/><l kr=\"lang/kr.plist\"/>") {
        return "<lang><languages default=\"" + defaultId + "\" forced=\"" + forced + "\">" + entries +
               "</languages></lang>";
    }

    fs::path root;
};

TEST_F(LanguageTest, ChoosesForcedThenDeviceThenDefaultLanguage) {
    struct Case {
        const char *forced, *defaultId, *device, *expected;
    };
    // The last row forces "xx", which has no pack: the result is "en", although both the device
    // and the default ask for "ru", whose pack exists. A forced language without a pack therefore
    // goes straight to the fallback.
    const Case cases[] = {
        {"de", "en", "ru", "de"},                          // forced wins over the device
        {"", "en", "ru", "ru"},   {"", "en", "ko", "kr"},  // Korean devices use the identifier "kr"
        {"", "en", "fr", "en"},                            // French is served by the default
        {"", "ru", "it", "ru"},   {"", "ru", "ja", "en"},  // served, but without a pack: the fallback
        {"xx", "ru", "ru", "en"}, {"", "", "fr", "en"},
    };
    for (const auto& c : cases) {
        // A new object for each case, so no choice or pack carries over.
        Language language;
        language.load(languageFile(c.defaultId, c.forced), c.device);
        EXPECT_EQ(language.currentLanguage(), c.expected)
            << c.forced << "/" << c.defaultId << "/" << c.device;
        // The identifier and the pack must agree; comparing addresses shows that the current pack
        // is the stored one and not a copy.
        EXPECT_EQ(language.currentPack(), language.packs().at(c.expected).get());
    }
}

TEST_F(LanguageTest, ReplacesWholeIdentifiersAndMarkedOnes) {
    struct Case {
        const char *text, *expected;
    };
    // Marks pair up from the left. In "#a##b#" the first two enclose "a" and the next two "b",
    // giving "x" and "y". In "#a# and #b" the third mark has no partner and stays. An unknown
    // identifier loses its marks but keeps its name.
    const Case cases[] = {
        {"window_title", "Redoubt"},
        {"#a##b#", "xy"},
        {"#lang#: #window_title#!", "English: Redoubt!"},
        {"120 gold", "120 gold"},      // no identifier, no marks
        {"one # mark", "one # mark"},  // a single mark stays
        {"#a# and #b", "x and #b"},
        {"#unknown#", "unknown"},
        {"##", ""},
        {"", ""},
    };
    Language language;
    language.load(languageFile("en", ""), "en");
    for (const auto& c : cases) EXPECT_EQ(language.string(c.text), c.expected) << c.text;
    // A text that is itself an identifier is replaced whole, marks and all.
    language.addPack("en", std::make_shared<Pack>(Pack{{{"#a#", "whole"}}, "", false}));
    // The new pack took the place of the old one under "en", so the language is set again to work
    // with it.
    language.set("en");
    // Had the marks been read first, the lookup would be for "a", which this pack lacks, and the
    // text would come out as "a".
    EXPECT_EQ(language.string("#a#"), "whole");
}

TEST_F(LanguageTest, WithoutAnyPackTheFallbackEndsAndTextsShowAsIdentifiers) {
    struct Case {
        const char* name;
        std::string file;
    };
    // Three ways to end without a usable pack: nothing to read, text that does not parse, and a
    // valid file that has only "ru" while "en" is the fallback.
    const Case cases[] = {
        {"no language file", ""},
        {"not XML", "<lang><languages"},
        {"no en pack", languageFile("de", "", "<l ru=\"lang/ru.plist\"/>")},
    };
    for (const auto& c : cases) {
        // The message is logged once per process, so that memory is cleared for each case to log
        // it again.
        resetLogOnce();
        // Capturing starts before load, since the message is written while loading.
        testing::internal::CaptureStderr();
        Language language;
        language.load(c.file, "fr");
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(language.currentLanguage(), "en") << c.name;
        // The language is still named "en", but there is no pack behind it, so code using
        // currentPack has to expect null.
        EXPECT_EQ(language.currentPack(), nullptr) << c.name;
        EXPECT_EQ(language.string("window_title"), "window_title") << c.name;
        EXPECT_EQ(language.string("#lang#!"), "lang!") << c.name;
        EXPECT_FALSE(language.useOnlySystemFont());
        EXPECT_THAT(log, HasSubstr("texts show as their identifiers")) << c.name;
    }
}

TEST_F(LanguageTest, ReadsPackAttributesAndLaterDeclarationsWin) {
    Language language;
    // "ru" is declared twice, first with the English file. Getting "Reduit" and not "Redoubt"
    // below shows that the later declaration replaced the earlier one.
    language.load(languageFile("en", "",
                               "<l en=\"lang/en.plist\" systemfont=\"Tahoma\"/>"
                               "<l ru=\"lang/en.plist\"/>"
                               "<l ru=\"lang/ru.plist\" onlysystemfont=\"yes\" systemfont=\"Arial\"/>"
                               "<l de=\"lang/missing.plist\" onlysystemfont=\"false\"/>"),
                  "ru");
    EXPECT_EQ(language.string("window_title"), "Reduit");
    EXPECT_TRUE(language.useOnlySystemFont());
    EXPECT_EQ(language.getUsingSystemFontDefault(), "Arial");
    // The font settings belong to the pack and change with the language, so nothing of "ru"
    // remains after the switch.
    language.set("en");
    EXPECT_FALSE(language.useOnlySystemFont());
    EXPECT_EQ(language.getUsingSystemFontDefault(), "Tahoma");
    // A missing pack file gives an empty pack: identifiers show as written.
    language.set("de");
    // The language counts as present because it was declared; only its texts are missing, so there
    // is no fallback to "en".
    EXPECT_EQ(language.currentLanguage(), "de");
    EXPECT_EQ(language.string("window_title"), "window_title");
}

TEST_F(LanguageTest, TheSharedLanguageReadsTheLanguageFileForTheDevice) {
    // The file and the device language are in place before the first call of shared, which is when
    // the shared object reads them.
    std::ofstream(root / "lang" / "lang.xml") << languageFile("en", "");
    eng::Platform::instance().setDeviceLanguage("ru");
    EXPECT_EQ(Language::shared().currentLanguage(), "ru");
    EXPECT_EQ(Language::shared().string("lang"), "Russian");
}

// The demo content: every pack carries every text of the English one.
TEST(LanguageContentTest, EveryPackOfTheDemoContentTranslatesEveryText) {
    // This test has no fixture, so it resets the process state itself, here and again at the end.
    eng::resetProcessState();
    eng::FileService::instance().setResourceRoot(std::string(REDOUBT_SOURCE_DIR) + "/content");
    std::string text = eng::FileService::instance().readText(kLanguageFile);
    // Without this check an unreadable file would show up only as missing packs further down.
    ASSERT_FALSE(text.empty());
    Language language;
    language.load(text, "en");
    // At least one pack besides English is needed, or the loop would only compare English with
    // itself.
    ASSERT_GE(language.packs().size(), 2u);
    const Pack& english = *language.packs().at("en");
    EXPECT_TRUE(english.strings.count("window_title"));
    for (const auto& [id, pack] : language.packs()) {
        for (const auto& [key, value] : english.strings) {
            auto it = pack->strings.find(key);
            // An empty translation counts as missing too, since it would show as a blank text.
            EXPECT_TRUE(it != pack->strings.end() && !it->second.empty()) << id << " lacks " << key;
        }
        // Once the English keys are known to be present, an equal count means the pack has no
        // extra ones, such as a key that English no longer uses.
        EXPECT_EQ(pack->strings.size(), english.strings.size()) << id;
    }
    eng::resetProcessState();
}

}  // namespace
