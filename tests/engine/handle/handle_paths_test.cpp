// Component paths through prefab parts and through the hidden modules of property
// controls.
#include "engine/handle/CInstHandle.h"
#include "engine/modules/ModuleContents.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

// The fixture defines all three without connectors, since paths depend on places in component
// lists and not on links.
constexpr int kPart = 980;
constexpr int kControl = 981;
constexpr int kProxy = 982;

// Names the control whose hidden module it stands in.
class CProxyInst : public CInst {
public:
    using CInst::CInst;
    // The hidden module has no parent, so this is the way a path going up gets from it to the
    // control.
    CInst* GetPropertyOwner() override { return owner; }
    // Set by the control when it builds its module. The proxy points back at the control and does
    // not own it.
    CInst* owner = nullptr;
};

// A property control whose hidden module holds a proxy and a part once built.
class CControlInst : public CInst {
public:
    using CInst::CInst;
    // The control owns its hidden module. Deleting is harmless if it was never built, as the
    // pointer is then null.
    ~CControlInst() override { delete binding.module; }
    bool IsPropertyControl() override { return true; }
    // Gives the address of a member, so the result is not null even before the build. Whether the
    // module exists shows in the pointer inside it.
    CPropertiesRelink* GetPropertyPrefab() override { return reinterpret_cast<CPropertiesRelink*>(&binding); }
    void CreatePropertyPrefab() override
    {
        ++builds;
        // Built with a null parent, so no component list leads to it; it is reached through the
        // control's binding.
        binding.module = new CInstCustom(1, GetSynth(), nullptr, 0, 0);
        auto* proxy = new CProxyInst(kProxy, GetSynth(), binding.module, 0, 0);
        proxy->owner = this;
        // The proxy takes index 0 and the part index 1. The tests address both by these places.
        binding.module->GetContents().AddComponent(proxy);
        binding.module->GetContents().AddComponent(new CInst(kPart, GetSynth(), binding.module, 4, 4));
    }
    // Records the call, so a test can tell when a path walk asked for the module to be kept.
    void KeepPropertyModule() override { kept = true; }

    struct Binding {
        CInstCustom* module = nullptr; // first, as the engine reads it
    } binding;
    int builds = 0;
    bool kept = false;
};

// ResolvePath takes a bare pointer, so the length goes in front: {1, 1} becomes {2, 1, 1} and an
// empty path becomes {0}. The temporary vector lives until the full expression ends, so its data()
// holds for the call.
std::vector<int32_t> Counted(const std::vector<int32_t>& path)
{
    std::vector<int32_t> counted{int32_t(path.size())};
    counted.insert(counted.end(), path.begin(), path.end());
    return counted;
}

class HandlePathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kPart, {}, {});
        bench.Catalogue().Define(kControl, {}, {});
        // The catalogue must create this class for the id, or the control in a cloned module would
        // not be a CControlInst. Proxies are made directly with new, so their id needs no class.
        bench.Catalogue().Register<CControlInst>(kControl);
        bench.Catalogue().Define(kProxy, {}, {});
    }

    ScopedRunMode mode{kRunModeEditor};
    ScopedEngineSettings settings;
    ModuleBench bench;
};

TEST_F(HandlePathsTest, PrefabPartsCountAfterTheComponentList)
{
    CInstCustom* module = bench.MakeModule();
    // Seven parts fill places 0 to 6, so the prefab parts start at 7.
    for (int i = 0; i < 7; ++i)
        bench.Create(kPart, module);
    module->ShowGuiPrefab();
    const CInstHandle handle(module);
    const CInstHandle gui = handle.GetGuiPrefabGui();
    ASSERT_FALSE(gui.IsEmpty());
    std::vector<int32_t> path;
    ASSERT_TRUE(gui.MakePathFrom(handle, path));
    EXPECT_EQ(path, std::vector<int32_t>{7});

    struct Case {
        int32_t position;
        CInstHandle reached;
    };
    // Behind the list come the GUI at 7, the properties prefab at 8 and the wireless input at 9. A
    // part that is switched off keeps its place, so 8 fails and 9 is not moved down.
    const Case cases[] = {
        {0, CInstHandle(module->GetContents().GetComponents()[0])},
        {7, gui},
        {7 + 2, handle.GetGuiPrefabWirelessIn()},
        {7 + 1, {}}, // the properties prefab is off
        {7 + 5, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // Preset to the top so the check below can see that a failed resolve leaves the result
        // untouched.
        CInstHandle result(bench.Top());
        EXPECT_EQ(CInstHandle::ResolvePath(result, handle, Counted({c.position}).data()), !c.reached.IsEmpty());
        EXPECT_EQ(result, c.reached.IsEmpty() ? CInstHandle(bench.Top()) : c.reached);
    }

    // The start itself: an empty path.
    path = {3};
    // The path holds a leftover entry on purpose: the call must clear it, not append to it.
    EXPECT_TRUE(handle.MakePathFrom(handle, path));
    EXPECT_TRUE(path.empty());
    CInstHandle result;
    EXPECT_TRUE(CInstHandle::ResolvePath(result, handle, Counted({}).data()));
    EXPECT_EQ(result, handle);
}

TEST_F(HandlePathsTest, APathThroughAPropertyControlBuildsItsModule)
{
    CInstCustom* module = bench.MakeModule();
    bench.Create(kPart, module);
    auto* control = bench.Create<CControlInst>(kControl, module);
    control->CreatePropertyPrefab();
    CInst* inside = control->binding.module->GetContents().GetComponents()[1];
    const CInstHandle top(bench.Top());

    // Up from inside the hidden module, on through the control.
    std::vector<int32_t> path;
    ASSERT_TRUE(CInstHandle(inside).MakePathFrom(top, path));
    // Paths run from the component upwards: place 1 in the hidden module, the control's place 1 in
    // its module, then the module's place 0 in the top.
    EXPECT_EQ(path, (std::vector<int32_t>{1, 1, 0}));
    EXPECT_TRUE(control->kept);

    // Down again in a copy whose control has not built its module yet.
    auto* copy = static_cast<CInstCustom*>(module->Clone(bench.Top()));
    auto* copiedControl = dynamic_cast<CControlInst*>(copy->GetContents().GetComponents()[1]);
    ASSERT_NE(copiedControl, nullptr);
    // Cloning does not copy the hidden module, so the next resolve has to build it.
    ASSERT_EQ(copiedControl->binding.module, nullptr);
    CInstHandle reached;
    ASSERT_TRUE(CInstHandle::ResolvePath(reached, CInstHandle(copy), Counted({1, 1}).data()));
    ASSERT_NE(copiedControl->binding.module, nullptr);
    EXPECT_EQ(reached.Get(), copiedControl->binding.module->GetContents().GetComponents()[1]);
    EXPECT_EQ(copiedControl->builds, 1);
    EXPECT_TRUE(copiedControl->kept);

    // A module that is there already is walked into as it is.
    copiedControl->kept = false;
    // The last entry is read first: 1 leads to the control, then 0 to its proxy. With the module
    // in place, the walk neither builds nor keeps it again.
    ASSERT_TRUE(CInstHandle::ResolvePath(reached, CInstHandle(copy), Counted({0, 1}).data()));
    EXPECT_EQ(copiedControl->builds, 1);
    EXPECT_FALSE(copiedControl->kept);
    // The component's place relative to the first module is looked up under the second, here again
    // through the control's hidden module.
    EXPECT_EQ(CInstHandle(inside).MapToModule(CInstHandle(module), CInstHandle(copy)),
              CInstHandle(copiedControl->binding.module->GetContents().GetComponents()[1]));
}

} // namespace
