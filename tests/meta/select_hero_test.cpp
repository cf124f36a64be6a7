// The first hero window: the shown hero, its level, skill marks, buttons and steps.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/progress_bar.h"
#include "engine/sprite.h"
#include "meta/select_hero.h"
#include "tests/engine/texture_test_support.h"
#include "tests/meta/hero_room2_fixture.h"

namespace {

// Each test prepares the saved hero state first and then opens the window. The content and picture
// helpers read through the window member, so they need open() to have run.
class SelectHeroTest : public HeroScreensTest {
protected:
    IntrusivePtr<SelectHero> open() { return window = push(SelectHero::create()); }
    eng::Node* content() { return window->getChildByPath("content"); }
    // A missing sprite and a sprite without a texture both give an empty path, so the caller sees
    // a failed comparison and not a null access.
    std::string picture(const std::string& path) {
        auto* sprite = getNodeByPath<eng::Sprite>(content(), path);
        return sprite && sprite->getTexture() ? sprite->getTexture()->path() : "";
    }
    IntrusivePtr<SelectHero> window;
};

}  // namespace

TEST_F(SelectHeroTest, ShowsTheFirstSelectedHeroWithLevelAndBar) {
    select({2});
    setXp(2, 200);
    open();
    EXPECT_EQ(window->getCurrentHero(), 2);
    EXPECT_EQ(window->getHeroButtonsCount(), 5u);
    EXPECT_EQ(textAt(content(), "level"), "laboratory_tower_level1");
    auto* bar = getNodeByPath<eng::ProgressBar>(content(), "level_timer");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
    // Heroes count from 0 in the code and from 1 in the layout, so hero 2 is the node "hero3".
    EXPECT_TRUE(visibleAt(content(), "menu/hero3/select"));
    EXPECT_FALSE(visibleAt(content(), "menu/hero1/select"));
}

// With nobody selected the window shows hero 0 instead of reading an empty list.
TEST_F(SelectHeroTest, NobodySelectedShowsTheFirstHero) {
    open();
    EXPECT_EQ(window->getCurrentHero(), 0);
    EXPECT_TRUE(visibleAt(content(), "menu/select"));
    EXPECT_FALSE(visibleAt(content(), "menu/unselect"));
}

TEST_F(SelectHeroTest, SkillMarksFollowTheSlotLevels) {
    setXp(0, 650);
    // The slots hold 3 + 1 + 0 + 0 + 3 = 7 levels, more than this hero has points for. The balance
    // is shown as it is, -4, and is not cut off at zero.
    setSkills(0, {3, 1, 0, 0, 3});
    std::filesystem::create_directories(root / "images/heroroom");
    // The pictures must exist as real files, since the checks below compare the path of the
    // texture a mark has loaded.
    for (const char* image :
         {"skill_progress_0", "skill_progress_1", "skill_progress_2", "skill_progress_3", "j1"})
        eng::test::writePng((root / "images/heroroom").string(), std::string(image) + ".png", 2, 2);
    open();
    struct Mark {
        const char* path;
        bool visible;
        const char* image;
    };
    // Marks count from degree0, so a slot at level 1 shows degree0 and hides degree1, while one at
    // level 3 also shows degree2. A slot at level 0 hides its level mark. A hidden mark can still
    // carry a picture, which is why skill1/degree1 has both checks.
    const Mark marks[] = {
        {"skills/skill0/degree2", true, "skill_progress_1.png"},
        {"skills/skill1/degree0", true, "skill_progress_0.png"},
        {"skills/skill1/degree1", false, "skill_progress_0.png"},
        {"skills/skill2/level", false, ""},
        {"skills/skill4/degree0", true, "skill_progress_3.png"},
        {"skills/skill1/level", true, "j1.png"},
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.path);
        EXPECT_EQ(visibleAt(content(), m.path), m.visible);
        // An empty image means that only the visibility is checked for this mark.
        if (*m.image) {
            std::string shown = picture(m.path);
            // Compares just the end of the path, as the front depends on the test's root folder.
            // The min keeps the start of substr within the text when the path is shorter than the
            // expected name, so a missing picture fails the check and does not throw.
            EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), strlen(m.image))), m.image);
        }
    }
    EXPECT_EQ(textAt(content(), "points"), "-4");
}

TEST_F(SelectHeroTest, TrainResetSelectAndBuySave) {
    setXp(0, 650);
    setGold(500);
    select({0});
    open();
    // train() works on the selected skill, so the selection comes first; only slot 1 goes up.
    window->selectSkill(1);
    window->train();
    EXPECT_EQ(skills(0), (std::vector<unsigned>{0, 1, 0, 0, 0}));
    EXPECT_EQ(window->getCurrentSkill(), 1);
    EXPECT_EQ(saved("hero_pointshero11"), "1");
    window->reset();
    EXPECT_EQ(saved("hero_pointshero11"), "0");
    window->unselect();
    EXPECT_EQ(saved("hero_current"), "");
    window->select();
    EXPECT_EQ(saved("hero_current"), "0");
    setXp(0, 150);
    // The experience was changed behind the open window, so the hero is fetched again before the
    // button is checked. Buying the level then lifts 150 to 300 and costs 500 - 420 = 80 gold.
    window->fetch(0);
    EXPECT_TRUE(visibleAt(content(), "menu/buylevel"));
    window->buylevel();
    EXPECT_EQ(saved("hero_exphero1"), "300.00");
    EXPECT_EQ(gold(), 420);
}

// "hero" + n and "skill" + n outside the buttons do nothing; before, "hero0" showed hero -1.
TEST_F(SelectHeroTest, NumberedCallbacksOutsideTheButtonsDoNothing) {
    open();
    window->get_callback_by_description("hero3")(nullptr);
    EXPECT_EQ(window->getCurrentHero(), 2);
    window->get_callback_by_description("skill2")(nullptr);
    EXPECT_EQ(window->getCurrentSkill(), 1);
    // With five buttons, 0 and 6 lie just outside the range at either end; the rest carry no
    // usable number. Each still has to yield a callable callback, and calling it must leave hero 2
    // and skill 1 chosen.
    for (const char* description : {"hero0", "hero6", "herox", "hero", "skill0", "skill6", "skill-1"}) {
        SCOPED_TRACE(description);
        MenuCallback callback = window->get_callback_by_description(description);
        ASSERT_TRUE(callback);
        callback(nullptr);
        EXPECT_EQ(window->getCurrentHero(), 2);
        EXPECT_EQ(window->getCurrentSkill(), 1);
    }
}
