#pragma once
// The slider of node files: its images come by name (a sheet frame the image manager
// knows, else an image file) and its callback by description. Setting the progress from
// code does not call the callback; only the person's drag does.
#include <functional>
#include <string>

#include "engine/slider.h"
#include "engine/sprite.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"

class mlSlider : public eng::Slider, public NodeExt {
public:
    using Callback = std::function<void(mlSlider*)>;

    static IntrusivePtr<mlSlider> create();
    static IntrusivePtr<mlSlider> create(const std::string& bar, const std::string& progressBar,
                                         const std::string& ballNormal, const std::string& ballPressed = "",
                                         const std::string& ballDisabled = "", Callback callback = {});
    bool init() override;
    bool init(const std::string& bar, const std::string& progressBar, const std::string& ballNormal,
              const std::string& ballPressed, const std::string& ballDisabled, Callback callback);
    eng::Node* as_node_pointer() override { return this; }

    // 0..1; the percent becomes the whole-number part of 100 * progress.
    void setProgress(float progress);
    float getProgress() const { return float(getPercent()) / 100.f; }

    void setBarTexture(const std::string& name);
    void setProgressBarTexture(const std::string& name);
    void setBallNormalTexture(const std::string& name);
    void setBallPressedTexture(const std::string& name);
    void setBallDisabledTexture(const std::string& name);
    void setCallback(Callback callback);

    bool setProperty(int number, const std::string& value) override;

private:
    void applyBall();

    eng::RefPtr<eng::Sprite> ballNormal_, ballPressed_, ballDisabled_;
};
