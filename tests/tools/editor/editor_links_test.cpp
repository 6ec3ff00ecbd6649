// Links made, moved, deleted and bent by mouse through corvane_editor: each gesture's
// saved container equals one built in code, and undo over its edits saves the bytes from
// before it, redo those after it. The module shows at 8 pixels a square from the origin,
// so a client pixel is a grid square times 8; the connectors' places come from the
// components themselves.
#include "EditorProgramSupport.h"
#include "EditContainers.h"

#include "catalogue/types/ConnectorType.h"
#include "engine/handle/CInstHandle.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CLink.h"
#include "tests/platform/window/x11/XvfbServer.h"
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
                           std::vector<std::vector<Gdiplus::PointF>>* places = nullptr,
                           Gdiplus::PointF viewOffset = {})
{
    return WriteEditModuleContainer(folder, name, [&](ExampleSchematic& example) {
        example.module->SetViewOffset(viewOffset);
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
    // Headless unless told; under Xvfb the editor draws on the display DISPLAY names.
    Outcome Play(const std::string& input, const std::string& script)
    {
        WriteText(folder / "script.txt", script);
        std::vector<std::string> words = {input, "--size", "320x200", "--script", folder / "script.txt"};
        if (headless)
            words.push_back("--headless");
        return RunIn(folder, CORVANE_EDITOR, words);
    }
    std::string Saved(const std::string& name) { return folder / name; }
    std::string Save(const std::string& name) { return "save " + Saved(name) + "\n"; }
    std::vector<uint8_t> Built(const std::string& name, const std::vector<Placed>& parts,
                               const std::vector<Linked>& links = {}, Gdiplus::PointF viewOffset = {})
    {
        return StreamOf(WriteContainer(folder, name, parts, links, nullptr, viewOffset));
    }
    // The gesture's script between saves before and after it, then undo and redo over
    // its edits; each saved file checked against the next.
    void PlayGesture(const std::string& input, const std::string& gesture, int edits,
                     const std::vector<uint8_t>& expected)
    {
        const std::string script = Save("before.cvx") + gesture + Save("after.cvx") + "undo " +
                                   std::to_string(edits) + "\n" + Save("undone.cvx") + "redo " +
                                   std::to_string(edits) + "\n" + Save("redone.cvx");
        const Outcome o = Play(input, edits == 0 ? Save("before.cvx") + gesture + Save("after.cvx") : script);
        ASSERT_EQ(o.exit, 0) << o.err;
        EXPECT_EQ(StreamOf(Saved("after.cvx")), expected);
        if (edits == 0) {
            EXPECT_EQ(ReadFileBytes(Saved("after.cvx")), ReadFileBytes(Saved("before.cvx")));
            const Outcome undo = Play(input, gesture + "undo\n");
            EXPECT_NE(undo.err.find("there is no edit left to undo"), std::string::npos) << undo.err;
            return;
        }
        EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(Saved("before.cvx")));
        EXPECT_EQ(ReadFileBytes(Saved("redone.cvx")), ReadFileBytes(Saved("after.cvx")));
    }

    ScratchFolder folder{"corvane-editor-links"};
    bool headless = true;
};

} // namespace


// A Float output dragged with Ctrl into empty canvas makes a float edit one square above
// the release, linked from the output: the insertion and the link, two edits. With Shift
// too, inside a module, it makes a module output of the output's type.
TEST_F(EditorLinks, ACtrlDropOfAFloatOutputMakesALinkedComponent)
{
    constexpr int kModuleOutput = 139;
    std::vector<std::vector<Gdiplus::PointF>> places;
    const std::string input = WriteContainer(folder, "input.cvx", {{kFloatEdit, 4, 4}}, {}, &places);
    const std::string out = At({places[0][1].X - 2, places[0][1].Y});
    const std::vector<uint8_t> withEdit =
        Built("edit.cvx", {{kFloatEdit, 4, 4}, {kFloatEdit, 25, 14}}, {{0, 0, 1, 0, {}}});
    PlayGesture(input, "ctrl+drag " + out + " 200,120 4\n", 2, withEdit);
    std::vector<uint8_t> withOutput = StreamOf(WriteEditModuleContainer(folder, "out.cvx", [](ExampleSchematic& e) {
        CInst* edit = CreateInExample(e, kFloatEdit, 4, 4);
        CInst* output = CreateInExample(e, kModuleOutput, 25, 14);
        CInstHandle(output).SetConnectorType(0, ctFloat);
        // Linked as the editor links, the output hearing of it; the new output's port
        // takes its place on the module's edge.
        CInstHandle(edit).CreateLink(1, CInstHandle(output), 0, true, -1, -1);
        e.module->ArrangeConnectors();
    }));
    PlayGesture(input, "shift+ctrl+drag " + out + " 200,120 4\n", 2, withOutput);
}

