// Links made, moved, deleted and bent by mouse through corvane_editor: each gesture's
// saved container equals one built in code, and undo over its edits saves the bytes from
// before it, redo those after it. The module shows at 8 pixels a square from the origin,
// so a client pixel is a grid square times 8; the connectors' places come from the
// components themselves.
#include "EditorProgramSupport.h"
#include "EditContainers.h"

#include "engine/handle/CInstHandle.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CLink.h"
#include "tools/hostcommon/HostFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

constexpr int kFloatEdit = 11;
constexpr float kZoom = 8;

struct Placed {
    int type;
    int x, y; // grid squares
};

struct Linked {
    int from, output; // a part and its output number
    int to, input;
    std::vector<Gdiplus::PointF> bends; // grid squares
};

// A client pixel as the script writes it.
std::string At(const Gdiplus::PointF& p)
{
    return std::to_string(int(std::lround(p.X))) + "," + std::to_string(int(std::lround(p.Y)));
}

// The container of a module "Edit" holding the parts and links; where each part's
// connectors stand (combined indexes, pixels at 8 a square) goes to places when given.
std::string WriteContainer(const ScratchFolder& folder, const std::string& name, const std::vector<Placed>& parts,
                           const std::vector<Linked>& links = {},
                           std::vector<std::vector<Gdiplus::PointF>>* places = nullptr)
{
    return WriteEditModuleContainer(folder, name, [&](ExampleSchematic& example) {
        std::vector<CInst*> made;
        for (const Placed& p : parts)
            made.push_back(CreateInExample(example, p.type, p.x, p.y));
        for (const Linked& l : links) {
            CLink* link = example.module->AddLink(made[size_t(l.from)], l.output, made[size_t(l.to)], l.input);
            if (!l.bends.empty()) {
                std::vector<Gdiplus::PointF> scaled;
                for (const Gdiplus::PointF& b : l.bends)
                    scaled.emplace_back(b.X * kZoom, b.Y * kZoom);
                LinkGeom_SetPoints(CLinkHandle(link), scaled, kZoom);
            }
        }
        if (places)
            for (CInst* c : made) {
                const CInstHandle h(c);
                std::vector<Gdiplus::PointF> at;
                for (int i = 0; i < h.GetConnectorCount(); ++i)
                    at.push_back(h.GetConnectorPosition(i, kZoom));
                places->push_back(at);
            }
    });
}

class EditorLinks : public ::testing::Test {
protected:
    Outcome Play(const std::string& input, const std::string& script)
    {
        WriteText(folder / "script.txt", script);
        return RunIn(folder, CORVANE_EDITOR,
                     {input, "--headless", "--size", "320x200", "--script", folder / "script.txt"});
    }
    std::string Saved(const std::string& name) { return folder / name; }
    std::string Save(const std::string& name) { return "save " + Saved(name) + "\n"; }
    std::vector<uint8_t> Built(const std::string& name, const std::vector<Placed>& parts,
                               const std::vector<Linked>& links = {})
    {
        return StreamOf(WriteContainer(folder, name, parts, links));
    }
    // The gesture's script between saves before and after it, then undo and redo over
    // its edits; each saved file checked against the next.
    void PlayGesture(const std::string& input, const std::string& gesture, int edits,
                     const std::vector<uint8_t>& expected)
    {
        const std::string script = Save("before.cvx") + gesture + Save("after.cvx") + "undo " +
                                   std::to_string(edits) + "\n" + Save("undone.cvx") + "redo " +
                                   std::to_string(edits) + "\n" + Save("redone.cvx");
        const Outcome o = Play(input, script);
        ASSERT_EQ(o.exit, 0) << o.err;
        EXPECT_EQ(StreamOf(Saved("after.cvx")), expected);
        EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(Saved("before.cvx")));
        EXPECT_EQ(ReadFileBytes(Saved("redone.cvx")), ReadFileBytes(Saved("after.cvx")));
    }

    ScratchFolder folder{"corvane-editor-links"};
};

} // namespace


// A Float output dragged with Ctrl into empty canvas makes a float edit one square above
// the release, linked from the output: the insertion and the link, two edits.
TEST_F(EditorLinks, ACtrlDropOfAFloatOutputMakesALinkedFloatEdit)
{
    std::vector<std::vector<Gdiplus::PointF>> places;
    const std::string input = WriteContainer(folder, "input.cvx", {{kFloatEdit, 4, 4}}, {}, &places);
    const Gdiplus::PointF out = places[0][1];
    PlayGesture(input, "ctrl+drag " + At({out.X - 2, out.Y}) + " 200,120 4\n", 2,
                Built("built.cvx", {{kFloatEdit, 4, 4}, {kFloatEdit, 25, 14}}, {{0, 0, 1, 0, {}}}));
}
