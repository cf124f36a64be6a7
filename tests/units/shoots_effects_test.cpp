// What hits look like: splashes, beams, bolts, marks that cling to their unit, ice on the
// road, healing sparkles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "markup/geometry.h"
#include "markup/values.h"
#include "tests/units/effects_fixture.h"
#include "units/shoots_effect_healing.h"
#include "units/shoots_effect_laser.h"
#include "units/shoots_effects_bullet.h"
#include "units/shoots_effects_electro.h"
#include "units/shoots_effects_ice.h"
#include "units/shoots_effects_lighting.h"

namespace {

// Lets an attacker hit a target, asks for the effect nodes of a description such as
// "type:laser,width:3", and steps time to see where they stand, which frame they show and when
// they leave the map. Tests of electro, fire and frost marks call applyDamage first, since a fire
// or electro mark is made for a unit that already suffers from that harm. The returned pointers
// keep the nodes alive, so their state can still be read after they have left the map. Live counts
// and marks are kept per effect class, not per test object, and must return to nothing when the
// effects end.
class ShootsEffectsTest : public EffectsTest {
protected:
    // The name of the frame the sprite shows; "" for none.
    std::string shown(const eng::Node* node) const {
        auto* sprite = dynamic_cast<const eng::Sprite*>(node);
        // A node that is no sprite fails the cast and gives "", as does a sprite without a
        // texture, so a missing frame can be told from a wrong one.
        if (!sprite || !sprite->getTexture()) return "";
        for (const auto& [name, frame] : known)
            if (sprite->getSpriteFrame() == frame.get()) return name;
        return "";
    }
    static std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
        std::vector<std::string> names;
        // Both ends are included and the number is padded to four digits: the prefix
        // "splash::splash1_" with 1 to 11 runs from "splash::splash1_0001.png" to
        // "splash::splash1_0011.png".
        for (int i = first; i <= last; ++i) {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%04d", i);
            names.push_back(prefix + digits + ".png");
        }
        return names;
    }
    template <class T>
    static T* as(const IntrusivePtr<eng::Node>& node) {
        // Gives null when the node is of another class. The raw pointer owns nothing, so the
        // caller's IntrusivePtr must outlive its use.
        return dynamic_cast<T*>(node.get());
    }
};

}  // namespace

TEST_F(ShootsEffectsTest, ASplashLandsWithin25PointsAcrossAnd12OverTheSqueezeOfItsTarget) {
    struct Case {
        const char* iso;
        float spreadY;
        int logLines;  // a squeeze of 0 reads as 1, logged once
    };
    auto target = creep({300, 200});
    auto from = attacker("");
    // The vertical spread is 12 divided by the squeeze: 12 / 2 = 6 for "2", and 12 / 1 = 12 for
    // "0", which is read as 1. The horizontal spread stays at 25 in both cases.
    for (const Case& c : {Case{"2", 6, 0}, Case{"0", 12, 1}}) {
        SCOPED_TRACE(c.iso);
        setIsometricValue(c.iso);
        float widestY = 0;
        for (int i = 0; i < 30; ++i) {
            auto nodes = ShootsEffectsCreate(from.get(), target.get(), "type:bullet");
            ASSERT_EQ(nodes.size(), 1u);
            eng::Vec2 d = nodes[0]->getPosition() - target->getPosition();
            EXPECT_LE(std::abs(d.x), 25);
            EXPECT_LE(std::abs(d.y), c.spreadY);
            widestY = std::max(widestY, std::abs(d.y));
        }
        // The upper limits alone would also pass for a splash that sits dead on its target. At
        // least one of the 30 tries must therefore stray past half the allowed height.
        EXPECT_GT(widestY, c.spreadY / 2);
        // 30 splashes were made under this squeeze, yet the warning for 0 may appear just once.
        EXPECT_EQ(logged("isometricValue is 0"), c.logLines);
    }
}