// An input's link picked up and dropped: on another input it ends there, on its own
// input it moves to the front of its list, on empty canvas it goes, over an output nothing
// happens.
TEST_F(EditorLinks, APickedUpLinkEndsWhereItIsDropped)
{
    // A feeds B; C stands below B.
    const std::vector<Placed> parts = {{kFloatEdit, 4, 4}, {kFloatEdit, 20, 4}, {kFloatEdit, 20, 12}};
    std::vector<std::vector<Gdiplus::PointF>> places;
    const std::string input = WriteContainer(folder, "input.cvx", parts, {{0, 0, 1, 0, {}}}, &places);
    const auto inside = [](Gdiplus::PointF p, float dx) { return At({p.X + dx, p.Y}); };
    const std::string fromB = inside(places[1][0], 2);
    const struct {
        const char* what;
        std::string gesture;
        int edits;
        std::vector<Linked> links;
    } cases[] = {
        {"onto C's input", "drag " + fromB + " " + inside(places[2][0], 2) + " 4\n", 1, {{0, 0, 2, 0, {}}}},
        // One edit that keeps the bytes: the link is first in its list already.
        {"back onto its own input", "press " + fromB + "\nmove 260,180\nrelease " + fromB + "\n", 1,
         {{0, 0, 1, 0, {}}}},
        {"onto empty canvas", "drag " + fromB + " 260,180 4\n", 1, {}},
        {"onto A's output", "drag " + fromB + " " + inside(places[0][1], -2) + " 4\n", 0, {{0, 0, 1, 0, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayGesture(input, c.gesture, c.edits, Built("built.cvx", parts, c.links));
    }
}

// Presses on a link away from components: a plain one inserts a bend point where it
// lands and drags it (past the canvas edge it stays at 0), Ctrl deletes the link, Shift
// makes it straight again.
TEST_F(EditorLinks, APressOnALinkBendsDeletesOrStraightensIt)
{
    // A's output at (16, 5) feeds B's input at (20, 11): the straight link passes (18, 8).
    const std::vector<Placed> parts = {{kFloatEdit, 4, 4}, {kFloatEdit, 20, 10}};
    const Linked straight{0, 0, 1, 0, {}};
    Linked bent = straight;
    bent.bends = {{18, 4}};
    const std::string plain = WriteContainer(folder, "plain.cvx", parts, {straight});
    const std::string withBend = WriteContainer(folder, "bent.cvx", parts, {bent});
    // Shown from (-40, -24), the canvas's corner lies inside the window at (40, 24).
    const Gdiplus::PointF shifted(-40, -24);
    const std::string shiftedBend = WriteContainer(folder, "shifted.cvx", parts, {bent}, nullptr, shifted);
    const auto bentAt = [&](float x, float y) {
        Linked l = straight;
        l.bends = {{x, y}};
        return l;
    };
    const struct {
        const char* what;
        const std::string& input;
        std::string gesture;
        std::vector<Linked> links;
        Gdiplus::PointF offset;
    } cases[] = {
        {"a click inserts a point", plain, "click 144,64\n", {bentAt(18, 8)}},
        {"a drag moves the new point", plain, "drag 144,64 148,30 3\n", {bentAt(18.5f, 3.75f)}},
        {"past the edge it stays at 0", shiftedBend, "drag 184,56 8,4 3\n", {bentAt(0, 0)}, shifted},
        {"ctrl deletes", plain, "ctrl+click 144,64\n", {}},
        {"shift straightens", withBend, "shift+click 144,32\n", {straight}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayGesture(c.input, c.gesture, 1, Built("built.cvx", parts, c.links, c.offset));
    }
}

TEST_F(EditorLinks, ACtrlDropUnderXvfbMakesTheSameEdits)
{
    REQUIRE_XVFB(SharedXvfbServer());
    headless = false;
    std::vector<std::vector<Gdiplus::PointF>> places;
    const std::string input = WriteContainer(folder, "input.cvx", {{kFloatEdit, 4, 4}}, {}, &places);
    PlayGesture(input, "ctrl+drag " + At({places[0][1].X - 2, places[0][1].Y}) + " 200,120 4\n", 2,
                Built("edit.cvx", {{kFloatEdit, 4, 4}, {kFloatEdit, 25, 14}}, {{0, 0, 1, 0, {}}}));
}
