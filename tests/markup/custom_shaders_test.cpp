/*
 * The cache of shader programs is checked for what it keeps and for how it recovers when the
 * renderer is recreated. Programs are built from a pair of .vsh and .fsh files sharing one name,
 * and a custom event on the director's dispatcher makes the cache rebuild the programs it holds in
 * place, so pointers held by callers stay usable. The log is the witness for how many were
 * rebuilt.
 */
#include "markup/custom_shaders.h"

#include "engine/director.h"
#include "tests/markup/xml_loader_fixture.h"

namespace {

TEST_F(LoaderTest, ShaderProgramsAreRebuiltWhenTheRendererIsRecreated) {
    write("shaders/bloor.vsh", "void main() {}");
    write("shaders/bloor.fsh", "void main() {}");
    auto& cache = CustomShadersCache::shared();
    auto first = cache.program("shaders/bloor");
    ASSERT_TRUE(first);
    // Each call builds and keeps another program; callers look one up first.
    auto second = cache.program("shaders/bloor");
    EXPECT_NE(first.get(), second.get());
    // With two programs under one name, find gives the earliest.
    EXPECT_EQ(cache.find("shaders/bloor"), first.get());
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FALSE(cache.program("shaders/missing"));
    EXPECT_EQ(logged("cannot create GL shader program by name shaders/missing"), 1);

    int builds = first->buildCount();
    eng::Director::instance().eventDispatcher().dispatchCustom("event_renderer_recreated");
    EXPECT_EQ(first->buildCount(), builds + 1);
    // One line per cached program, so two for this event and four after the second one.
    EXPECT_EQ(logged("CustomShadersCache: reload custom shader: [shaders/bloor:"), 2);
    EXPECT_EQ(logged("CustomShadersCache: reload custom shader: [shaders/bloor:" +
                     std::to_string(first->objectId()) + "]"),
              1);
    // A second loss of the context is logged again.
    eng::Director::instance().eventDispatcher().dispatchCustom("event_renderer_recreated");
    EXPECT_EQ(first->buildCount(), builds + 2);
    EXPECT_EQ(logged("CustomShadersCache: reload custom shader: [shaders/bloor:"), 4);
}

}  // namespace