// Sampled in the middle of each frame's share of the half second.
TEST_F(ShootsEffectsTest, ASplashPlaysElevenFramesOverHalfASecondThenGoes) {
    auto target = creep({300, 200});
    auto from = attacker("");
    auto nodes = effect(from.get(), target.get(), "type:bullet");
    ASSERT_EQ(nodes.size(), 1u);
    // 11 frames have 22 halves. One half and then steps of two put the samples at halves 1, 3, 5
    // up to 21, away from the frame borders where rounding could pick the neighbour.
    const float half = ShootsEffectsBullet::kDuration / 22;
    std::vector<std::string> frames;
    for (int i = 0; i < 11; ++i) {
        step(i == 0 ? half : 2 * half);
        frames.push_back(shown(nodes[0].get()));
    }
    EXPECT_EQ(frames, numbered("splash::splash1_", 1, 11));
    EXPECT_TRUE(onMap(nodes[0]));
    // The samples ended at half 21, so this half completes the duration; the extra 0.01 s keeps
    // rounding from leaving the splash just short of it.
    step(half + 0.01f);
    EXPECT_FALSE(onMap(nodes[0]));
}

TEST_F(ShootsEffectsTest, AMissingFrameShowsNothingForItsShareAndKeepsTheTiming) {
    missing = {"splash::splash1_0002.png"};
    auto target = creep({300, 200});
    auto from = attacker("");
    auto nodes = effect(from.get(), target.get(), "type:bullet");
    // Samples fall at 0.5, 1.5 and 2.5 shares. The middle one is the lost frame's share and shows
    // nothing; had the frame been dropped from the sequence, the third frame would already appear
    // there.
    const float share = ShootsEffectsBullet::kDuration / 11;
    std::vector<std::string> frames;
    for (int i = 0; i < 3; ++i) {
        step(i == 0 ? share / 2 : share);
        frames.push_back(shown(nodes[0].get()));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"splash::splash1_0001.png", "", "splash::splash1_0003.png"}));
}

TEST_F(ShootsEffectsTest, ALaserStartsAtTheOffsetOfItsFacingFadesTo192ThenTo64AndGoesAt02Seconds) {
    struct Case {
        unsigned facing;
        eng::Vec2 start;
    };
    const std::string description =
        "type:laser,position0:10x0,position1:0x10,position2:-10x0,position3:0x-10,width:3,color:00FF00";
    auto target = creep({100, 80});
    // The facing picks one of the four offsets: 90 takes position0, 135 position1, 225 position2
    // and 315 position3. The list is out of order, so an index that merely counts up would fail.
    for (const Case& c : {Case{225, {-10, 0}}, Case{90, {10, 0}}, Case{135, {0, 10}}, Case{315, {0, -10}}}) {
        SCOPED_TRACE(c.facing);
        auto from = attacker("", c.facing);
        auto nodes = effect(from.get(), target.get(), description);
        ASSERT_EQ(nodes.size(), 1u);
        eng::Sprite* beam = as<ShootsEffectLaser>(nodes[0])->beam();
        // The beam ends 20 points above the target's own position of (100, 80).
        eng::Vec2 end(100, 100);
        EXPECT_EQ(beam->getPosition(), c.start);
        EXPECT_FLOAT_EQ(beam->getRotation(), getDirectionByVector(end - c.start));
        // The X scale is the beam's length in points: from (-10, 0) to (100, 100) that is the root
        // of 110² + 100², about 148.7.
        EXPECT_FLOAT_EQ(beam->getScaleX(), (end - c.start).length());
        // The thickness is twice the width key, so width 3 gives 6.
        EXPECT_FLOAT_EQ(beam->getScaleY(), 6);
        EXPECT_EQ(color3BToStr(beam->getColor()), "00FF00");
        EXPECT_EQ(beam->getOpacity(), 0);
        step(0.1f);
        EXPECT_EQ(beam->getOpacity(), 192);
        EXPECT_TRUE(onMap(nodes[0]));
        step(0.1f);
        // The beam reaches 64 in the same step that takes it off the map. Reading it here works
        // because `nodes` still holds its parent.
        EXPECT_EQ(beam->getOpacity(), 64);
        EXPECT_FALSE(onMap(nodes[0]));
    }
}

