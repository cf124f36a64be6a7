// Frame descriptions of "Animate", the frame-animation cache and the prototype cache.
#include <algorithm>
#include <cstdio>

#include "engine/animate.h"
#include "engine/file_service.h"
#include "engine/service.h"
#include "engine/texture.h"
#include "markup/action_loader.h"
#include "markup/action_loader_cache.h"
#include "markup/image_manager.h"
#include "markup/log.h"
#include "markup/split.h"
#include "markup/values.h"

namespace action_text {

namespace {

constexpr std::string_view kFolder = "folder:";
constexpr std::string_view kFrames = "frames:";
constexpr std::string_view kIndexes = "indexes:";

// Holds one shared Animation per description; each use wraps it in an Animate action of its own.
class AnimationCache : public eng::Service<AnimationCache> {
public:
    std::unordered_map<std::string, eng::RefPtr<eng::Animation>> animations;
};

// A function-local static exists from its first use, so code that runs during static
// initialisation can reach it whatever the order of the source files. An empty function stands for
// defaultLookup.
FrameLookup& installedLookup() {
    static FrameLookup lookup;
    return lookup;
}

// A sprite frame known to the image manager wins over a file of the same name. The file check
// comes before the texture is requested, so a name that is neither gives null without asking the
// texture cache to load it.
eng::RefPtr<eng::SpriteFrame> defaultLookup(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto* frame = ImageManager::shared().spriteFrame(name)) return frame;
    if (!eng::FileService::instance().exists(name)) return nullptr;
    eng::Texture* texture = eng::TextureCache::instance().addImage(name);
    return texture ? eng::SpriteFrame::create(texture) : nullptr;
}

// The list after a "frames:" or "indexes:" marker; a closing bracket left at its end by
// the surrounding action text is not part of it.
std::string_view listAfter(std::string_view rest, size_t markerAt, size_t markerSize) {
    // At most one bracket is removed: "frames:a.png,b.png]" gives "a.png,b.png".
    std::string_view list = rest.substr(markerAt + markerSize);
    if (!list.empty() && list.back() == ']') list.remove_suffix(1);
    return list;
}

// Appends to the caller's vector and enforces kMaxFrameNames, so the loops that make names can
// stop at the first refusal.
class NameList {
public:
    explicit NameList(std::vector<std::string>& names) : names_(names) {}
    // False once the list is full.
    bool add(std::string name) {
        if (names_.size() >= kMaxFrameNames) {
            // Set only when a name is refused: a list of exactly 4096 names fits and is not
            // reported as cut.
            full_ = true;
            return false;
        }
        names_.push_back(std::move(name));
        return true;
    }
    bool full() const { return full_; }

private:
    std::vector<std::string>& names_;
    bool full_ = false;
};

// Traced for "hero_.png,8:10": the stem is "hero_", the extension ".png" and the widest bound "10"
// has two characters, so the names are hero_08.png, hero_09.png and hero_10.png. The last dot
// splits the pattern, and without a dot the index goes at the end.
void indexedNames(std::string_view folder, std::string_view list, NameList& out) {
    auto pieces = splitViews(list, ",");
    if (pieces.empty()) return;
    std::string_view pattern = pieces[0];
    auto dot = pattern.rfind('.');
    std::string_view stem = dot == std::string_view::npos ? pattern : pattern.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot);

    // Every index is padded to the widest index text written.
    int width = 0;
    // Starts at 1 because piece 0 is the pattern. Both bounds of a range count, and the width
    // applies to the whole list: "1,10:12" starts with 01.
    for (size_t i = 1; i < pieces.size(); ++i) {
        for (auto bound : splitViews(pieces[i], ":")) width = std::max(width, int(bound.size()));
    }
    auto add = [&](long long index) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%0*lld", width, index);
        std::string name(folder);
        name.append(stem).append(digits).append(extension);
        return out.add(std::move(name));
    };
    for (size_t i = 1; i < pieces.size(); ++i) {
        std::string_view piece = pieces[i];
        if (piece.empty()) continue;
        auto colon = piece.find(':');
        if (colon == std::string_view::npos) {
            if (!add(strToInt(piece))) return;
            continue;
        }
        long long from = strToInt(piece.substr(0, colon));
        long long to = strToInt(piece.substr(colon + 1));
        long long step = from <= to ? 1 : -1;
        // The end test stands after the add, so both bounds are included: "3:1" gives 3, 2, 1 and
        // "3:3" gives 3 once. A huge range ends as soon as the list is full.
        for (long long index = from;; index += step) {
            if (!add(index)) return;
            if (index == to) break;
        }
    }
}

