#include "board/wave_call.h"

#include <algorithm>
#include <string_view>

#include <pugixml.hpp>

#include "markup/xml_loader.h"

unsigned readEarlyCallBonusMaximum(const std::string& path) {
    pugi::xml_document doc;
    if (!xmlLoader::parseNodeFile(path, doc)) return 0;
    auto read = [](const pugi::xml_node& parent, unsigned& out) {
        for (pugi::xml_node entry : parent.children()) {
            if (std::string_view(entry.attribute("name").as_string()) == "max_score_for_start_wave") {
                out = unsigned(std::max(0, entry.attribute("value").as_int(0)));
                return true;
            }
        }
        return false;
    };
    unsigned maximum = 0;
    pugi::xml_node root = doc.document_element();
    if (read(root, maximum)) return maximum;
    for (pugi::xml_node section : root.children())
        if (read(section, maximum)) return maximum;
    return 0;
}

float waveIconShowThreshold(float total, float cooldown) {
    return std::min(total, cooldown);
}

unsigned earlyCallBonus(unsigned maximum, float elapsed, float total) {
    constexpr float kShortestCountdown = 0.001f;
    if (total <= kShortestCountdown) return 0;
    float f = std::clamp(elapsed / total, 0.0f, 1.0f);
    return unsigned(float(maximum) * (1 - f));
}

bool WaveIconClock::update(float dt) {
    bool calls = false;
    if (shown_ || elapsed_ > threshold_) {
        if (!shown_) {
            shown_ = true;
        } else if (total_ > 0) {
            sweep_ += dt;
            calls = sweep_ >= total_;
        }
    }
    elapsed_ += dt;
    return calls;
}

void WaveIconClock::setActive() {
    // The board repeats this on every frame of an empty map: an icon that has reached its
    // threshold shows and its sweep keeps filling, while its elapsed time (and so the bonus)
    // stays pinned at the threshold.
    if (elapsed_ >= threshold_) shown_ = true;
    elapsed_ = std::min(elapsed_, threshold_);
}
