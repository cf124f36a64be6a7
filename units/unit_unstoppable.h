#pragma once
// A skill unit that keeps walking its route whatever happens: stopped, shooting or held by
// a skill, it still advances once per frame at its own speed.
#include <string>
#include <vector>

#include "units/unit.h"

class UnitUnstoppable : public Unit {
public:
    static IntrusivePtr<UnitUnstoppable> create(UnitBoard* board, const std::string& folder,
                                                const std::string& file) {
        return createUnit<UnitUnstoppable>(board, folder, file);
    }

    void update(float dt) override;
    void on_move() override;
    void on_movefinish() override;
    // The route, then walking.
    void moveByRoute(const std::vector<eng::Vec2>& points) override;
    // The frame's step is taken in `update`, once in every state.
    void move_update(float dt) override {}

    bool isWalking() const { return walking_; }

private:
    bool walking_ = false;
};
