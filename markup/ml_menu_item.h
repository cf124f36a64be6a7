#pragma once
// The button of every node file: three images, a localised caption on each, a click
// sound, a press animation (or the "selected"/"unselected" event lists that replace it)
// and the "activated" event list.
//
// The images are children named "normal", "selected" and "disabled"; each caption is a
// child of its image named "text". Changing an image moves the old image's children onto
// the new one, so captions and decorations survive a change of look.
#include <string>

#include "engine/menu.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"
#include "markup/observer.h"
#include "markup/text.h"

class mlMenuItem : public eng::ImageMenuItem, public NodeExt {
public:
    static IntrusivePtr<mlMenuItem> create();
    static IntrusivePtr<mlMenuItem> create(const std::string& normal, const std::string& selected = "",
                                           const std::string& disabled = "", const std::string& font = "",
                                           const std::string& text = "", MenuCallback callback = {});
    mlMenuItem();

    bool init() override;
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              const std::string& font, const std::string& text, MenuCallback callback);
    eng::Node* as_node_pointer() override { return this; }

    // Nothing happens when the path is the one already shown.
    void setImageNormal(const std::string& path);
    void setImageSelected(const std::string& path);
    void setImageDisabled(const std::string& path);
    const std::string& getImageNormal() const { return imageNormal; }
    const std::string& getImageSelected() const { return imageSelected; }
    const std::string& getImageDisabled() const { return imageDisabled; }
    // Centres every image on the normal image's middle.
    void locateImages();

    void setText(const std::string& text);
    const std::string& getText() const { return text; }
    void setFont(const std::string& bitmapFont);
    void setTtfFontName(const std::string& file);
    void setSystemFontName(const std::string& name);
    void setSystemFontSize(int size);
    Text* getLabelNormal() const { return labelNormal.get(); }
    Text* getLabelSelected() const { return labelSelected.get(); }
    Text* getLabelDisabled() const { return labelDisabled.get(); }

    void setCallback(MenuCallback callback) { this->callback = std::move(callback); }
    void setSound(const std::string& path) { sound = path; }
    const std::string& getSound() const { return sound; }
    void setDelayOnActivate(float seconds) { delayOnActivate = seconds; }
    float getDelayOnActivate() const { return delayOnActivate; }
    void setScaleEffect(bool on) { scaleEffect = on; }
    bool getScaleEffect() const { return scaleEffect; }

    // Passed on to the engine item only when it changes.
    void setEnabled(bool on) override;
    // The hit area in the parent's space: the normal image's size about the item's anchor.
    eng::Rect rect() const override;

    void selected() override;
    void unselected() override;
    // The press: sound, callback (at once or after `delayOnActivate`), "activated", observers.
    void on_click();

    bool setProperty(int number, const std::string& value) override;

    ObServer<mlMenuItem, void()> observerSelected, observerUnselected, observerActivated;

    // The tag of the press scale actions on the images.
    static constexpr int kScaleActionTag = 291;

protected:
    void buildText();
    void buildCaption(eng::Node* image, IntrusivePtr<Text>& label);
    void runScale(float scale, float duration);
    // Installs the image of `path` in `slot`, moving the old image's children over.
    void replaceImage(std::string& field, const std::string& path, const char* name,
                      void (eng::ImageMenuItem::*set)(eng::RefPtr<eng::Node>), eng::Node* old);

    std::string imageNormal, imageSelected, imageDisabled;
    std::string font, fontTTF, systemFontName;
    std::string text;
    std::string sound = "##sound_button##";
    int fontSize = -1;
    bool scaleEffect = true;
    MenuCallback callback;
    float delayOnActivate = 0;
    IntrusivePtr<Text> labelNormal, labelSelected, labelDisabled;
};
