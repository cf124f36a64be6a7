#pragma once
// ActionText: counts the number a label shows from its current value to an end value.
//
// When it starts, the label's text is read as a number (after `prefix`, when the text
// begins with it, so a label the action wrote before counts on from its own value). At
// progress t the label shows prefix + value + suffix with value = start + (end - start) * t,
// printed as a whole number (truncated) when `integer` is set, else with two decimals. On a
// node that shows no text the action only waits for its duration. Its reverse is an
// identical copy: it never counts backwards.
#include <string>

#include "engine/action.h"

class ActionText : public eng::ActionInterval {
public:
    static eng::RefPtr<ActionText> create(float duration, float endValue, bool integer, std::string prefix,
                                          std::string suffix);
    eng::RefPtr<eng::Action> clone() const override;
    eng::RefPtr<eng::Action> reverse() const override { return clone(); }
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

    float startValue() const { return start_; }
    float endValue() const { return end_; }
    bool isInteger() const { return integer_; }
    const std::string& prefix() const { return prefix_; }
    const std::string& suffix() const { return suffix_; }

    ActionText(float duration, float endValue, bool integer, std::string prefix, std::string suffix);

private:
    // The text shown at that value.
    std::string textAt(float value) const;

    float start_ = 0;
    float end_;
    bool integer_;
    std::string prefix_;
    std::string suffix_;
    bool showsText_ = false;  // the target shows text: set when the action starts
};
