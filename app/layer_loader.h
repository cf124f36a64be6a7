#pragma once
// The loading layer: loads a list of textures one after another in the background, loads
// the sheets that belong to each texture as it arrives, and shows the progress on a bar.
//
// Loading is complete when every texture has arrived and, with a minimum duration, that
// much time has passed; `onFinished` then runs once. A texture whose load has not reported
// for a second is looked for in the cache, else requested again (the watchdog). With
// `reportProgress` the percentage goes to the duel server every half second.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/progress_bar.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "markup/intrusive_ptr.h"
#include "markup/node_ext.h"

class LayerLoader : public eng::Layer, public NodeExt {
public:
    // (plist path, texture name)
    using PlistPair = std::pair<std::string, std::string>;

    static IntrusivePtr<LayerLoader> create(const std::vector<std::string>& textureNames,
                                            std::function<void()> onFinished, bool reportProgress);
    LayerLoader();
    ~LayerLoader() override;
    bool init(const std::vector<std::string>& textureNames, std::function<void()> onFinished,
              bool reportProgress);

    // Appends sheets; a sheet path ending in ".plist" also adds its texture (the path with
    // ".png"), keyed by the texture name (the sheet path when the name is empty).
    void addPlists(const std::vector<PlistPair>& pairs);
    // Requests the current texture, if any remain.
    void loadCurrentTexture();
    // 0..100: the share of textures loaded (counting the one on its way), held back by the
    // minimum duration when there is one. No textures count as all loaded.
    float getLoadingPercent() const;

    void setMinDuration(float seconds) { minDuration = seconds; }
    float getMinDuration() const { return minDuration; }
    bool isFinished() const { return finished; }
    unsigned getLoadedCount() const { return index; }
    const std::vector<std::pair<std::string, std::string>>& getTextures() const { return textures; }
    const std::vector<PlistPair>& getPlists() const { return plists; }

    void update(float dt) override;

    // Watchdog and report periods, in seconds.
    static constexpr float kIdleLimit = 1.0f;
    static constexpr float kReportPeriod = 0.5f;

protected:
    // A texture arrived (or failed; it still counts, so loading never hangs on it).
    void progress(const std::string& key);
    void checkFinished();

    // (key, image file)
    std::vector<std::pair<std::string, std::string>> textures;
    std::vector<PlistPair> plists;
    unsigned index = 0;
    float minDuration = -1;
    float elapsed = 0;
    float reportTimer = 0;
    bool reportProgress = false;
    std::function<void()> onFinished;
    IntrusivePtr<eng::Sprite> barBackground;
    IntrusivePtr<eng::ProgressBar> bar;
    bool finished = false;
    float idleTimer = 0;

private:
    eng::TextureCache::Ticket ticket_ = 0;
};
