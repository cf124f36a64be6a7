#pragma once
// The two daily-gift windows and the day rules they share.
//
// Both read the gift list "ini/daily_reward/gifts.xml" (one child of "gifts" per gift, named
// by its kind, with "count") and the layout "ini/daily_reward/popup.xml". Every date comes
// from `eng::activeClock()` (wall seconds and the UTC offset) and compares local calendar
// days, year included; "GameOpenLastTime" 0 means the player never collected a gift.
//
// `DailyRewardInstant`, shown by the level map once a day, grows its gift with the number
// of days in a row the player came back; the boxes of the layout are lit up to today's.
// Nothing is written while it is shown: the combo, the time and the gift are written
// together when it is collected, and saved once.
//
// `DailyRewardRoulette` is a wheel the player may spin once every 24 hours; the gift is
// drawn at creation and the spin only reveals it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/events.h"
#include "markup/intrusive_ptr.h"
#include "markup/layer_ext.h"

class Text;

// Sounds of the gift and prize windows.
inline const std::string kSoundTada = "##sound_tada##";
inline const std::string kSoundRouletteTick = "##sound_roulettetick##";

class DailyReward : public LayerExt {
public:
    static constexpr const char* kGiftsFile = "ini/daily_reward/gifts.xml";
    static constexpr const char* kPopupFile = "ini/daily_reward/popup.xml";
    static constexpr int64_t kDay = 86400;

    struct Gift {
        int type = 0;
        int count = 0;
        bool operator==(const Gift&) const = default;
    };
    struct TimeOfDay {
        int hours = 0, minutes = 0, seconds = 0;
    };

    bool init() override;
    virtual Gift generateGift() = 0;
    // Writes the time of collection, the combo and the gift, then saves once.
    void giveGift();

    const std::vector<Gift>& getGifts() const { return gifts_; }
    const Gift& getChosenGift() const { return chosen_; }

    // --- day rules on the player data and the active clock
    static int64_t getLastGiftTime();
    static int getComboCount();
    static bool isGiftedToday();
    static bool isGiftedYesterday();
    static bool isGifted24hPassed();
    // The time left until 24 hours after the last gift; never below 0, never wrapped (a
    // full day reads 24 hours).
    static TimeOfDay getTimeToNext24hGift();
    static std::string formatTime(const TimeOfDay& time);
    // The gift kind of an element name of the gift list.
    static int typeByName(const std::string& name);

protected:
    // The combo written with the gift.
    virtual int comboToWrite() const { return getComboCount(); }
    // The layout's macros: "win_type", "win_count" (the chosen gift) and per gift k from 1
    // "boxK_active" (1 up to `lastLit`, counted from 0, else 0), "boxK_type", "boxK_count".
    std::vector<std::pair<std::string, std::string>> giftMacros(int lastLit) const;

    std::vector<Gift> gifts_;
    Gift chosen_;
};

class DailyRewardInstant : public DailyReward {
public:
    static IntrusivePtr<DailyRewardInstant> create() { return createAndInit<DailyRewardInstant>(); }
    bool init() override;
    Gift generateGift() override;
    void playIntro();
    void playOutro();
    // Closes the window and collects the gift, once.
    void cb_close(eng::Ref* sender);
    MenuCallback get_callback_by_description(const std::string& description) override;
    // The combo this showing would write: one more after a gift yesterday, else 0.
    int getCombo() const { return combo_; }

protected:
    int comboToWrite() const override { return combo_; }

private:
    int combo_ = 0;
    bool collected_ = false;
};

class DailyRewardRoulette : public DailyReward {
public:
    static constexpr float kRefreshPeriod = 0.5f;
    static constexpr float kDefaultSpinDuration = 5;

    static IntrusivePtr<DailyRewardRoulette> create() { return createAndInit<DailyRewardRoulette>(); }
    bool init() override;
    Gift generateGift() override;
    void update(float dt) override;
    // "spin" spins once when 24 hours have passed; any other description runs the event of
    // that name.
    MenuCallback get_callback_by_description(const std::string& description) override;
    void spin(eng::Ref* sender);

    float getGiftAngle() const { return angle_; }
    int getGiftIndex() const { return index_; }

private:
    void refresh();

    Text* timer_ = nullptr;
    eng::Node* spinButton_ = nullptr;
    float angle_ = 0;
    int index_ = 0;
    float accumulator_ = 0;
    bool spun_ = false;
};
