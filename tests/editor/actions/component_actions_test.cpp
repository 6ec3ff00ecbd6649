// The actions on components and modules of the shown module: what each changes, and
// the saved schematic before and after.
#include "editor/actions/CActionChangeSync.h"
#include "tests/editor/actions/ActionBench.h"

namespace {

using ComponentActions = ActionBench;

TEST_F(ComponentActions, ASyncChangeGivesEachModuleItsOwnNumberBack)
{
    struct Case {
        const char* name;
        int16_t number;
    };
    const Case cases[] = {{"joining a group", 7}, {"leaving it", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CInstHandle> handles;
        for (int number : {0, 7, 3}) {
            CInstCustom* module = bench.MakeModule();
            module->SetModuleNumber(int16_t(number));
            handles.emplace_back(module);
        }
        const CInstHandle plain(bench.Create(kPlain));
        handles.push_back(plain);
        handles.emplace_back();
        const std::vector<CInstHandle> modules = handles;
        ExpectRoundTrip(std::make_unique<CActionChangeSync>(&modifier, std::move(handles), c.number, true));
        EXPECT_EQ(modules[0].GetModuleNumber(), 0);
        EXPECT_EQ(modules[1].GetModuleNumber(), 7);
        EXPECT_EQ(modules[2].GetModuleNumber(), 3);
        ASSERT_TRUE(stack.RedoLast());
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(modules[i].GetModuleNumber(), c.number);
        EXPECT_EQ(plain.GetModuleNumber(), 0);
        stack.Clear();
    }
}

} // namespace
