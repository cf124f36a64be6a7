#pragma once
// The hero room: a scroll list with one item per hero (name, level, experience, fight
// parameters, squad marks, a training button and a rewarded-video button). An item opens
// the hero's card; the room hides while the card is up.
//
// Layout "ini/heroroom2/layer.xml": the scroll menu "heroes"; the item file is the
// parameter "template_item", loaded with the macro "heroname" = "hero" + (i + 1). The
// item's own parameters "always_show_exp" (false), "show_watch_video" (true) and
// "auto_pos_card_head" (true) steer how it is filled. The events "opencard" and
// "closecard" run when a card opens and closes.
#include <string>

#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"
#include "meta/hero_card.h"
#include "meta/laboratory_blur.h"

class ScrollMenu;

class HeroRoom2 : public LaboratoryBlur<LayerExt> {
public:
    static constexpr const char* kLayout = "ini/heroroom2/layer.xml";
    static constexpr const char* kLevelEffect = "ini/heroroom2/actions/increase_level.xml";

    static IntrusivePtr<HeroRoom2> create() { return createAndInit<HeroRoom2>(); }
    ~HeroRoom2() override;
    bool init() override;
    void onEnter() override;
    // Closing drops the video the room waits for: a later result pays nothing.
    void disappearance() override;

    void buildList();
    void fetchList();
    // Fills one list item (also the card's copy of it) for hero i.
    static void fetchHeroCard(eng::Node* item, int index);
    // i = -1: the hero under the sender.
    void openHeroCard(eng::Ref* sender, int index);
    void showVideo(eng::Ref* sender, int index);
    // The number after "hero" of the first node upward named so, minus 1; -1 when none.
    static int computeIndexHeroByButton(eng::Node* node);
    static bool isHeroSelected(int index);

    MenuCallback get_callback_by_description(const std::string& description) override;

    ScrollMenu* getList();
    HeroCard* getCard() const { return card_.get(); }
    // The hero whose video is awaited, -1 when none.
    int getVideoHero() const { return videoHero_; }

private:
    void onVideoResult(bool watched);

    IntrusivePtr<HeroCard> card_;
    IntrusivePtr<eng::Node> cardItem_;
    int videoHero_ = -1;
};
