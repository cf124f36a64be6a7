// The board side of heroes: placing the selected heroes at the start and sending them off.
#include "board/game_board.h"
#include "markup/geometry.h"
#include "markup/log.h"
#include "markup/macros.h"
#include "markup/user_data.h"
#include "markup/xml_loader.h"
#include "units/hero.h"
#include "units/route_helpers.h"

namespace {
constexpr const char* kBasePoint = "base_point";
// Heroes stand this far from the base point when there are several.
constexpr float kHeroSpacing = 20;
// So wide a limit that distance hardly rules a base point out; the loop below compares distances
// itself.
constexpr float kAnyDistance = 1e8f;
}  // namespace

void GameBoard::createHeroes() {
    // The base point nearest to an earth lane; one off every earth lane does not count.
    eng::Node* base = nullptr;
    float best = 0;
    for (eng::Node* decoration : getDecorations(kBasePoint)) {
        float distance = 0;
        if (!::checkPointOnRoute(getCreepsRoutes(), decoration->getPosition(), kAnyDistance, kUnitLayerEarth,
                                 &distance))
            continue;
        // The first candidate is taken whatever its distance, since best starts at 0. With
        // distances 40, 25, 25 the second wins: a tie keeps the earlier one.
        if (!base || distance < best) {
            base = decoration;
            best = distance;
        }
    }
    // Without a usable base point no hero is created and oncreateheroes does not run.
    if (!base) return;

    const std::vector<int> numbers = UserData::shared().hero_getSelected();
    std::vector<eng::Vec2> spots;
    computePointsByRadius(spots, numbers.size() > 1 ? kHeroSpacing : 0, static_cast<int>(numbers.size()), 0);
    for (std::size_t i = 0; i < numbers.size() && i < spots.size(); ++i)
        createHero(numbers[i], base->getPosition() + spots[i], -1, {});

    // Told only once the whole group exists; createHero itself does not notify the layer.
    if (gameLayer_)
        for (const auto& hero : heroes_) gameLayer_->onCreateUnit(hero.get());
    runEvent("oncreateheroes");
}

IntrusivePtr<Hero> GameBoard::createHero(int index, const eng::Vec2& point, int level,
                                         const std::vector<unsigned>& skillLevels) {
    // Indexes count from zero, file names from one: index 0 loads hero1.xml.
    const std::string name = "hero" + std::to_string(index + 1);
    const std::string path = Unit::joinPath(Unit::getFolderPath(kUnitTypeHero), name + ".xml");
    IntrusivePtr<Hero> hero;
    {
        macros::Temporal unitName({{"unit_name", name}});
        IntrusivePtr<eng::Node> node = xmlLoader::load_node(path);
        // The cast gives null both for a failed load and for a node of another class, so one check
        // below covers both.
        hero = IntrusivePtr<Hero>(dynamic_cast<Hero*>(node.get()));
    }
    if (!hero) {
        log_once("heroes: %s gives no hero; %s is left out", path, name);
        return nullptr;
    }
    // A name set by the file wins; the file's base name is only the fallback.
    if (hero->getName().empty()) hero->setName(name);
    hero->setGameBoard(this);
    hero->initSkills(skillLevels, level);
    hero->setPosition(point);
    hero->getMover().setLocation(point);
    hero->moveTo(point);
    addUnit(hero);
    heroes_.push_back(hero);
    return hero;
}

// Null and units that are not heroes are ignored.
void GameBoard::moveHero(Unit* unit, const eng::Vec2& point) {
    if (auto* hero = dynamic_cast<Hero*>(unit)) hero->moveTo(point);
}
