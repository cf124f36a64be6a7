#include "markup/action_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "engine/label.h"
#include "markup/text.h"
#include "markup/values.h"

namespace {

// The text a node shows: an engine label's (the game's labels are such labels too); false
// when it shows none.
bool readText(eng::Node* node, std::string& out) {
    auto* label = dynamic_cast<eng::Label*>(node);
    if (!label) return false;
    out = label->getString();
    return true;
}

// The game's label refits its stretch after each change, so it is written through its own
// setter.
void writeText(eng::Node* node, const std::string& text) {
    if (auto* gameLabel = dynamic_cast<Text*>(node))
        gameLabel->setString(text);
    else if (auto* label = dynamic_cast<eng::Label*>(node))
        label->setString(text);
}

// The number at the start of a shown text. A text such as "Loading..." is not a random
// range: only the part before ".." is read, so reading never draws from the generator.
float shownNumber(std::string_view text) {
    return strToFloat(text.substr(0, text.find("..")));
}

}  // namespace

eng::RefPtr<ActionText> ActionText::create(float duration, float endValue, bool integer, std::string prefix,
                                           std::string suffix) {
    return eng::make<ActionText>(duration, endValue, integer, std::move(prefix), std::move(suffix));
}

ActionText::ActionText(float duration, float endValue, bool integer, std::string prefix, std::string suffix)
    : ActionInterval(duration),
      end_(endValue),
      integer_(integer),
      prefix_(std::move(prefix)),
      suffix_(std::move(suffix)) {}

eng::RefPtr<eng::Action> ActionText::clone() const {
    return create(duration_, end_, integer_, prefix_, suffix_);
}

void ActionText::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    std::string shown;
    showsText_ = target && readText(target, shown);
    if (!showsText_) return;
    std::string_view number(shown);
    if (!prefix_.empty() && number.substr(0, prefix_.size()) == prefix_) number.remove_prefix(prefix_.size());
    start_ = shownNumber(number);
}

void ActionText::update(float t) {
    if (!showsText_ || !target_) return;
    writeText(target_, textAt(start_ + (end_ - start_) * t));
}

std::string ActionText::textAt(float value) const {
    std::string number;
    if (integer_) {
        // Truncated toward zero; values past the int range stop at its ends.
        double whole = std::trunc(double(value));
        number = intToStr(int(std::clamp(whole, double(INT_MIN), double(INT_MAX))));
    } else {
        number = floatToStr(value);
    }
    return prefix_ + number + suffix_;
}
