#pragma once
// The gift and prize windows join the game at launch: the map's windows "daily_reward",
// "daily_reward_instant", "roulete" and "slotmachine" build them, the battle's gift window
// is the user gifts, the widgets "rouleteactivator" and "chosenbonuses" are booked, and a
// slot machine player short of gold goes to the shop of the map or the battle beneath.
void installDailyRewardWindows();
