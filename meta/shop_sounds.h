#pragma once
// The shops' sounds. Each is a macro valued in "ini/sounds.xml", so content chooses the
// files.
#include <string>

inline const std::string kSoundShopShow = "##sound_shopshow##";
inline const std::string kSoundShopHide = "##sound_shophide##";
inline const std::string kSoundShopPurchase = "##sound_shoppurchase##";
