/*
 * Builds a button from up to three state images, keeps a caption on each, and turns a press into
 * sound, callback, event lists and observer calls. Image setters go through replaceImage, which
 * swaps the sprite and centres the images again; text and font setters store their value and end
 * in buildText, which refreshes the caption of each image present. The engine item reports a click
 * to on_click, while selected and unselected handle the look during the press. Node files reach
 * the same setters through setProperty.
 */
#include "markup/ml_menu_item.h"

#include "engine/action_ease.h"
#include "engine/action_transform.h"
#include "markup/audio_engine.h"
#include "markup/image_manager.h"
#include "markup/node_path.h"
#include "markup/xml_loader.h"

namespace {
// Share of the image's width and height that a caption is fitted into: on a 200 by 50 image the
// box is 160 by 40.
constexpr float kCaptionShare = 0.8f;
}

IntrusivePtr<mlMenuItem> mlMenuItem::create() {
    return createAndInit<mlMenuItem>();
}

IntrusivePtr<mlMenuItem> mlMenuItem::create(const std::string& normal, const std::string& selected,
                                            const std::string& disabled, const std::string& font,
                                            const std::string& text, MenuCallback callback) {
    return createAndInit<mlMenuItem>(normal, selected, disabled, font, text, std::move(callback));
}

mlMenuItem::mlMenuItem() : eng::ImageMenuItem({}) {}

bool mlMenuItem::init() {
    return init("", "", "", "", "", {});
}

