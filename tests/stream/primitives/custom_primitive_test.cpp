// A module that stands for a primitive is built from a built-in module resource.
#include "engine/modules/ModuleResources.h"
#include "stream/primitives/CInstCustomPrimitive.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomPrimitiveTest, AResourceWithoutBodyIsRefusedAndLeavesTheModuleAlone)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    size_t before = bench.Top()->GetContents().GetComponents().size();
    EXPECT_THROW(CInstCustomPrimitive(535, &bench.Synth(), bench.Top(), 4, 6, 4499),
                 ModuleResourceError);
    EXPECT_EQ(bench.Top()->GetContents().GetComponents().size(), before);
}

} // namespace
