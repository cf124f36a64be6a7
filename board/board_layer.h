#pragma once
// What the board asks of the battle layer it is attached to.
//
// The board draws nothing itself: loading callbacks, tower places, the objects on the map,
// notifications, the event runner, decorations and wave icons all go through this
// interface. The battle layer implements it; `HeadlessLayer` implements it without drawing
// for tests and the automatic player.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "board/finish_level_params.h"
#include "board/tower_place.h"
#include "board/tower_place_def.h"
#include "board/wave_info.h"
#include "engine/node.h"
#include "engine/types.h"
#include "markup/intrusive_ptr.h"
#include "units/triple_route.h"

class NodeExt;
class Unit;

class BoardLayer {
public:
    virtual ~BoardLayer() = default;

    // --- loading
    // The tower is not offered in the build menus of this level.
    virtual void excludeTower(const std::string& name) = 0;
    // Builds background, decorations and settings from the level file and ends by calling
    // the board's `startGame()`.
    virtual void loadLevel(int levelIndex, const pugi::xml_node& root) = 0;
    // The size of the scrollable map content.
    virtual eng::Size getMapSize() const = 0;

    // --- tower places
    // Creates a place unless one already answers a click at its position; the new place,
    // or null when one existed.
    virtual IntrusivePtr<TowerPlace> addTowerPlace(const TowerPlaseDef& place) = 0;
    // The place disappears while a tower stands on it.
    virtual void eraseTowerPlace(TowerPlace* place) = 0;
    // The place the player has selected (the build menu is open on it); null when none.
    virtual TowerPlace* getSelectedTowerPlaces() const = 0;
    // The place answering a click at the point; null when none.
    virtual TowerPlace* getTowerPlaceInLocation(const eng::Vec2& point) const = 0;

    // --- objects on the map
    // A z order of 0 puts the node at minus its y, so lower objects draw in front.
    virtual void addObject(eng::Node* node, int zOrder) = 0;
    virtual void removeObject(eng::Node* node) = 0;
    virtual void createEffect(Unit* target, Unit* source, const std::string& name) = 0;
    // The node that holds the objects on the map (units, loot, effects).
    virtual eng::Node* getObjectsNode() const = 0;
    // Moves a node off the map into the interface, keeping its place on the screen (collected
    // loot flies to the counters from there).
    virtual void moveToInterface(eng::Node* node) = 0;
    // The interface's bonus box shows the player's item counts again.
    virtual void refreshBonusBox() = 0;
    // A tutorial event of the battle ("lootdrop": the first loot lies on the map).
    virtual void onTutorialEvent(const std::string& name) = 0;
    virtual void shake(float intensity) = 0;
    // Decorations of that node name (heroes start at some).
    virtual std::vector<eng::Node*> getDecorations(const std::string& name) const = 0;

    // --- notifications
    virtual void startGame() = 0;
    virtual void onFirstWave() = 0;
    virtual void onStartWave(const WaveInfo& wave) = 0;
    virtual void onWaveFinished() = 0;
    virtual void onCreateUnit(Unit* unit) = 0;
    virtual void onDeathUnit(Unit* unit) = 0;
    virtual void onDeathCanceled(Unit* unit) = 0;
    virtual void onFinishGame(FinishLevelParams* params) = 0;
    // The battle scene's record of the result.
    virtual void onLevelFinished(const FinishLevelParams& params) = 0;

    // --- wave icons
    // True when the layer has an interface that shows wave icons (not a scroll-only one).
    virtual bool hasWaveIcons() const = 0;
    // An icon at the first point of `lane`: it shows after `delay` seconds; when it is full
    // or tapped, the layer pays the early-call bonus and calls `GameBoard::resumeWaves`.
    virtual void createIconForWave(const TripleRoute::Points& lane, const WaveInfo& wave, int routeType,
                                   const std::vector<std::string>& texts, float delay) = 0;

    // --- events
    // The node extension on which the board runs the level's event lists; may be null.
    virtual NodeExt* getEventRunner() = 0;
};
