// redoubt-assetgen OUTDIR [--contact FILE [--contact-only PREFIX]] [--mockup FILE] [--list FILE] [--fonts
// DIR]
//                  [--encoder PATH]
// redoubt-assetgen --system-files [--fonts DIR] [--encoder PATH]
// Draws the demo pack's pictures, renders its bitmap fonts and synthesises its sounds into
// OUTDIR. The output depends only on this program, the font files and the encoder, never
// on the clock, so two runs write the same bytes. `--system-files` prints the files of the
// system that a run reads (the font faces and the encoder), one a line, and writes nothing.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/draw.h"
#include "tools/assetgen/mockup.h"

using namespace assetgen;

namespace {

// The encoder's file as the system would start it: a bare name is looked up on PATH.
std::string resolveProgram(const std::string& name) {
    // A name with a slash is already a path and comes back unchanged, whether or not the file
    // exists.
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // The bound is `<=` so that an empty last entry is visited too: for "/bin:" the second round
    // has start 5, equal to the size, and tries the current directory, which is what an empty
    // entry means.
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    // No folder holds such an executable: the bare name is returned, so `--system-files` still
    // prints a line for the encoder.
    return name;
}

// main() writes this text unchanged and pack.assetList() straight after it, so the "## Files"
// heading has to stay last.
const char* const kAssetListIntro = R"(# Demo pack assets

Every file below is made by `redoubt-assetgen` (tools/assetgen) at build time and written
into the build's content folder beside the hand-written files of `content/`. This list is
written by the same tool (`redoubt-assetgen OUTDIR --list content/ASSETS.md`); a test keeps
it current.

## Naming

- Folders follow the screens: `images/gamescene/` is the battle interface folder
  ("resourceGameSceneFolder"), `images/maings/` the main menu, `images/map/` the level
  map, `images/maps/mapN.jpg` the battle maps, `images/laboratory/`, `images/itemshop/`,
  `images/heroroom/heroN/` the shops and rooms, `images/ui/` shared buttons, panels and
  icons. Names that the game itself spells out are kept exactly.
- Buttons come in three states: `_n` normal, `_s` selected (pressed), `_d` disabled.
  `images/ui/button_<colour>_<state>.png` are text buttons, `images/ui/round_<icon>_<state>.png`
  round icon buttons, `images/ui/icons/<name>.png` the bare 64 x 64 icons.
- Sheets are `<folder>/<name>.plist` with `<name>.png` beside them. A sheet is meant to be
  loaded under its own file name without the folder (`images/towers/gun.plist` as "gun");
  the effect sheets under the names the game asks for ("splash", "lighting", "electro",
  "fire2", "healing.blue", "healing.red"). Frame names are unique across all sheets.
- Animation frames end in a number, counted from 1: two digits for units
  (`soldier_walk_right_01.png`), four digits for effects (`splash1_0001.png`), as the
  game's own effect names have them.
- Towers: `tower_<kind>_l<level>_idle_01.png` and `tower_<kind>_l<level>_fire_01.png`,
  `_fire_02.png`, levels 1 to 3. Creeps: `<creep>_walk_<right|left|down|up>_01..04.png`
  and `<creep>_die_01..03.png`. Heroes: `heroN_idle_01..04`, `heroN_walk_<facing>_01..04`,
  `heroN_attack_<right|left>_01..04`, `heroN_die_01..02`. Every unit frame has the unit's
  feet 4 px above its bottom edge, centred.
- Frames are trimmed to their visible pixels: `offset` moves the trimmed rectangle back
  to its place in `sourceSize` (y up). The generated frames are all stored upright
  (`rotated` false); a hand-made sheet may turn frames 90 degrees clockwise (`rotated`
  true, covering `{h, w}` in the texture from the frame's `{x, y}`).
- Sounds are `audio/sound/<name>.mp3` and `audio/music/<name>.mp3` (mono, 22 050 Hz,
  64 kbit/s); the music tracks loop without a seam.
- Fonts are BMFont text files with one page each, covering printable ASCII, Cyrillic
  U+0400 to U+045F and the marks « » — … №.

## Files
)";

}  // namespace

