#pragma once
// A fresh engine for each test: every process-wide service is reset before and after.
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/service.h"

// A node that draws one triangle, so the headless renderer records it.
struct DrawProbe : eng::Node {
    void draw(eng::Renderer& r, const eng::AffineTransform&, uint32_t) override {
        static const eng::Vertex v[3] = {};
        eng::DrawCommand cmd;
        cmd.vertices = v;
        cmd.vertexCount = 3;
        cmd.node = this;
        r.submit(cmd);
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { eng::resetProcessState(); }
    void TearDown() override { eng::resetProcessState(); }

    eng::Director& director() { return eng::Director::instance(); }
    // A scene already running (the request applied by one empty frame).
    eng::RefPtr<eng::Scene> runScene() {
        auto s = eng::Scene::create();
        director().runWithScene(s);
        director().step(0);
        return s;
    }
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i) director().step(dt);
    }
};
