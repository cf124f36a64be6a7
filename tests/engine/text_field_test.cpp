// The one-line text field and the keyboard that types into it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/service.h"
#include "engine/text_field.h"

namespace {

// Writes down each step and refuses what it is told to.
class Recorder : public eng::TextFieldDelegate {
public:
    // In these four callbacks a result of true means refuse; false lets the field carry on.
    bool onTextFieldAttachWithIME(eng::TextField*) override { return note("attach"); }
    bool onTextFieldDetachWithIME(eng::TextField*) override { return note("detach"); }
    bool onTextFieldInsertText(eng::TextField*, const std::string& text) override {
        return note("insert " + text);
    }
    bool onTextFieldDeleteBackward(eng::TextField*, size_t count) override {
        return note("delete " + std::to_string(count));
    }
    // Records the step even when it is refused. The match is by prefix, so "insert" also refuses
    // "insert xy"; an empty prefix would match every step, hence the second test.
    bool note(const std::string& step) {
        steps.push_back(step);
        return step.rfind(refuse, 0) == 0 && !refuse.empty();
    }
    std::vector<std::string> steps;
    std::string refuse;
};

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::resetProcessState();
        field = eng::TextField::create("What?", "Arial", 30, {400, 50});
        field->setDelegate(&recorder);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, the recorder before the field, so the field is
        // released here while its delegate still exists.
        field.reset();
        eng::resetProcessState();
    }
    eng::RefPtr<eng::TextField> field;
    Recorder recorder;
};

}  // namespace

TEST_F(TextFieldTest, TypedTextReachesOnlyTheFieldWithTheKeyboard) {
    auto& input = eng::TextInput::instance();
    std::vector<bool> keyboard;
    input.setKeyboardHandler([&](bool open) { keyboard.push_back(open); });
    EXPECT_EQ(field->getString(), "What?");
    // No field is attached yet, so this text is dropped.
    input.insertText("lost");
    EXPECT_EQ(field->getText(), "");

    ASSERT_TRUE(field->attachWithIME());
    field->setCursorEnabled(true);
    input.insertText("ab");
    input.insertText("\xD0\x96");  // one Cyrillic letter, two bytes
    EXPECT_EQ(field->getText(), "ab\xD0\x96");
    EXPECT_EQ(field->getCharCount(), 3u);
    // The cursor bar belongs to the displayed string alone; getText never contains it, and it
    // disappears again on detaching.
    EXPECT_EQ(field->getString(), "ab\xD0\x96|");
    // Deletion counts characters: both bytes of the letter go, and the delegate is told "delete
    // 1".
    input.deleteBackward();
    EXPECT_EQ(field->getText(), "ab");
    // A line break ends the line and closes the keyboard.
    input.insertText("c\nd");
    EXPECT_EQ(field->getText(), "abc");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"attach", "insert ab", "insert \xD0\x96", "delete 1",
                                                        "insert c", "detach"}));
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
}

TEST_F(TextFieldTest, TheDelegateMayRefuseAStep) {
    struct Case {
        const char* refuse;
        const char* text;
        bool attached;
    };
    // With attaching refused, direct calls still edit the text: "xy" less one character is "x".
    // With inserting refused nothing is there to delete, and with deleting refused "xy" stays.
    for (Case c : {Case{"attach", "x", false}, Case{"insert", "", true}, Case{"delete", "xy", true}}) {
        // The refusal from the round before is still set here, but none of the three prefixes
        // matches "detach", so this goes through.
        field->detachWithIME();
        field->setText("");
        recorder.refuse = "";
        // For the other two cases the field is attached while nothing is refused; the attach case
        // makes its first attempt below, with the refusal active.
        if (std::string(c.refuse) != "attach") field->attachWithIME();
        recorder.refuse = c.refuse;
        field->attachWithIME();
        field->insertText("xy");
        field->deleteBackward(1);
        EXPECT_EQ(field->isAttachedWithIME(), c.attached) << c.refuse;
        EXPECT_EQ(field->getText(), c.text) << c.refuse;
    }
}

TEST_F(TextFieldTest, AFieldThatGoesAwayTakesTheKeyboardWithIt) {
    ASSERT_TRUE(field->attachWithIME());
    eng::RefPtr<eng::TextField> other = eng::TextField::create("", "Arial", 20);
    // There is one keyboard target at a time, so attaching this field detaches the first.
    ASSERT_TRUE(other->attachWithIME());
    EXPECT_FALSE(field->isAttachedWithIME());
    other.reset();
    EXPECT_EQ(eng::TextInput::instance().getTarget(), nullptr);
    // Nothing is asserted: the text must simply go nowhere, as the field that last had the
    // keyboard is gone.
    eng::TextInput::instance().insertText("safe");
}
