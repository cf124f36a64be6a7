// The groups of the demo pack, each written into the pack by one function.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/pack.h"

namespace assetgen {

void makeTowers(Pack& pack);
void makeCreeps(Pack& pack);
void makeHeroes(Pack& pack);
void makeEffects(Pack& pack);
void makeInterface(Pack& pack);
void makeButtons(Pack& pack);
void makeBattleInterface(Pack& pack);
void makeScreenPictures(Pack& pack);
void makeMaps(Pack& pack);
void makePrizePictures(Pack& pack);
void makeFonts(Pack& pack, const std::string& fontDir);
// Every font file the generator reads, with the Debian package that installs it.
struct FontFace {
    const char* file;
    const char* package;
};
const std::vector<FontFace>& fontFaces();

// Sounds are synthesised and handed to the encoder, which runs while the pictures are drawn.
class SoundJobs {
public:
    SoundJobs(Pack& pack, std::string encoder);
    void start();
    bool finish();  // waits for the encoder; false when a sound could not be made

private:
    Pack& pack_;
    std::string encoder_;
    std::vector<std::pair<int, std::string>> jobs_;  // encoder process, wav file to remove
};

}  // namespace assetgen
