// The one palette every generated picture draws from.
#pragma once

#include "tools/assetgen/canvas.h"

namespace assetgen::pal {

// Each colour is one object shared by the whole program, as inline const allows, so a change here
// reaches every picture that names it.
inline const Color grass = hex(0x6fb43f), grassDark = hex(0x4a8a2e), grassLight = hex(0x9bd15a);
inline const Color road = hex(0xd9b77a), roadDark = hex(0xa9824c), sand = hex(0xead29a);
inline const Color water = hex(0x3c8fd1), waterDeep = hex(0x2a6aa8), waterLight = hex(0x86cdf2);
inline const Color stone = hex(0x9aa1ab), stoneDark = hex(0x636b78), stoneLight = hex(0xc6ccd4);
inline const Color wood = hex(0xa8703e), woodDark = hex(0x6e4324);
inline const Color metal = hex(0xa9b8c4), steel = hex(0x6d7f8e), gunmetal = hex(0x4b5562);
// gold fills the lit gift box and the hub of the prize wheel, goldDark the wheel's rim.
inline const Color gold = hex(0xf7c64a), goldDark = hex(0xc98a1b);
inline const Color red = hex(0xdc4a3c), redDark = hex(0x9c2a25);
inline const Color blue = hex(0x3f82d8), navy = hex(0x2b3f73);
inline const Color olive = hex(0x7f8c3c), khaki = hex(0xb7a86a), army = hex(0x5f7a3a);
inline const Color purple = hex(0x9157d1), violet = hex(0xc394ff);
inline const Color ice = hex(0x9fe8f7), iceDeep = hex(0x4fb6e0);
inline const Color fire = hex(0xf28c28), flame = hex(0xffd34a), ember = hex(0xd8401f);
inline const Color skin = hex(0xf1c08f), cream = hex(0xf6ecd2), white = hex(0xffffff);
// panelLight also fills the gift boxes of days to come, so it has to stay duller than gold for the
// two states to differ.
inline const Color panel = hex(0x34405f), panelDark = hex(0x222a42), panelLight = hex(0x4d5c85);
// Not for buttons alone: button is one of the four colours repeated around the prize wheel.
inline const Color button = hex(0x5cbb3e), buttonHot = hex(0x86db52), disabled = hex(0x8b9098);
inline const Color heal = hex(0x6ee86a), healRed = hex(0xff6a7a);

}  // namespace assetgen::pal