int main(int argc, char** argv) {
    std::string out, contact, contactPrefix, mockup, list, fontDir = "/usr/share/fonts/truetype/dejavu",
                                                           encoder = "lame";
    bool systemFiles = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read the value as an
        // argument of its own. With nothing left it gives an empty string, which for --contact,
        // --mockup and --list is the same as leaving the option out.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--contact")
            contact = value();
        else if (a == "--contact-only")
            contactPrefix = value();
        else if (a == "--mockup")
            mockup = value();
        else if (a == "--list")
            list = value();
        else if (a == "--fonts")
            fontDir = value();
        else if (a == "--encoder")
            encoder = value();
        else if (a == "--system-files")
            systemFiles = true;
        else if (!a.empty() && a[0] != '-' && out.empty())
            out = a;
        else {
            // Besides unknown options, an empty argument and a second OUTDIR end up here, since
            // `out` is filled only once. Status 2 marks a wrong command line, 1 a run that failed.
            std::fprintf(stderr, "redoubt-assetgen: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    // Tested after the loop so that --fonts and --encoder count wherever they stand, and before
    // the OUTDIR check because this mode needs no folder.
    if (systemFiles) {
        for (const FontFace& face : fontFaces()) std::printf("%s/%s\n", fontDir.c_str(), face.file);
        std::printf("%s\n", resolveProgram(encoder).c_str());
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr,
                     "usage: redoubt-assetgen OUTDIR [--contact FILE [--contact-only PREFIX]] [--mockup "
                     "FILE] [--list FILE] "
                     "[--fonts DIR] "
                     "[--encoder PATH]\n"
                     "       redoubt-assetgen --system-files [--fonts DIR] [--encoder PATH]\n");
        return 2;
    }

    setFontFolder(fontDir);
    const bool previews = !contact.empty() || !mockup.empty();
    Pack pack(out, previews);
    SoundJobs sounds(pack, encoder);
    // Sounds start ahead of the drawing and are collected after the merge. The drawing threads are
    // handed only their own parts, not `pack`, which the sound jobs were given.
    sounds.start();
    // The groups draw in parallel, each into a pack of its own; the packs are merged in a
    // fixed order, so the asset list does not depend on which group finished first.
    const std::vector<std::function<void(Pack&)>> groups = {
        makeInterface,
        makeButtons,
        makeBattleInterface,
        makeScreenPictures,
        makePrizePictures,
        makeTowers,
        makeCreeps,
        makeHeroes,
        makeEffects,
        makeMaps,
        [&](Pack& p) { makeFonts(p, fontDir); },
    };
    // One part for each group, at the same index. The vector gets its full size here and must not
    // grow while the threads run, because they hold references to its elements.
    std::vector<Pack> parts(groups.size(), Pack(out, previews));
    std::vector<std::thread> threads;
    // `i` is captured by value since the loop changes it; `groups` and `parts` are captured by
    // reference and outlive the threads, which are joined below. An exception that left a group
    // would end the program.
    for (size_t i = 0; i < groups.size(); i++) threads.emplace_back([&, i] { groups[i](parts[i]); });
    for (std::thread& t : threads) t.join();
    for (Pack& p : parts) pack.merge(std::move(p));
    // The result is kept rather than acted on at once, so the list, the mockup and the contact
    // sheet are still tried after a failed sound.
    bool soundsOk = sounds.finish();

    if (!list.empty()) {
        std::ofstream f(list, std::ios::binary);
        f << kAssetListIntro << pack.assetList();
        if (!f) pack.fail("cannot write " + list);
    }
    if (!mockup.empty() && !writePng(mockup, battleMockup(pack))) pack.fail("cannot write " + mockup);
    if (!contact.empty()) {
        // Without --contact-only the prefix is empty, which fits every path. An empty sheet is
        // reported as a failure instead of being written.
        Image sheet = pack.contactSheet(contactPrefix);
        if (sheet.empty())
            pack.fail("no picture's path begins with '" + contactPrefix + "'");
        else if (!writePng(contact, sheet))
            pack.fail("cannot write " + contact);
    }
    // Failures noted with pack.fail() do not stop the steps above; they count only here, together
    // with the result of the sounds.
    return pack.ok() && soundsOk ? 0 : 1;
}
