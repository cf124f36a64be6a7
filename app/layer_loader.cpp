/*
 * Loads a queue of textures one at a time while showing a progress bar, then calls onFinished
 * once. Each completion goes to progress, which advances index, loads the sheets that belong to
 * that texture and requests the next one. update runs every frame to move the bar, send progress
 * reports and restart a load that has stalled. ticket_ identifies the request in flight, with 0
 * meaning none, and index is both the number of textures done and the position of the current one.
 */
#include "app/layer_loader.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/platform.h"
#include "markup/image_manager.h"
#include "online/online_connector.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

IntrusivePtr<LayerLoader> LayerLoader::create(const std::vector<std::string>& textureNames,
                                              std::function<void()> onFinished, bool reportProgress) {
    return createAndInit<LayerLoader>(textureNames, std::move(onFinished), reportProgress);
}

LayerLoader::LayerLoader() = default;

LayerLoader::~LayerLoader() {
    // The pending completion captures this object, so it is cancelled before the layer goes. The
    // cache itself may already be gone at shutdown.
    if (ticket_)
        if (auto* cache = eng::TextureCache::current()) cache->cancelAsync(ticket_);
}

bool LayerLoader::init(const std::vector<std::string>& textureNames, std::function<void()> finishedCallback,
                       bool report) {
    if (!NodeExt::init()) return false;
    // A plain texture uses its path as its key as well; addPlists may give a sheet's texture a
    // different key.
    for (const auto& name : textureNames) textures.emplace_back(name, name);
    onFinished = std::move(finishedCallback);
    reportProgress = report;

    const auto& director = eng::Director::instance();
    eng::Size visible = director.getVisibleSize();
    eng::Vec2 place = director.getVisibleOrigin() + eng::Vec2(visible.width / 2, visible.height * 0.12f);
    if (auto background = eng::Sprite::create("images/maings/progbar1.png")) {
        barBackground = background;
        barBackground->setName("bg");
        barBackground->setPosition(place);
        addChild(barBackground.get(), 0);
    }
    if (auto fill = eng::Sprite::create("images/maings/progbar2.png")) {
        bar = eng::ProgressBar::create(fill.get());
        bar->setName("timer");
        bar->setType(eng::ProgressType::Bar);
        bar->setMidpoint(eng::Vec2(0, 0.5f));
        bar->setBarChangeRate(eng::Vec2(1, 0));
        bar->setPercentage(0);
        bar->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        bar->setPosition(place);
        addChild(bar.get(), 1);
    }

    scheduleUpdate();
    index = 0;
    idleTimer = 0;
    return true;
}

void LayerLoader::addPlists(const std::vector<PlistPair>& pairs) {
    // The pair is copied, so filling in an empty name does not touch the caller's list.
    for (auto [plist, name] : pairs) {
        if (name.empty()) name = plist;
        plists.emplace_back(plist, name);
        // Six characters are cut for ".plist", so "ui/menu.plist" queues "ui/menu.png". It is
        // queued under the sheet's name, which is how progress finds the sheet again. A sheet with
        // another ending queues no texture of its own.
        if (endsWith(plist, ".plist"))
            textures.emplace_back(name, plist.substr(0, plist.size() - 6) + ".png");
    }
}

void LayerLoader::loadCurrentTexture() {
    if (index >= textures.size()) return;
    auto& cache = eng::TextureCache::instance();
    if (ticket_) cache.cancelAsync(ticket_);
    std::string key = textures[index].first;
    ticket_ = cache.addImageAsync(textures[index].second, [this, key](eng::Texture* texture) {
        // The ticket is cleared first because progress may start the next load, which would
        // otherwise try to cancel this finished one.
        ticket_ = 0;
        if (!texture) eng::log("LayerLoader: cannot load \"" + key + "\"; loading goes on without it");
        progress(key);
    });
}

float LayerLoader::getLoadingPercent() const {
    // The texture being loaded counts as done: the first of four shows 25 percent. A minimum
    // duration holds the value back, so 0.4 s of 2 s shows 20. Once all are loaded index + 1
    // exceeds the size, and the clamp below keeps the result at 100.
    float p = textures.empty() ? 1.0f : float(index + 1) / float(textures.size());
    if (minDuration > 0) p = std::min(elapsed / minDuration, p);
    return std::clamp(100 * p, 0.0f, 100.0f);
}

void LayerLoader::update(float dt) {
    elapsed += dt;
    checkFinished();
    if (bar) bar->setPercentage(getLoadingPercent());

    if (reportProgress) {
        reportTimer += dt;
        // A long frame can span several periods and then sends one report for each, carrying the
        // remainder over to the next frame.
        while (reportTimer >= kReportPeriod) {
            reportTimer -= kReportPeriod;
            OnlineConnector::shared().loadingReport(std::min(100, int(getLoadingPercent())));
        }
    }

    idleTimer += dt;
    // No completion for longer than kIdleLimit counts as a stall: the current texture is taken
    // from the cache if it is there, and requested again if not.
    if (idleTimer > kIdleLimit && index < textures.size()) {
        idleTimer = 0;
        auto& cache = eng::TextureCache::instance();
        // The pending load is dropped first, so a texture that is cached already is counted
        // here once and never again by its late completion.
        if (ticket_) cache.cancelAsync(ticket_);
        ticket_ = 0;
        if (cache.isCached(textures[index].second))
            progress(textures[index].first);
        else
            loadCurrentTexture();
    }
}

void LayerLoader::progress(const std::string& key) {
    // Only the texture on its way counts: a stray completion must not count twice.
    if (index >= textures.size() || textures[index].first != key) return;
    // A texture that failed to load advances the queue too, so one missing image cannot hold up
    // the rest.
    ++index;
    idleTimer = 0;
    // Sheets wait for their own texture's turn; several may share one name, so the search does not
    // stop at the first match.
    for (const auto& [plist, name] : plists)
        if (name == key) ImageManager::shared().load_plist(plist, name);
    loadCurrentTexture();
    checkFinished();
}

void LayerLoader::checkFinished() {
    if (finished || index < textures.size()) return;
    // When the textures are done early, update keeps calling until the minimum duration has
    // passed.
    if (minDuration > 0 && elapsed < minDuration) return;
    // Set before the callback runs, so that a second call returns at once and onFinished cannot
    // run twice.
    finished = true;
    unscheduleUpdate();
    eng::TextureCache::instance().setDefaultPixelFormat(eng::PixelFormat::RGBA8888);
    if (onFinished) {
        auto callback = onFinished;  // the callback may release this layer
        callback();
    }
}
