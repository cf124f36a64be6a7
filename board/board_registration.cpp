/*
 * Ties the names of the board's events and awards to their classes in the shared factory.
 */
#include "board/board_registration.h"

#include "board/awards.h"
#include "board/board_events.h"
#include "markup/factory.h"

// The string is the name a kind is booked under, so renaming a class leaves it alone, while
// editing the string changes the name.
void registerBoardEvents() {
    Factory& factory = Factory::shared();
    factory.book<EventCreateUnit>("createunit");
    factory.book<EventCreateUnitReverseRoute>("createunit_reverseroute");
    factory.book<EventAreaDamage>("areadamage");
    factory.book<EventCreateEffect>("createeffect");
    factory.book<EventDestroyTarget>("destroytarget");
    factory.book<EventRateTowers>("ratetowers");
    factory.book<EventHeroMoveTo>("heromove");
    factory.book<AwardScore>("awardscore");
    factory.book<AwardTowerUpgrade>("awardtowerupgrade");
    factory.book<AwardHeroPoint>("awardheropoint");
    factory.book<AwardBonus>("awardbonus");
}
