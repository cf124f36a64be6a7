/*
 * Checks a menu button built from up to three images with captions: how images are replaced, which
 * font a caption takes, what a press and an activation set off, and how node files fill it in.
 * Buttons are made in code or loaded from text. Those whose actions or delays need time are added
 * to the running scene and moved on by director steps. Event notes, observers and the audio record
 * together give the order of effects.
 */
#include "markup/ml_menu_item.h"

#include "engine/action_ease.h"
#include "engine/audio.h"
#include "markup/audio_engine.h"
#include "tests/markup/ml_menu_item_fixture.h"

namespace {

class MenuItemTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // The three states share one size and the fourth image differs, so a changed layout can be
        // told apart from an unchanged one.
        image("n.png", 40, 20);
        image("s.png", 40, 20);
        image("d.png", 40, 20);
        image("wide.png", 80, 30);
        copyEngineFixtures({"tiny_font.fnt", "tiny_font.png"});
    }
    // The paths played so far.
    std::vector<std::string> played() const {
        // Keeps only the records of the Play kind, since the player records other kinds as well.
        std::vector<std::string> paths;
        for (const auto& r : eng::AudioPlayer::instance().records())
            if (r.kind == eng::AudioPlayer::Record::Kind::Play) paths.push_back(r.path);
        return paths;
    }
};

TEST_F(MenuItemTest, ImagesAreNamedCentredAndKeepTheirChildrenWhenChanged) {
    auto item = mlMenuItem::create("n.png", "s.png", "d.png", "", "play");
    ASSERT_TRUE(item);
    ASSERT_NE(item->getNormalImage(), nullptr);
    EXPECT_EQ(item->getNormalImage()->getName(), "normal");
    EXPECT_EQ(item->getSelectedImage()->getName(), "selected");
    EXPECT_EQ(item->getDisabledImage()->getName(), "disabled");
    EXPECT_EQ(item->getContentSize(), eng::Size(40, 20));
    for (eng::Node* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()}) {
        EXPECT_EQ(image->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        // Half of the 40 by 20 size, which with the middle anchor centres each image on the item.
        EXPECT_EQ(image->getPosition(), eng::Vec2(20, 10));
    }

    auto decoration = eng::Node::create();
    item->getNormalImage()->addChild(decoration.get(), 3, "badge");
    eng::Node* before = item->getNormalImage();
    item->setImageNormal("n.png");  // unchanged: nothing happens
    EXPECT_EQ(item->getNormalImage(), before);

    // Taken before the change, to show that the caption itself moves to the new image and is not
    // made again.
    Text* caption = item->getLabelNormal();
    item->setImageNormal("wide.png");
    eng::Node* after = item->getNormalImage();
    EXPECT_NE(after, before);
    EXPECT_EQ(after->getName(), "normal");
    EXPECT_EQ(after->getChildByName("badge"), decoration.get());
    EXPECT_EQ(after->getChildByName("text"), caption);
    // The item now has the 80 by 30 size of the new image, so the selected one, though unchanged,
    // moves to the new centre at 40, 15.
    EXPECT_EQ(item->getSelectedImage()->getPosition(), eng::Vec2(40, 15));
}

TEST_F(MenuItemTest, EveryImageGetsACaptionShownOnlyWithText) {
    auto item = mlMenuItem::create("n.png", "s.png", "", "tiny_font.fnt", "");
    ASSERT_TRUE(item);
    Text* normal = item->getLabelNormal();
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(item->getLabelSelected(), nullptr);
    EXPECT_EQ(item->getLabelDisabled(), nullptr);  // no disabled image, no caption
    EXPECT_EQ(normal->getName(), "text");
    EXPECT_EQ(normal->getParent(), item->getNormalImage());
    // The label exists from the start but stays hidden while there is no text.
    EXPECT_FALSE(normal->isVisible());

    item->setText("AB");
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(normal->getPosition(), eng::Vec2(20, 10));
    // Stretched to fit 0.8 of the image.
    eng::Rect box = normal->getBoundingBox();
    // 0.8 of 40 by 20 is 32 by 16, with a little room for rounding. Both sides must fit and at
    // least one must reach its limit, so the text is neither too large nor needlessly small.
    EXPECT_LE(box.size.width, 32.01f);
    EXPECT_LE(box.size.height, 16.01f);
    EXPECT_TRUE(box.size.width > 31.9f || box.size.height > 15.9f);
    // The same label is kept through later changes.
    item->setText("BWWA");
    EXPECT_EQ(item->getLabelNormal(), normal);
}

