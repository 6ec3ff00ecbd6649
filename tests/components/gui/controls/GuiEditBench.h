/*
 * Wires a whole graph in its constructor: the panel feeds input 0 of the edit, value sources feed
 * seven of its other inputs, and a probe hangs on each of outputs 1 and 2. A test changes a source
 * directly or through Set, presses with Click, then reads the probes, the requests logged in the
 * parent window and the handled flag.
 */
#pragma once
// A front-panel edit in a panel that appears in a stand-in window at 8 pixels a grid unit,
// with value sources on its inputs (area (1, 2, 10, 2)) and probes on its text and editing
// outputs.
#include "components/gui/controls/CInstGuiEdit.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMouseEvent.h"
#include "tests/components/gui/TestValueSource.h"
#include "tests/components/gui/controls/EditWindowFakes.h"
#include "tests/ruby/component/PanelWindowFakes.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

constexpr int kGuiEdit = 193;
constexpr int kPanel = 9401;
constexpr int kProbeType = 9402;

class GuiEditBench {
public:
    GuiEditBench()
    {
        bench.Catalogue().Define(kGuiEdit, {ctView, ctArea, ctFont, ctColour, ctColour, ctString, ctBoolean,
                                            ctTrigger, ctBoolean, ctBoolean},
                                 {ctView, ctString, ctBoolean});
        bench.Catalogue().Define(kPanel, {}, {ctView});
        bench.Catalogue().Define(kTestSource, {}, {ctArea});
        bench.Catalogue().Define(kProbeType, {ctTrigger}, {});
        panel = bench.Make<CPanelSource>(kPanel);
        panel->window = &parent;
        panel->scale = 8;
        edit = bench.Make<CInstGuiEdit>(kGuiEdit);
        Link(panel, 0, edit, 0);
        // Inputs 2 (font) and 7 (trigger) stay unlinked, so their entries in sources, like entry
        // 0, remain null and must not be passed to Set.
        for (int input : {1, 3, 4, 5, 6, 8, 9}) {
            sources[input] = bench.Make<CTestValueSource>(kTestSource);
            Link(sources[input], 0, edit, input);
        }
        sources[1]->area = Gdiplus::RectF(1, 2, 10, 2);
        textOut = bench.Make<CProbeInst>(kProbeType);
        editingOut = bench.Make<CProbeInst>(kProbeType);
        Link(edit, 1, textOut, 0);
        Link(edit, 2, editingOut, 0);
    }

    // Stores the number without sending a trigger, so a test that needs the edit to react at once
    // has to trigger it as well.
    void Set(int input, bool on) { sources[input]->number = on ? 1.0f : 0.0f; }
    // The event lives on the stack, so its handled flag is copied out before the call returns.
    void Click(float x, float y)
    {
        CMouseEvent event;
        event.kind = mouseLDown;
        event.x = x;
        event.y = y;
        edit->L2R_Mouse(edit->NextTriggerId(), &event, 0);
        handled = event.handled;
    }

    EngineBench bench;
    FakeControlParent parent;
    CPanelSource* panel = nullptr;
    CInstGuiEdit* edit = nullptr;
    CTestValueSource* sources[10] = {};
    CProbeInst* textOut = nullptr;
    CProbeInst* editingOut = nullptr;
    bool handled = false;
};