TEST_F(ShootsEffectsTest, ALaserWithoutKeysIsAThinRedBeamFromTheAttacker) {
    auto target = creep({0, 80});
    auto from = attacker("", 225);
    auto nodes = effect(from.get(), target.get(), "type:laser");
    eng::Sprite* beam = as<ShootsEffectLaser>(nodes.at(0))->beam();
    // Without position keys there is no offset for any facing, so the beam starts at the
    // attacker's own place, the origin. The scale of 2 below corresponds to a width of 1.
    EXPECT_EQ(beam->getPosition(), eng::Vec2());
    EXPECT_FLOAT_EQ(beam->getScaleY(), 2);
    EXPECT_EQ(color3BToStr(beam->getColor()), "FF0000");
}

// Frames of 1/8 s: the bolt's half second is over in the fourth.
TEST_F(ShootsEffectsTest, ABoltLivesHalfASecondAndGoesWithItsTarget) {
    struct Case {
        const char* what;
        void (*after1)(Unit* target);
        int framesOn;
    };
    // 4 frames of 0.125 s make the half second, so an undisturbed bolt is on the map after frames
    // 1 to 3 and gone after the fourth.
    for (const Case& c :
         {Case{"the target stays", [](Unit*) {}, 3},
          Case{"the target leaves the map", [](Unit* t) { t->removeFromParent(); }, 1},
          Case{"the target has no health left", [](Unit* t) { t->setCurrentHealth(0); }, 1}}) {
        SCOPED_TRACE(c.what);
        auto target = creep({200, 100});
        auto from = attacker("", 90);
        auto nodes = effect(from.get(), target.get(), "type:lighting,offset:0x5,offset90:0x50");
        ASSERT_EQ(nodes.size(), 1u);  // no electro, no mark
        for (int frame = 1; frame <= 4; ++frame) {
            step(0.125f);
            // The target changes after the bolt's first step, so the bolt is still there in frame
            // 1 and goes when it next looks at its target, in frame 2. The local pointer keeps the
            // target alive after it leaves the map.
            if (frame == 1) c.after1(target.get());
            EXPECT_EQ(onMap(nodes[0]), frame <= c.framesOn) << "frame " << frame;
        }
    }
}

TEST_F(ShootsEffectsTest, ABoltRunsFromTheAttackersOffsetToTheTargetsHeadAndStretchesItsFrames) {
    auto target = creep({200, 100});
    target->getParamCollection().set("head", "0x30");
    auto from = attacker("", 90);
    auto nodes = effect(from.get(), target.get(), "type:lighting,offset:0x5,offset90:0x50");
    auto* bolt = as<ShootsEffectsLighting>(nodes.at(0));
    // Moved after the bolt was made, so the values below hold only if the bolt reads its target's
    // place anew at each step.
    target->setPosition(eng::Vec2(300, 100));
    step(0.05f);
    // The attacker faces 90, so offset90 replaces the general offset and the bolt starts at (0,
    // 50). The end is the moved target plus its head: (300, 100) + (0, 30).
    eng::Vec2 start(0, 50), end(300, 130);
    EXPECT_EQ(bolt->getPosition(), start);
    EXPECT_FLOAT_EQ(bolt->getRotation(), getDirectionByVector(end - start));
    // The frames are 128 wide and are stretched to span the distance: about 310.5 / 128, or 2.43.
    EXPECT_FLOAT_EQ(bolt->getScaleX(), (end - start).length() / 128);
    EXPECT_EQ(asked.front(), "lighting::lighting0001.png");
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [](auto& n) { return n.starts_with("lighting::"); }),
              6);

    // A target with a "random_bullet" box is struck within half of it around its head.
    target->getParamCollection().set("random_bullet", "40x20");
    for (int i = 0; i < 20; ++i) {
        auto more = ShootsEffectsCreate(from.get(), target.get(), "type:lighting");
        eng::Vec2 offset = as<ShootsEffectsLighting>(more.at(0))->getEndOffset();
        EXPECT_LE(std::abs(offset.x), 20);
        // The end offset includes the head, so 30 is taken off before the comparison. Half of the
        // 40x20 box leaves 20 to either side and 10 up or down.
        EXPECT_LE(std::abs(offset.y - 30), 10);
    }
}