eng::RefPtr<eng::Action> animateWith(const eng::RefPtr<eng::Animation>& animation) {
    return eng::Animate::create(animation.get());
}

}  // namespace

// The folder runs to the first comma and is put before each name as written, with no separator
// added: "folder:ui/,frames:a.png,,b.png" gives "ui/a.png" and "ui/b.png". "frames:" is looked for
// first, so it wins when both markers occur; with neither, the result is empty.
std::vector<std::string> frameNames(std::string_view description) {
    std::string_view folder;
    std::string_view rest = description;
    if (rest.substr(0, kFolder.size()) == kFolder) {
        rest.remove_prefix(kFolder.size());
        auto comma = rest.find(',');
        folder = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }

    std::vector<std::string> names;
    NameList out(names);
    if (auto at = rest.find(kFrames); at != std::string_view::npos) {
        for (auto piece : splitViews(listAfter(rest, at, kFrames.size()), ",")) {
            if (piece.empty()) continue;
            if (!out.add(std::string(folder) + std::string(piece))) break;
        }
    } else if (auto at = rest.find(kIndexes); at != std::string_view::npos) {
        indexedNames(folder, listAfter(rest, at, kIndexes.size()), out);
    }
    if (out.full())
        log_once("frame animation lists more than %d frames, the rest is left out: %s", int(kMaxFrameNames),
                 std::string(description));
    return names;
}

// Animations and prototypes already cached keep the frames found by the earlier lookup; call
// clearCaches as well when the new one should apply to them.
void setFrameLookup(FrameLookup lookup) {
    installedLookup() = std::move(lookup);
}

namespace {
// Null leaves the installed function empty, which lookupFrame takes as the default.
const eng::ProcessStateReset resetLookup([] { setFrameLookup(nullptr); });
}  // namespace

eng::RefPtr<eng::SpriteFrame> lookupFrame(const std::string& name) {
    const auto& lookup = installedLookup();
    return lookup ? lookup(name) : defaultLookup(name);
}

eng::RefPtr<eng::Action> animationFor(const std::string& description, float duration) {
    auto& cache = AnimationCache::instance().animations;
    if (auto it = cache.find(description); it != cache.end()) return animateWith(it->second);

    std::vector<eng::RefPtr<eng::SpriteFrame>> frames;
    for (const auto& name : frameNames(description)) {
        if (auto frame = lookupFrame(name)) frames.push_back(std::move(frame));
    }
    // Besides reporting that nothing was found, this keeps the division below from dividing by
    // zero.
    if (frames.empty()) return nullptr;
    // The time is shared among the frames found, not the names listed: 0.8 seconds over 4 frames
    // is 0.2 each, but 0.4 each if only 2 of the 4 exist. A negative duration counts as 0.
    float perFrame = std::max(0.0f, duration) / float(frames.size());
    auto animation = eng::Animation::create(frames, perFrame);
    if (!animation) return nullptr;
    // Reached only with a usable animation, so a description that failed is looked up afresh next
    // time.
    cache.emplace(description, animation);
    return animateWith(animation);
}

// The pointer is borrowed from the map and holds only until the entry is replaced or the cache
// cleared; load_action clones it at once.
eng::Action* PrototypeCache::find(const std::string& text) const {
    auto it = prototypes_.find(text);
    return it == prototypes_.end() ? nullptr : it->second.get();
}

void PrototypeCache::keep(const std::string& text, eng::RefPtr<eng::Action> prototype) {
    prototypes_[text] = std::move(prototype);
}

// Both caches go together: a prototype containing an Animate was built from the old frames, so
// dropping only the animations would still hand those frames out. The installed lookup stays.
void clearCaches() {
    PrototypeCache::instance().clear();
    AnimationCache::instance().animations.clear();
}

size_t cachedPrototypeCount() {
    return PrototypeCache::instance().size();
}

size_t cachedAnimationCount() {
    return AnimationCache::instance().animations.size();
}

}  // namespace action_text
