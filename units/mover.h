#pragma once
// Advances a unit's position along a polyline and quantises its facing.
//
// Speed is points per second scaled by the unit's slowing factor, with a pseudo-isometric
// correction: vertical travel runs at half the horizontal speed. The facing snaps to the
// first allowed angle whose window (angle ± threshold) holds the direction of travel.
#include <functional>
#include <vector>

#include <pugixml.hpp>

#include "engine/types.h"

class Mover {
public:
    using PositionCallback = std::function<void(const eng::Vec2& position, const eng::Vec2& direction)>;
    using FinishCallback = std::function<void()>;

    Mover() = default;
    virtual ~Mover() = default;

    virtual float getVelocity() const { return velocity_; }
    virtual void setVelocity(float value) { velocity_ = value; }
    virtual float getDefaultVelocity() const { return defaultVelocity_; }
    virtual void setDefaultVelocity(float value) { defaultVelocity_ = value; }
    virtual float getVelocityRate() const { return velocityRate_; }
    virtual void setVelocityRate(float value) { velocityRate_ = value; }
    virtual const std::vector<unsigned>& getAllowAngles() const { return allowAngles_; }
    virtual void setAllowAngles(const std::vector<unsigned>& value) { allowAngles_ = value; }
    virtual unsigned getAngleThresold() const { return thresold_; }
    virtual void setAngleThresold(unsigned value) { thresold_ = value; }
    virtual unsigned getCurrentAngle() const { return currentAngle_; }
    virtual void setCurrentAngle(unsigned value) { currentAngle_ = value; }
    virtual const PositionCallback& getOnChangePosition() const { return onChangePosition_; }
    virtual void setOnChangePosition(PositionCallback value) { onChangePosition_ = std::move(value); }
    virtual const FinishCallback& getOnFinish() const { return onFinish_; }
    virtual void setOnFinish(FinishCallback value) { onFinish_ = std::move(value); }

    // Reads the `mover` element: params/allowangles (appended) and params/thresold.
    void load(const pugi::xml_node& element);

    // Starts over along `points` from their first point; no points finishes at once.
    void setRoute(const std::vector<eng::Vec2>& points);
    const std::vector<eng::Vec2>& getRoute() const { return route_; }

    // Moves the position to `point`, turning toward it, and reports the new position.
    void setLocation(const eng::Vec2& point);
    const eng::Vec2& getPosition() const { return position_; }

    // Faces the allowed angle whose window holds `vector`; a zero vector changes nothing.
    void setDirection(const eng::Vec2& vector);

    // A random allowed angle, or 0 when there are none.
    float getRandomAngle() const;

    // Advances along the route; reaching the last point calls the finish callback.
    void update(float dt);

    unsigned getRouteCurrentSegment() const { return currentSegment_; }
    // Sets the segment the remote twin is on, and the current one too when `alsoCurrent`.
    void setRouteCurrentSegment(unsigned segment, bool alsoCurrent);
    // Progress within the current segment as a ratio of squared lengths.
    float getRouteCurrentSegmentPercent() const;
    // Speeds up by 1.1 when the remote twin is ahead, slows down when it is behind. The
    // percent is not consulted.
    void setRouteCurrentSegmentPercent(float percent);

private:
    std::vector<eng::Vec2> route_;
    unsigned desiredSegment_ = 0;
    unsigned currentSegment_ = 0;
    eng::Vec2 position_;
    eng::Vec2 direction_;  // stays (0, 0); handed to the position callback
    float velocity_ = 0;
    float defaultVelocity_ = 0;
    float velocityRate_ = 1;
    std::vector<unsigned> allowAngles_;
    unsigned thresold_ = 0;
    unsigned currentAngle_ = 0;
    PositionCallback onChangePosition_;
    FinishCallback onFinish_;
};