// As written the stretch divided by the width of a frame that was not there.
TEST_F(ShootsEffectsTest, ABoltWithoutItsFramesIsNotStretchedAndStillLivesItsTime) {
    missingAll = true;
    auto target = creep({200, 100});
    auto from = attacker("");
    auto nodes = effect(from.get(), target.get(), "type:lighting");
    step(0.125f, 3);
    // With no frame to give a width the scale keeps its neutral 1. The lifetime does not depend on
    // the frames: the bolt is still there after 0.375 s and gone at 0.5 s.
    EXPECT_FLOAT_EQ(nodes.at(0)->getScaleX(), 1);
    EXPECT_TRUE(onMap(nodes[0]));
    step(0.125f);
    EXPECT_FALSE(onMap(nodes[0]));
}

TEST_F(ShootsEffectsTest, ASecondElectroHitAddsNoMarkAndTheMarkFollowsItsTargetUntilTheCrackleIsOver) {
    auto target =
        creep({200, 100}, R"(<extraproperties electro_pos="0x40" electro_size="big" electro_scale="2"/>)");
    auto from = attacker(R"(electroRate="5" electroTime="1")");
    // Must come before the effect is asked for: this puts the electro on the target, and without
    // it the call would return the bolt alone.
    target->applyDamage(from.get());
    auto first = effect(from.get(), target.get(), "type:lighting");
    // The bolt comes first and the mark second, which the indexing below relies on.
    ASSERT_EQ(first.size(), 2u);
    auto* mark = as<ShootsEffectsElectro>(first[1]);
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->getScale(), 2);
    EXPECT_EQ(mark->getLocalZOrder(), 9999);

    target->applyDamage(from.get());
    // The target is already marked, so the second hit yields just its bolt and the live count
    // stays at 1.
    EXPECT_EQ(effect(from.get(), target.get(), "type:lighting").size(), 1u);
    EXPECT_EQ(ShootsEffectsElectro::liveCount(), 1);

    target->setPosition(eng::Vec2(250, 120));
    frames(1, 0.05f, {target.get()});
    // The mark stands at the target's new place plus electro_pos: (250, 120) + (0, 40).
    EXPECT_EQ(mark->getPosition(), eng::Vec2(250, 160));
    EXPECT_EQ(shown(mark), "electro::electro_tank_0003.png");

    // With the frame above these make 21 frames of 0.05 s, or 1.05 s, just past the electroTime of
    // 1.
    frames(20, 0.05f, {target.get()});
    EXPECT_FALSE(onMap(first[1]));
    EXPECT_FALSE(ShootsEffectsElectro::isMarked(target.get()));
    // Its place given back, the unit crackles again at the next hit.
    target->applyDamage(from.get());
    EXPECT_EQ(effect(from.get(), target.get(), "type:lighting").size(), 2u);
}

// As written a mark that was not made left its target in the set, so that target never
// burnt visibly again.
TEST_F(ShootsEffectsTest, AFireMarkThatIsNotMadeLeavesNoEntry) {
    struct Case {
        const char* what;
        const char* creepEffects;
        bool burnsLater;
    };
    auto torch = attacker(R"(fireRate="5" fireTime="1")", 0, "torch");
    auto stick = attacker("", 0, "stick");
    // In both cases the first request must give neither a node nor an entry. The second torch hit
    // then tells them apart: the resistant creep still does not burn, while the other one can only
    // get its mark if the failed request left nothing behind.
    for (const Case& c :
         {Case{"fire resistance 2", R"(<effects><positive fireResist="2"/></effects>)", false},
          Case{"not burning yet", "", true}}) {
        SCOPED_TRACE(c.what);
        auto target = creep({200, 100}, c.creepEffects);
        // The stick does harm without fire, so in the second case the target is hurt but not
        // alight when the fire mark is requested.
        target->applyDamage(c.burnsLater ? stick.get() : torch.get());
        EXPECT_TRUE(effect(torch.get(), target.get(), "type:fire").empty());
        EXPECT_FALSE(ShootsEffectsFire::isMarked(target.get()));
        target->applyDamage(torch.get());
        EXPECT_EQ(effect(torch.get(), target.get(), "type:fire").size(), c.burnsLater ? 1u : 0u);
        EXPECT_EQ(ShootsEffectsFire::isMarked(target.get()), c.burnsLater);
    }
}

