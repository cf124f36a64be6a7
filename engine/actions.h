#pragma once
// Every action kind in one include.
#include "engine/action.h"
#include "engine/action_ease.h"
#include "engine/action_manager.h"
#include "engine/action_transform.h"