TEST_F(MenuItemTest, TheFontIsBitmapThenTrueTypeWithASizeThenSystemWithASize) {
    // The font settings of one button and the names its label should report; an empty name means
    // that kind is not in use.
    struct Case {
        const char* font;
        const char* ttf;
        const char* system;
        int size;
        const char* wantTtf;
        const char* wantSystem;
    };
    // A size of -1 stands for no size given, and then neither kind of font is applied.
    const Case cases[] = {
        {"", "fonts/a.ttf", "", 30, "fonts/a.ttf", ""},
        {"", "fonts/a.ttf", "", -1, "", ""},  // a true-type font needs a size
        {"", "", "Courier", 30, "", "Courier"},
        {"", "", "Courier", -1, "", ""},
    };
    for (const Case& c : cases) {
        auto item = mlMenuItem::create("n.png");
        item->setSystemFontSize(c.size);
        item->setTtfFontName(c.ttf);
        item->setSystemFontName(c.system);
        item->setText("x");
        Text* label = item->getLabelNormal();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getTTFFontName(), c.wantTtf) << c.ttf << " " << c.size;
        // The system font is compared only where one is expected; the other rows leave it open.
        if (*c.wantSystem) {
            EXPECT_EQ(label->getSystemFontName(), c.wantSystem);
        }
        if (c.size > 0 && (*c.wantTtf || *c.wantSystem)) {
            EXPECT_EQ(label->getFontSize(), unsigned(c.size));
        }
    }
    auto bitmap = mlMenuItem::create("n.png", "", "", "tiny_font.fnt", "x");
    // The bitmap font comes first, so the label reports no true-type font.
    EXPECT_TRUE(bitmap->getLabelNormal()->getTTFFontName().empty());
}

TEST_F(MenuItemTest, PressScalesTheImagesUnlessTheFileGivesEventLists) {
    auto item = mlMenuItem::create("n.png", "s.png");
    scene->addChild(item.get());
    int selects = 0, unselects = 0;
    // Observers are added under a number and must be told once for each press and each release.
    item->observerSelected.add(1, [&] { ++selects; });
    item->observerUnselected.add(1, [&] { ++unselects; });

    item->selected();
    eng::Action* scale = item->getNormalImage()->getActionByTag(mlMenuItem::kScaleActionTag);
    ASSERT_NE(scale, nullptr);
    // Both images scale together, so swapping one for the other during a press shows no jump.
    EXPECT_NE(item->getSelectedImage()->getActionByTag(mlMenuItem::kScaleActionTag), nullptr);
    steps(4, 0.1f);
    // After 0.4 s the press has settled at 0.8, and 0.3 s after the release the image is back at
    // full size.
    EXPECT_FLOAT_EQ(item->getNormalImage()->getScale(), 0.8f);
    item->unselected();
    steps(3, 0.1f);
    EXPECT_FLOAT_EQ(item->getNormalImage()->getScale(), 1.0f);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(unselects, 1);

    // With event lists for both, the lists run instead of the scale.
    auto scripted = loadText<mlMenuItem>(R"(<i type="menuitem" imageN="n.png">
        <events><list name="selected"><note note="sel"/></list>
        <list name="unselected"><note note="unsel"/></list></events></i>)");
    ASSERT_TRUE(scripted);
    scripted->selected();
    scripted->unselected();
    // No scale action was started on either call, and the notes show that both lists ran in order.
    EXPECT_EQ(scripted->getNormalImage()->getActionByTag(mlMenuItem::kScaleActionTag), nullptr);
    EXPECT_EQ(NoteEvent::record(), (std::vector<std::string>{"sel", "unsel"}));

    // The effect can be turned off.
    auto plain = mlMenuItem::create("n.png");
    plain->setScaleEffect(false);
    plain->selected();
    EXPECT_EQ(plain->getNormalImage()->getActionByTag(mlMenuItem::kScaleActionTag), nullptr);
}