TEST_F(ShootsEffectsTest, AFireMarkBurnsAtTheFeetJustBehindItsTarget) {
    auto target = creep({200, 100}, R"(<extraproperties fire_pos="0x-5" fire_scale="1.5"/>)");
    target->setLocalZOrder(-100);
    auto torch = attacker(R"(fireRate="5" fireTime="1")");
    target->applyDamage(torch.get());
    auto nodes = effect(torch.get(), target.get(), "type:fire");
    ASSERT_EQ(nodes.size(), 1u);
    auto* mark = as<ShootsEffectsFire>(nodes[0]);
    EXPECT_EQ(mark->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(mark->getScale(), 1.5f);
    target->applyDamage(torch.get());
    // The target still burns and has its mark, so a further hit adds none.
    EXPECT_TRUE(effect(torch.get(), target.get(), "type:fire").empty());
    frames(1, 0.1f, {target.get()});
    // -102 is two below the -100 set on the target, which draws the flame behind it.
    EXPECT_EQ(mark->getLocalZOrder(), -102);
    // fire_pos is added to the target's position: (200, 100) + (0, -5).
    EXPECT_EQ(mark->getPosition(), eng::Vec2(200, 95));
    EXPECT_EQ(shown(mark), "fire2::fire2_0003.png");
}

// As written every frost hit stacked one more block of ice on the unit.
TEST_F(ShootsEffectsTest, TenFrostHitsLeaveOneIceBlockThatHidesTheSkinUntilTheSlowingIsOver) {
    auto target = creep({200, 100},
                        R"(<extraproperties freezing_pos="0x10" freezing_scale="0.75"/>
                           <children><node type="node" name="skin"/>
                                     <node type="node" name="freezing_skin" visible="no"/></children>)");
    auto frost = attacker(R"(velocityRate="0.5" velocityTime="1")");
    std::vector<IntrusivePtr<eng::Node>> blocks;
    for (int hit = 0; hit < 10; ++hit) {
        target->applyDamage(frost.get());
        for (auto& node : effect(frost.get(), target.get(), "type:freezing,z:3,center:0.5x0.25"))
            blocks.push_back(node);
    }
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(ShootsEffectsFreezing::liveCount(), 1);
    auto* block = as<ShootsEffectsFreezing>(blocks[0]);
    EXPECT_EQ(block->getLocalZOrder(), 3);
    EXPECT_EQ(block->getAnchorPoint(), eng::Vec2(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(block->getScale(), 0.75f);
    eng::Node* skin = target->getChildByName("skin");
    eng::Node* frozenSkin = target->getChildByName("freezing_skin");
    ASSERT_TRUE(skin && frozenSkin);
    // The block swaps the two skins: the normal one is hidden and the frozen one, invisible in the
    // definition, is shown. Both must be put back when the block goes.
    EXPECT_FALSE(skin->isVisible());
    EXPECT_TRUE(frozenSkin->isVisible());

    frames(5, 0.1f, {target.get()});
    EXPECT_TRUE(onMap(blocks[0]));
    // The z key is relative to the target: a fresh block has 3 itself, and once frames run it
    // keeps 3 above its target's order.
    EXPECT_EQ(block->getLocalZOrder(), target->getLocalZOrder() + 3);
    // 5 + 6 frames of 0.1 s are 1.1 s, just past the velocityTime of 1.
    frames(6, 0.1f, {target.get()});
    EXPECT_FALSE(onMap(blocks[0]));
    EXPECT_TRUE(skin->isVisible());
    EXPECT_FALSE(frozenSkin->isVisible());
    EXPECT_FALSE(ShootsEffectsFreezing::isMarked(target.get()));
}

TEST_F(ShootsEffectsTest, AnIceBlockAskedNotToHideTheUnitLeavesTheSkinShown) {
    auto target = creep({200, 100}, R"(<children><node type="node" name="skin"/></children>)");
    auto frost = attacker(R"(velocityRate="0.5" velocityTime="1")");
    target->applyDamage(frost.get());
    auto nodes = effect(frost.get(), target.get(), "type:freezing,hideunit:no");
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_TRUE(target->getChildByName("skin")->isVisible());
    // Without a z key the block's order is 2.
    EXPECT_EQ(nodes[0]->getLocalZOrder(), 2);
}

// Every point of the rings is on a lane here; the patches' time is the tower's slowing time.
TEST_F(ShootsEffectsTest, AnIceTowerKeepsOneSetOfPatchesWhoseFadeRestartsAtEachShot) {
    auto target = creep({50, 0});
    auto tower = attacker(R"(velocityRate="0.5" velocityTime="2")");
    auto patches = effect(tower.get(), target.get(), "type:ice");
    ASSERT_GT(patches.size(), 5u);
    EXPECT_EQ(ShootsEffectsIce::patchesOf(tower.get()).size(), patches.size());
    for (auto& node : patches) {
        eng::Vec2 p = node->getPosition();
        // The patches fill an ellipse around the tower at the origin, 100 wide to each side and
        // half as high. Doubling y turns it back into a circle: a patch at (0, 50) lies right on
        // the edge. The 0.01 allows for rounding.
        EXPECT_LE(std::hypot(p.x, p.y * 2), 100.01f);
        EXPECT_EQ(node->getLocalZOrder(), -9999);
        EXPECT_EQ(node->getOpacity(), 0);
    }
    auto* patch = as<ShootsEffectsIce>(patches[0]);
    frames(2, 0.1f);
    // The patches start invisible and have faded in to their full 200 within 0.2 s.
    EXPECT_EQ(patch->getOpacity(), 200);
    frames(13, 0.1f);  // 1.5 s: half-way through the last second
    // The fade out takes the last of the 2 s, so at 1.5 s half of the 200 is left.
    EXPECT_NEAR(patch->getOpacity(), 100, 2);

    // A tower that already has its patches gets no new nodes; the shot restarts the time of the
    // old ones, which are back at full opacity 0.3 s later.
    EXPECT_TRUE(effect(tower.get(), target.get(), "type:ice").empty());
    frames(3, 0.1f);
    EXPECT_EQ(patch->getOpacity(), 200);
    EXPECT_EQ(ShootsEffectsIce::patchesOf(tower.get()).size(), patches.size());
    frames(16, 0.1f);  // 1.9 s after the second shot
    EXPECT_TRUE(onMap(patches[0]));
    // 3 + 16 + 3 frames are 2.2 s after the second shot, past the slowing time of 2. The tower's
    // own list must empty too, or its next shot would find a set that is gone.
    frames(3, 0.1f);
    for (auto& node : patches) EXPECT_FALSE(onMap(node));
    EXPECT_TRUE(ShootsEffectsIce::patchesOf(tower.get()).empty());
}

TEST_F(ShootsEffectsTest, IcePatchesLieOnlyNearLanesOfTheirLayers) {
    struct Lanes : RecordingBoard {
        bool checkPointOnRoute(const eng::Vec2& point, float distance, int layer) const override {
            asked.push_back(layer);
            EXPECT_FLOAT_EQ(distance, 20);
            // Lanes exist just in the sky layer and right of the origin, so the answer depends on
            // both the layer asked for and the point.
            return layer == kUnitLayerSky && point.x > 0;
        }
        mutable std::vector<int> asked;
    };
    Lanes lanes;
    auto target = creep({50, 0});
    auto tower = attacker(R"(velocityTime="2")");
    tower->setGameBoard(&lanes);
    // Without a unitlayers key the sky is not among the layers tried, so no point qualifies. The
    // first two questions were for sea and then earth.
    EXPECT_TRUE(effect(tower.get(), target.get(), "type:ice").empty());
    EXPECT_EQ(std::vector<int>(lanes.asked.begin(), lanes.asked.begin() + 2),
              (std::vector<int>{kUnitLayerSea, kUnitLayerEarth}));

    auto sky = attacker(R"(velocityTime="2")", 0, "sky");
    sky->setGameBoard(&lanes);
    // Naming the sky as a second layer is enough: a point counts when one of its layers has a lane
    // near it.
    auto patches = effect(sky.get(), target.get(), "type:ice,unitlayers:earth|sky");
    ASSERT_FALSE(patches.empty());
    for (auto& node : patches) EXPECT_GT(node->getPosition().x, 0);
}

// A tower built where an old one lay, at its address if the allocator hands it out again,
// lays a set of its own: the sets are kept by object number.
TEST_F(ShootsEffectsTest, ANewIceTowerInheritsNoPatchesOfTheOneThatWasThere) {
    auto target = creep({50, 0});
    auto old = attacker(R"(velocityTime="2")", 0, "old");
    size_t laid = effect(old.get(), target.get(), "type:ice").size();
    ASSERT_GT(laid, 0u);
    old->removeFromParent();
    // Both the map and this pointer must let go before the old tower is destroyed and its address
    // can be handed out again.
    old.reset();
    auto tower = attacker(R"(velocityTime="2")", 0, "new");
    EXPECT_TRUE(ShootsEffectsIce::patchesOf(tower.get()).empty());
    EXPECT_GT(effect(tower.get(), target.get(), "type:ice").size(), 0u);
    // The old tower's patches outlive it and no time has passed since, so both sets are counted.
    EXPECT_EQ(ShootsEffectsIce::liveCount(), int(laid + ShootsEffectsIce::patchesOf(tower.get()).size()));
}

TEST_F(ShootsEffectsTest, AHealingSparkleRisesOnItsTargetWithItsColoursFramesAndGoesAfterASecond) {
    struct Case {
        const char* animation;
        const char* first;
        const char* last;
    };
    auto target = creep({200, 100});
    auto medic = attacker("");
    for (const Case& c :
         {Case{"blue", "healing.blue::hill_blue_0001.png", "healing.blue::hill_blue_0019.png"},
          Case{"red", "healing.red::hill_red0001.png", "healing.red::hill_red0019.png"}}) {
        SCOPED_TRACE(c.animation);
        // The two colours name their frames differently, blue with an underscore before the digits
        // and red without, so the prefix has to come from the animation key.
        auto nodes = effect(medic.get(), target.get(), std::string("type:medic,animation:") + c.animation);
        ASSERT_EQ(nodes.size(), 1u);
        eng::Node* sparkle = nodes[0].get();
        EXPECT_EQ(sparkle->getLocalZOrder(), 999);
        EXPECT_EQ(sparkle->getAnchorPoint(), eng::Vec2(0.5f, 0));
        step(0.025f);
        EXPECT_EQ(shown(sparkle), c.first);
        // Half of the second is over: the sparkle has risen 10 points from the target's 100 and is
        // still fully opaque.
        step(0.475f);
        EXPECT_EQ(sparkle->getOpacity(), 255);
        EXPECT_NEAR(sparkle->getPositionY(), 110, 0.01);
        // At 0.95 s the last of the 19 frames has just begun, as each lasts about 0.053 s. The
        // 0.06 s below takes the time past the full second.
        step(0.45f);
        EXPECT_EQ(shown(sparkle), c.last);
        EXPECT_TRUE(onMap(nodes[0]));
        step(0.06f);
        EXPECT_FALSE(onMap(nodes[0]));
    }
}

TEST_F(ShootsEffectsTest, AnUnknownOrMissingTypeOrUnitGivesNoNode) {
    auto target = creep({200, 100});
    auto from = attacker("");
    // Type names are matched exactly, so "Bullet" with a capital is as unknown as "smoke".
    for (const char* description : {"", "type:", "type:smoke", "width:2", "type:Bullet"})
        EXPECT_TRUE(ShootsEffectsCreate(from.get(), target.get(), description).empty()) << description;
    EXPECT_TRUE(ShootsEffectsCreate(nullptr, target.get(), "type:bullet").empty());
    EXPECT_TRUE(ShootsEffectsCreate(from.get(), nullptr, "type:fire").empty());
}

TEST_F(ShootsEffectsTest, EveryEffectGoesByItselfAndTheLiveCountsReturnTo0) {
    auto target = creep({200, 100});
    auto from = attacker(
        R"(fireRate="1" fireTime="0.5" electroRate="1" electroTime="0.5" velocityRate="0.5" velocityTime="0.5")");
    // One hit from an attacker with all three rates sets the target burning, crackling and slowed,
    // so each mark type in the list below can be made.
    target->applyDamage(from.get());
    for (const char* type : {"bullet", "laser", "lighting", "fire", "ice", "medic", "freezing"})
        EXPECT_FALSE(effect(from.get(), target.get(), std::string("type:") + type).empty()) << type;
    // One ice block, one fire mark and one bolt. The electro mark that came with the bolt has a
    // count of its own.
    EXPECT_EQ(ShootsEffectsFreezing::liveCount() + ShootsEffectsFire::liveCount() +
                  ShootsEffectsLighting::liveCount(),
              3);
    // 2 s outlast the healing sparkle, which lives for 1 s, and the harms of 0.5 s.
    frames(20, 0.1f, {target.get()});
    EXPECT_EQ(map->getChildrenCount(), 2u);  // the creep and its attacker
    for (int count : {ShootsEffectsBullet::liveCount(), ShootsEffectLaser::liveCount(),
                      ShootsEffectsLighting::liveCount(), ShootsEffectsElectro::liveCount(),
                      ShootsEffectsFire::liveCount(), ShootsEffectsFreezing::liveCount(),
                      ShootsEffectsIce::liveCount(), ShootsEffectHealing::liveCount()})
        EXPECT_EQ(count, 0);
    EXPECT_FALSE(ShootsEffectsElectro::isMarked(target.get()));
    EXPECT_FALSE(ShootsEffectsFire::isMarked(target.get()));
    EXPECT_FALSE(ShootsEffectsFreezing::isMarked(target.get()));
}

TEST_F(ShootsEffectsTest, ABoltPlaysTheActionOfItsAnimationFileForeverOrNoneWhenTheFileIsMissing) {
    write("ini/effects/bolt.xml", R"(<animation><action value="FadeTo[0.1,100]"/></animation>)");
    struct Case {
        const char* file;
        int opacity;
    };
    auto target = creep({200, 100});
    auto from = attacker("");
    for (const Case& c : {Case{"ini/effects/bolt.xml", 100}, Case{"ini/effects/none.xml", 255}}) {
        SCOPED_TRACE(c.file);
        asked.clear();
        auto nodes = effect(from.get(), target.get(), std::string("type:lighting,animatepath:") + c.file);
        ASSERT_EQ(nodes.size(), 1u);
        // 0.375 s is well past the 0.1 s fade, so the opacity has settled at 100. The action still
        // counts as running because it is repeated.
        step(0.125f, 3);
        EXPECT_EQ(nodes[0]->getOpacity(), c.opacity);
        EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), c.opacity == 100 ? 1u : 0u);
        EXPECT_TRUE(asked.empty());  // the built-in frames are not looked up
        // The fourth step completes the half second: an action that repeats forever does not
        // lengthen the bolt's life.
        step(0.125f);
        EXPECT_FALSE(onMap(nodes[0]));
    }
}
