#pragma once
// The bench of the action tests: an engine built in code with the engine's own types, a
// selection modifier attached to it, an external-library component (a component that
// takes user connectors and stores them), and the schematic's bytes as the editor saves
// them, to hold an action's Do, Undo and Redo against.
#include "catalogue/types/ConnectorType.h"
#include "components/system/dll/CInstExternalDll.h"
#include "editor/CAction.h"
#include "editor/CSchematicModifier.h"
#include "editor/CUndoStack.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "toolbox/export/Vst3StreamWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ActionBench : public ::testing::Test {
protected:
    static constexpr int kPlain = 980;       // in: Float; out: Float
    static constexpr int kExternalDll = 1070; // the fixed connectors, then rows added by the user
    static constexpr int kDllFixedInputs = 6;

    ActionBench()
    {
        Gdiplus::StartGdiplusForProcess();
        bench.Catalogue().Define(kPlain, {ctFloat}, {ctFloat}).SetBounds(Gdiplus::RectF(0, 0, 4, 4));
        bench.Catalogue()
            .Define(kExternalDll, {ctString, ctString, ctBoolean, ctTrigger, ctTrigger, ctValue},
                    {ctBoolean, ctBoolean, ctBoolean, ctInvisible, ctInvisible, ctInvisible})
            .SetBounds(Gdiplus::RectF(-1, 0, 12, 15));
        bench.Synth().SetViewedModule(bench.Top());
        modifier.AttachSynth(&bench.Synth());
    }

    CInstHandle MakeDll(CInstCustom* module = nullptr, int16_t x = 10, int16_t y = 10)
    {
        return CInstHandle(bench.Make<CInstExternalDll>(kExternalDll, module, x, y));
    }

    template <class T> static CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
    {
        return new T(typeId, synth, parent, int16_t(x), int16_t(y));
    }
    // The Wireless Outs 401 and 419 and the Wireless In 402 with template connectors.
    void DefineWirelessTypes()
    {
        for (int id : {401, 419}) {
            bench.Catalogue().Define(id, {ctTemplate}, {});
            bench.Catalogue().RegisterCreate(id, &CreateAs<CInstWirelessOut>);
        }
        bench.Catalogue().Define(402, {}, {ctTemplate});
        bench.Catalogue().RegisterCreate(402, &CreateAs<CInstWirelessIn>);
    }

    // The schematic as the editor's save writes it.
    std::vector<BYTE> Saved() { return ArchiveBytes([&](CArchive& ar) { WriteCommonBody(ar, *bench.Top()); }); }

    // Pushed, the action changes the saved schematic; taken back it saves as before, byte
    // for byte, applied again as after, and taken back again as before.
    void ExpectRoundTrip(std::unique_ptr<CAction> action)
    {
        const std::vector<BYTE> before = Saved();
        stack.Push(std::move(action));
        const std::vector<BYTE> after = Saved();
        EXPECT_NE(after, before) << "the action changed nothing that is saved";
        ASSERT_TRUE(stack.UndoLast());
        EXPECT_EQ(Saved(), before);
        ASSERT_TRUE(stack.RedoLast());
        EXPECT_EQ(Saved(), after);
        ASSERT_TRUE(stack.UndoLast());
        EXPECT_EQ(Saved(), before);
    }

    // The provisional road: Do, Undo, then the push runs Do again; the schematic saves
    // as before after the Undo and as after a single Do at the end.
    void ExpectProvisionalRoad(std::unique_ptr<CAction> action)
    {
        const std::vector<BYTE> before = Saved();
        action->Do();
        const std::vector<BYTE> once = Saved();
        action->Undo();
        EXPECT_EQ(Saved(), before);
        stack.Push(std::move(action));
        EXPECT_EQ(Saved(), once);
    }

    // The action and its copies for the synchronised copies of the location, pushed as
    // the window pushes them; answers how many copies were made.
    size_t PushWithCopies(std::unique_ptr<CAction> action, const CInstHandle& location)
    {
        auto copies = modifier.CollectSyncCopies(*action, location);
        stack.Push(std::move(action));
        for (auto& copy : copies)
            stack.Push(std::move(copy));
        return copies.size();
    }
    void UndoAll()
    {
        while (stack.UndoLast()) {
        }
    }

    ScopedEngineSettings settings;
    ScopedRunMode runMode{0};
    ModuleBench bench;
    CSchematicModifier modifier{nullptr};
    // Goes before the engine, as the window's does.
    CUndoStack stack;
};
