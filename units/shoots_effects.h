#pragma once
// Shot effects: what a hit looks like.
//
// A unit names its effect in a parameter text ("type:laser,width:2,color:00FF00"); the
// battle layer asks `ShootsEffectsCreate` for the nodes and adds each to the map at the
// node's own z order. The effects are presentation only: they change no number of the
// battle, and they draw random numbers only when made, so a layer that makes none (the
// headless one) leaves a battle's draws as they were.
//
//   type      nodes                                         keys (default)
//   bullet    a splash near the target                      -
//   laser     a beam from the attacker to the target        position<facing index> (0x0),
//                                                           width (1), color (FF0000)
//   lighting  a bolt to the target, then its electro mark   offset<facing angle>, else
//                                                           offset (0x0); animatepath ("")
//   fire      the target's fire mark                        -
//   ice       ice patches around the attacker               unitlayers (sea|earth)
//   medic     a healing sparkle on the target               image (""), animation ("")
//   freezing  the target's ice block                        z (2), hideunit (yes),
//                                                           center (0.5x0)
//
// The facing is the attacker's current mover angle; the laser's index is 1 for 135, 2 for
// 225, 3 for 315 and 0 otherwise. Marks take their offset and scale from the target's
// extra properties. A missing or unknown type, or a missing attacker or target, gives no
// node.
#include <string>
#include <vector>

#include "engine/node.h"
#include "markup/intrusive_ptr.h"

class Unit;

std::vector<IntrusivePtr<eng::Node>> ShootsEffectsCreate(Unit* attacker, Unit* target,
                                                         const std::string& description);
