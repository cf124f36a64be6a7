#pragma once
// Work handed from other threads to the main thread.
//
// For now it forwards to the engine's main-thread queue, which the director drains every
// frame; the runner with its own per-frame pass replaces this.
#include <functional>

#include "engine/platform.h"
#include "markup/singlton.h"

class MainThreadFunc : public Singlton<MainThreadFunc> {
public:
    void push_back(std::function<void()> work) { eng::runOnMainThread(std::move(work)); }
};
