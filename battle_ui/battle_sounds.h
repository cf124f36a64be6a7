#pragma once
// The battle's sounds. Each is a macro valued in "ini/sounds.xml", so content chooses the
// files.
#include <string>

inline const std::string kSoundGameStart = "##sound_gamestart##";
inline const std::string kSoundGameFinishSuccess = "##sound_gamefinishsuccess##";
inline const std::string kSoundGameFinishFailed = "##sound_gamefinishfailed##";
inline const std::string kSoundGameTowerPlaceSelect = "##sound_towerplaceselect##";
inline const std::string kSoundGamePauseOn = "##sound_gamepauseon##";
inline const std::string kSoundGameWaveIcon = "##sound_waveicon##";