TEST_F(MenuItemTest, ActivationPlaysTheSoundThenCallsBackThenRunsActivatedThenTellsObservers) {
    write("sfx/click.wav", "c");
    // The file below names no sound, so the button takes its default from this macro, which is set
    // before loading.
    macros::set("sound_button", "sfx/click.wav");
    auto item = loadText<mlMenuItem>(R"(<i type="menuitem" imageN="n.png">
        <events><list name="activated"><note note="activated"/></list></events></i>)");
    ASSERT_TRUE(item);
    std::vector<std::string>& order = NoteEvent::record();
    item->setCallback([&](eng::Ref* sender) {
        EXPECT_EQ(sender, item.get());
        // Looks at the audio record from inside the callback, the only moment at which the order
        // of sound and callback can be seen.
        order.push_back(played().empty() ? "callback before sound" : "callback");
    });
    item->observerActivated.add(1, [&] { order.push_back("observer"); });
    item->activate();
    // The item is in no scene and no step is made: the whole chain runs within activate().
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "activated", "observer"}));
    EXPECT_EQ(played(), std::vector<std::string>{"sfx/click.wav"});

    // An empty sound plays nothing.
    eng::AudioPlayer::instance().clearRecords();
    item->setSound("");
    // The callback, the list and the observer still run here; only the sound is missing.
    item->activate();
    EXPECT_TRUE(played().empty());
}

TEST_F(MenuItemTest, DelayOnActivateDefersOnlyTheCallback) {
    auto item = mlMenuItem::create("n.png");
    // The delay passes in director steps, so the item has to be in the running scene.
    scene->addChild(item.get());
    int calls = 0, observed = 0;
    item->setCallback([&](eng::Ref*) { ++calls; });
    item->observerActivated.add(1, [&] { ++observed; });
    item->setDelayOnActivate(0.5f);
    item->activate();
    EXPECT_EQ(calls, 0);
    // Observers are told at once and do not wait for the callback.
    EXPECT_EQ(observed, 1);
    steps(4, 0.1f);
    // At 0.4 s the half second is not over; two more steps bring it to 0.6 s, and the callback has
    // run once.
    EXPECT_EQ(calls, 0);
    steps(2, 0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuItemTest, RectIsTheNormalImageAboutTheAnchorOrTheItemsOwnSize) {
    auto item = mlMenuItem::create("n.png");
    item->setPosition(100, 100);
    // With the middle anchor the corner lies half the image away: 100 - 20 = 80 and 100 - 10 = 90.
    EXPECT_EQ(item->rect(), eng::Rect(80, 90, 40, 20));
    item->setAnchorPoint({0, 1});
    // An anchor at the top left keeps x at 100 and puts the bottom a full height lower, 100 - 20 =
    // 80.
    EXPECT_EQ(item->rect(), eng::Rect(100, 80, 40, 20));

    auto bare = mlMenuItem::create();
    bare->setContentSize({10, 10});
    bare->setPosition(5, 5);
    // Without an image the item's own 10 by 10 size is used, and 5 - 5 gives the origin.
    EXPECT_EQ(bare->rect(), eng::Rect(0, 0, 10, 10));
}

TEST_F(MenuItemTest, NodeFilesSetImagesTextSoundAndCallback) {
    auto screen = RecordingScreen::create();
    int pressed = 0;
    screen->handlers["close"] = [&](eng::Ref*) { ++pressed; };
    // Handlers are looked up by name while the file is read, so the screen is booked before
    // loading.
    xmlLoader::bookDirectory(screen.get());
    auto item = loadText<mlMenuItem>(
        R"(<i type="menuitem" imageN="n.png" imageS="s.png" imageD="d.png" text="Play" sound="" callback="close"
           scale_effect="no" enabled="no"/>)");
    // The button already holds its callback, so the press further down still works after the
    // screen is taken out.
    xmlLoader::unbookDirectory(screen.get());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getImageSelected(), "s.png");
    EXPECT_EQ(item->getText(), "Play");
    EXPECT_FALSE(item->getScaleEffect());
    EXPECT_FALSE(item->isEnabled());
    // Switched off by the file, the button shows its disabled image straight away.
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    item->setEnabled(true);
    item->activate();
    EXPECT_EQ(pressed, 1);
}

}  // namespace
