/*
 * Holds names and paths shared by the program, plus one flag that can change at run time. The
 * audio folders end with a slash and the extensions start with a dot, so a bare name fits between
 * them. Being inline, each name is one object however many sources include it.
 */
#pragma once
// Resource constants: folders, extensions, fonts and the music macros.
#include <string>

inline const std::string kGameFolder = "";
inline const std::string kDirectoryToMaps = "ini/maps/";
// kPathSound + "hit" + kSoundsEXT makes "audio/sound/hit.mp3".
inline const std::string kPathSound = "audio/sound/";
inline const std::string kPathMusic = "audio/music/";
inline const std::string kSoundsEXT = ".mp3";
inline const std::string kMusicEXT = ".mp3";
inline const std::string kFont = "fonts/whitefont1.fnt";
inline const std::string kFontStroke = "fonts/tallowfont2.fnt";
inline const std::string kFontHelvetica = "fonts/helvetica.fnt";
inline const std::string kFontHelveticaStroke = "fonts/helveticastoke.fnt";
// Music names are macros, resolved through "ini/sounds.xml".
inline const std::string kMusicMainMenu = "##music_mainmenu##";
inline const std::string kMusicMap = "##music_map##";
inline const std::string kMusicGamePeace = "##music_gamepeace##";
inline const std::string kMusicGameBattle = "##music_gamebattle##";
inline const std::string kMusicVictory = "##music_victory##";
inline const std::string kMusicDefeat = "##music_defeat##";

// Plain constant pointers, fixed at compile time and needing no construction.
inline constexpr const char* kSoundsFile = "ini/sounds.xml";
inline constexpr const char* kSplashFile = "splash/splash.xml";

// Window mode of desktop builds.
inline bool g_isFullscreenMode = false;
