/*
 * Ties each type name to a function that builds the matching class, so the factory needs only the
 * name to create a unit.
 */
#include "units/unit_registration.h"

#include "markup/factory.h"
#include "units/hero.h"
#include "units/unit_desant.h"
#include "units/unit_homebase.h"
#include "units/unit_unstoppable.h"

namespace {
// No file: the loader applies the element that names the type.
template <class T>
IntrusivePtr<T> makeForLoader() {
    // The board is null here, a case UnitHomebase::init handles by skipping setGameBoard.
    return createUnit<T>(nullptr, "", "");
}
}  // namespace

void registerUnitTypes() {
    Factory& factory = Factory::shared();
    factory.bookPointer<Unit, &makeForLoader<Unit>>("unit");
    factory.bookPointer<UnitHomebase, &makeForLoader<UnitHomebase>>("homebase");
    factory.bookPointer<UnitDesant, &makeForLoader<UnitDesant>>("desant");
    factory.bookPointer<Hero, &makeForLoader<Hero>>("hero");
    factory.bookPointer<UnitUnstoppable, &makeForLoader<UnitUnstoppable>>("unstoppable");
}