bool mlMenuItem::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                      const std::string& font, const std::string& text, MenuCallback callback) {
    // The engine item always reports to on_click; the given callback is ours to call.
    eng::ImageMenuItem::setCallback([this](eng::MenuItem*) { on_click(); });
    this->callback = std::move(callback);
    if (!NodeExt::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Images come before font and text: captions are built by the text and font setters, and only
    // on images that already exist.
    setImageNormal(normal);
    setImageSelected(selected);
    setImageDisabled(disabled);
    setFont(font);
    setText(text);
    return true;
}

// ---------------------------------------------------------------- images

void mlMenuItem::replaceImage(std::string& field, const std::string& path, const char* name,
                              void (eng::ImageMenuItem::*set)(eng::RefPtr<eng::Node>), eng::Node* old) {
    // The path fields start empty, so an empty path from init stops here and leaves that slot
    // without an image.
    if (field == path) return;
    field = path;
    IntrusivePtr<eng::Sprite> sprite = path.empty() ? nullptr : ImageManager::shared().sprite(path);
    eng::RefPtr<eng::Node> image(sprite.get());
    // Keeps the old image alive to the end of the function, even after the engine item has let go
    // of it.
    eng::RefPtr<eng::Node> keepOld(old);
    if (image && old) {
        // A copy of the list, because removeChild changes the original during the loop. Its
        // references also keep each child alive between leaving the old image and joining the new
        // one.
        std::vector<eng::RefPtr<eng::Node>> moved = old->getChildren();
        for (auto& child : moved) {
            old->removeChild(child.get(), false);
            image->addChild(child.get(), child->getLocalZOrder());
        }
    }
    if (image) image->setName(name);
    (this->*set)(image);
    // A new normal image may have another size, which moves the centre for all three images.
    locateImages();
}

void mlMenuItem::setImageNormal(const std::string& path) {
    replaceImage(imageNormal, path, "normal", &eng::ImageMenuItem::setNormalImage, getNormalImage());
}

void mlMenuItem::setImageSelected(const std::string& path) {
    replaceImage(imageSelected, path, "selected", &eng::ImageMenuItem::setSelectedImage, getSelectedImage());
}

void mlMenuItem::setImageDisabled(const std::string& path) {
    replaceImage(imageDisabled, path, "disabled", &eng::ImageMenuItem::setDisabledImage, getDisabledImage());
}

// Does nothing without a normal image; the others are placed once it arrives, since replaceImage
// ends here each time. A normal image of 100 by 40 puts every image's middle at (50, 20), so a
// larger selected image sticks out evenly on all sides.
void mlMenuItem::locateImages() {
    eng::Node* normal = getNormalImage();
    if (!normal) return;
    const eng::Size& size = normal->getContentSize();
    for (eng::Node* image : {normal, getSelectedImage(), getDisabledImage()}) {
        if (!image) continue;
        image->setAnchorPoint({0.5f, 0.5f});
        image->setPosition(size.width / 2, size.height / 2);
        image->setCascadeColorEnabled(true);
        image->setCascadeOpacityEnabled(true);
    }
}

// ---------------------------------------------------------------- captions

void mlMenuItem::setText(const std::string& value) {
    text = value;
    buildText();
}

void mlMenuItem::setFont(const std::string& file) {
    font = file;
    buildText();
}

void mlMenuItem::setTtfFontName(const std::string& file) {
    fontTTF = file;
    buildText();
}

void mlMenuItem::setSystemFontName(const std::string& name) {
    systemFontName = name;
    buildText();
}

void mlMenuItem::setSystemFontSize(int size) {
    fontSize = size;
    buildText();
}

// Works from all the stored text and font values, so text and font properties may arrive in any
// order.
void mlMenuItem::buildText() {
    buildCaption(getNormalImage(), labelNormal);
    buildCaption(getSelectedImage(), labelSelected);
    buildCaption(getDisabledImage(), labelDisabled);
}

void mlMenuItem::buildCaption(eng::Node* image, IntrusivePtr<Text>& label) {
    if (!image) return;
    // A caption that travelled with an earlier image is found again on the new one.
    if (!label || label->getParent() != image) {
        // A caption that travelled with an earlier image is found again on the new one.
        if (auto* found = dynamic_cast<Text*>(image->getChildByName("text"))) {
            label = found;
        } else {
            // No Text child named "text" was found, so one is added under that name, which is what
            // the search above looks for after the next change of image.
            label = Text::create();
            if (!label) return;
            image->addChild(label.get(), 0, "text");
        }
        label->setCascadeColorEnabled(true);
        label->setCascadeOpacityEnabled(true);
    }
    const eng::Size& box = image->getContentSize();
    label->setStretch(Strech{StrechMode::min, {box.width * kCaptionShare, box.height * kCaptionShare}});
    // A bitmap font wins over a TTF file, and that over a system font. The last two also need a
    // size: while fontSize is still -1 neither is applied, and the label keeps the font it has.
    if (!font.empty())
        label->setBMFontFilePath(font);
    else if (!fontTTF.empty() && fontSize != -1) {
        // A size of 0 or -5 becomes 1; cast to unsigned directly, a negative size would turn into
        // a huge one.
        label->setFontSize(unsigned(std::max(1, fontSize)));
        label->setTTFFontName(fontTTF);
    } else if (!systemFontName.empty() && fontSize != -1) {
        label->setSystemFontName(systemFontName);
        label->setFontSize(unsigned(std::max(1, fontSize)));
    }
    label->setString(text);
    // Fitted after the string is set, because the text decides how large the label is.
    strechNode(label.get(), label->getStretch());
    // Only a caption still at (0, 0) is centred, so a position given to it elsewhere survives
    // later rebuilds.
    if (label->getPosition() == eng::Vec2()) label->setPosition(box.width / 2, box.height / 2);
    label->setVisible(!text.empty());
}

// ---------------------------------------------------------------- state

void mlMenuItem::setEnabled(bool on) {
    if (on == isEnabled()) return;
    eng::ImageMenuItem::setEnabled(on);
}

eng::Rect mlMenuItem::rect() const {
    eng::Node* normal = getNormalImage();
    eng::Size size = normal ? normal->getContentSize() : getContentSize();
    const eng::Vec2& anchor = getAnchorPoint();
    // At position (100, 50) with an 80 by 40 image and anchor (0.5, 0.5), the area starts at (60,
    // 30).
    eng::Vec2 origin = getPosition() - eng::Vec2(size.width * anchor.x, size.height * anchor.y);
    return eng::Rect(origin, size);
}

void mlMenuItem::runScale(float scale, float duration) {
    for (eng::Node* image : {getNormalImage(), getSelectedImage()}) {
        if (!image) continue;
        // A quick press and release would otherwise leave two scale actions pulling on the same
        // image; other actions on it go on.
        image->stopActionByTag(kScaleActionTag);
        auto action = eng::Ease::in(eng::ScaleTo::create(duration, scale), 2);
        action->setTag(kScaleActionTag);
        image->runAction(action);
    }
}

void mlMenuItem::selected() {
    eng::ImageMenuItem::selected();
    // The event list is tried whatever scaleEffect says; the shrink plays only when runEvent
    // returns false.
    if (!runEvent("selected") && scaleEffect) runScale(0.8f, 0.3f);
    observerSelected.pushevent();
}

void mlMenuItem::unselected() {
    eng::ImageMenuItem::unselected();
    // The images go back to scale 1, not to a scale they may have had before the press.
    if (!runEvent("unselected") && scaleEffect) runScale(1.0f, 0.2f);
    observerUnselected.pushevent();
}

void mlMenuItem::on_click() {
    IntrusivePtr<mlMenuItem> keep(this);  // a handler may remove the item
    if (!sound.empty()) AudioEngine::shared().playEffect(sound, false, 0);
    if (callback) {
        if (delayOnActivate == 0) {
            // Called through a copy, so a handler may replace the item's callback while it runs.
            MenuCallback call = callback;
            call(this);
        } else {
            MenuCallback call = callback;
            // The action holds the callback as it was at the press; a later setCallback does not
            // change a call already waiting.
            runAction(eng::Sequence::create({eng::DelayTime::create(delayOnActivate),
                                             eng::CallFunc::create([this, call] { call(this); })}));
        }
    }
    // Does not wait for the delay: with delayOnActivate at 0.5 this list and the observers run at
    // the press, and the callback half a second later.
    runEvent("activated");
    observerActivated.pushevent();
}

// ---------------------------------------------------------------- node files

bool mlMenuItem::setProperty(int number, const std::string& value) {
    using namespace xmlLoader;
    switch (number) {
        case kImageNormal:
            setImageNormal(value);
            return true;
        case kImageSelected:
            setImageSelected(value);
            return true;
        case kImageDisabled:
            setImageDisabled(value);
            return true;
        case kText:
            // Only text from node files is localised here; setText shows its argument as given.
            setText(localisedText(value));
            return true;
        case kFont:
            setFont(value);
            return true;
        case kFontTtf:
            setTtfFontName(value);
            return true;
        case kFontSize:
            setSystemFontSize(strToInt(value));
            return true;
        case kScaleEffect:
            setScaleEffect(strToBool(value));
            return true;
        case kSound:
            setSound(value);
            return true;
        case kCallback:
            setCallback(callbackByDescription(value));
            return true;
        case kEnabled:
            setEnabled(strToBool(value));
            return true;
        default:
            return NodeExt::setProperty(number, value);
    }
}
