#pragma once
// A sequence of edits chosen by bytes, over an engine built in code: plain components
// linked in a row, an external-library component (user connectors), a text edit, a code
// component and two modules numbered 5 of one structure. Each step's first byte picks the
// kind, the next bytes its arguments (components by index into the fixture's list, so a
// step may name a component another step took away: the action then does nothing). Every
// action is pushed with its synchronised copies, as the window pushes it. The fuzz target
// and the replay test share it.
#include "catalogue/types/ConnectorType.h"
#include "components/gui/controls/CEditBaseStateData.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "components/gui/controls/CInstMultiLineEdit.h"
#include "components/system/dll/CInstExternalDll.h"
#include "editor/CAction.h"
#include "editor/CSchematicModifier.h"
#include "editor/CUndoStack.h"
#include "editor/actions/CActionAddConnector.h"
#include "editor/actions/CActionChangeCode.h"
#include "editor/actions/CActionChangeConnectorType.h"
#include "editor/actions/CActionChangeEdit.h"
#include "editor/actions/CActionCreateNewLink.h"
#include "editor/actions/CActionDeleteConnector.h"
#include "editor/actions/CActionDeleteSelected.h"
#include "editor/actions/CActionDeleteTopLink.h"
#include "editor/actions/CActionMoveConnector.h"
#include "editor/actions/CActionMoveLinkPos.h"
#include "editor/actions/CActionOffsetSelected.h"
#include "editor/actions/CActionRenameConnector.h"
#include "editor/actions/CActionStateChange.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "toolbox/export/Vst3StreamWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace edit_sequence {

// Reads the input's bytes in order; past the end every byte reads 0.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Done() const { return m_at >= m_size; }
    uint8_t Next() { return m_at < m_size ? m_data[m_at++] : 0; }
    // A small signed number, -2 .. 13: indexes just outside the lists come up often.
    int Index() { return int(Next() % 16) - 2; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// What one run found: the saves before, after the whole sequence, after undoing it all
// and after redoing it all; the number of steps pushed.
struct Outcome {
    std::vector<BYTE> start, end, undone, redone;
    size_t pushed = 0;
};

class EditSequenceBench {
public:
    static constexpr int kPlain = 980;
    static constexpr int kExternalDll = 1070;
    static constexpr int kTextEdit = 88;
    static constexpr int kCode = 236;
    // Where the library component stands in the list of components.
    static constexpr size_t kLibraryIndex = 3;
    // Its path, name and embed inputs.
    static constexpr int kLibrarySettings = 3;
    // At most this many steps a run, however long the input.
    static constexpr size_t kMaxSteps = 64;

    EditSequenceBench()
    {
        Gdiplus::StartGdiplusForProcess();
        bench.Catalogue().Define(kPlain, {ctFloat}, {ctFloat}).SetBounds(Gdiplus::RectF(0, 0, 4, 4));
        bench.Catalogue()
            .Define(kExternalDll, {ctString, ctString, ctBoolean, ctTrigger, ctTrigger, ctValue},
                    {ctBoolean, ctBoolean, ctBoolean, ctInvisible, ctInvisible, ctInvisible})
            .SetBounds(Gdiplus::RectF(-1, 0, 12, 15));
        bench.Catalogue().Define(kTextEdit, {ctString}, {ctString});
        bench.Catalogue().Define(kCode, {ctString}, {ctString});
        bench.Synth().SetViewedModule(bench.Top());
        modifier.AttachSynth(&bench.Synth());
        Build();
    }
    ~EditSequenceBench() { stack.Clear(); }

    std::vector<BYTE> Saved()
    {
        return ArchiveBytes([&](CArchive& ar) { WriteCommonBody(ar, *bench.Top()); });
    }

    Outcome Run(const uint8_t* data, size_t size)
    {
        Outcome o;
        o.start = Saved();
        ByteReader bytes(data, size);
        for (size_t step = 0; step < kMaxSteps && !bytes.Done(); ++step) {
            std::unique_ptr<CAction> action = Make(bytes);
            if (!action)
                continue;
            const CInstHandle location = SyncLocation(*action);
            auto copies = location.IsEmpty() ? std::vector<std::unique_ptr<CAction>>()
                                             : modifier.CollectSyncCopies(*action, location);
            stack.Push(std::move(action));
            for (auto& copy : copies)
                stack.Push(std::move(copy));
        }
        o.pushed = stack.GetUndoCount();
        o.end = Saved();
        while (stack.UndoLast()) {
        }
        o.undone = Saved();
        while (stack.RedoLast()) {
        }
        o.redone = Saved();
        return o;
    }

private:
    void Build()
    {
        CInst* previous = nullptr;
        for (int16_t x : {2, 10, 18}) {
            CInst* plain = bench.Create(kPlain, nullptr, x, 2);
            if (previous)
                Connect(previous, 0, plain, 0);
            previous = plain;
            components.push_back(plain);
        }
        components.push_back(bench.Make<CInstExternalDll>(kExternalDll, nullptr, 2, 10));
        components.push_back(bench.Make<CInstAllEdit>(kTextEdit, nullptr, 20, 10));
        auto* code = bench.Make<CInstMultiLineEdit>(kCode, nullptr, 28, 10);
        components.push_back(code);
        for (int16_t x : {2, 12}) {
            CInstCustom* module = bench.MakeModule();
            module->MoveBy(x, 30);
            module->SetModuleNumber(5);
            CInst* a = bench.Create(kPlain, module, 2, 2);
            CInst* b = bench.Create(kPlain, module, 10, 2);
            Connect(a, 0, b, 0);
            components.push_back(module);
            components.push_back(a);
            components.push_back(b);
        }
        Connect(components[2], 0, components[3], 3);
    }

    CInstHandle Pick(ByteReader& bytes)
    {
        // One value past the list names no component.
        const size_t i = bytes.Next() % (components.size() + 1);
        return i < components.size() ? CInstHandle(components[i]) : CInstHandle();
    }

    // The component `to` stands downstream of `from` along links, or is it.
    static bool Reaches(CInst* from, CInst* to)
    {
        std::vector<CInst*> seen, next{from};
        while (!next.empty()) {
            CInst* at = next.back();
            next.pop_back();
            if (!at || std::find(seen.begin(), seen.end(), at) != seen.end())
                continue;
            if (at == to)
                return true;
            seen.push_back(at);
            for (int i = 0; i < at->GetOutputCount(); ++i)
                for (const CLink* link : at->GetOutput(i)->GetLinks())
                    if (link->GetEnd())
                        next.push_back(link->GetEnd()->GetOwner());
        }
        return false;
    }

    // The module of the edited component, as the window's location for it.
    CInstHandle SyncLocation(const CAction& action) const
    {
        const CInstHandle& at = lastTarget;
        if (!action.ReplicatesToSyncedModules() || at.IsEmpty())
            return {};
        return at.GetParent().GetSyncRoot();
    }

    std::unique_ptr<CAction> Make(ByteReader& bytes)
    {
        static const int kTypes[] = {ctFloat, ctInt, ctString, ctBoolean, ctTrigger, ctMono};
        const uint8_t kind = bytes.Next();
        const CInstHandle h = Pick(bytes);
        lastTarget = h;
        CSchematicModifier* m = &modifier;
        // The edit components keep one input and one output of the component's own type,
        // and nothing sends them connector commands (a connector added there has no type
        // a later retype could go back to): no connector is added, taken or moved there.
        if (kind % 13 <= 2 && (dynamic_cast<CInstAllEdit*>(h.Get()) || dynamic_cast<CInstMultiLineEdit*>(h.Get()))) {
            bytes.Index();
            if (kind % 13 == 2)
                bytes.Next();
            return nullptr;
        }
        switch (kind % 13) {
        case 0: return std::make_unique<CActionAddConnector>(m, h, bytes.Index());
        case 1: return std::make_unique<CActionDeleteConnector>(m, h, bytes.Index());
        case 2: {
            // Arguments are read in their order, whatever order a compiler calls them in.
            const int index = bytes.Index();
            return std::make_unique<CActionMoveConnector>(m, h, index, bytes.Next() & 1);
        }
        case 3: {
            const int index = bytes.Index();
            return std::make_unique<CActionChangeConnectorType>(m, h, index, kTypes[bytes.Next() % 6]);
        }
        case 4: {
            const int index = bytes.Index();
            return std::make_unique<CActionRenameConnector>(m, h, index, CString(std::to_string(bytes.Next()).c_str()));
        }
        case 5: {
            const int output = bytes.Index();
            const CInstHandle target = Pick(bytes);
            const int input = bytes.Index();
            // A link that closes a loop makes what the loop's components hold depend on how
            // many turns the engine's loop limit lets a trigger take (and the library
            // component, firing several outputs a trigger, doubles them each turn): that
            // measures the limit, not the undo. No such link.
            if (Reaches(target.Get(), h.Get()))
                return nullptr;
            // The library component keeps what a link brings to its path, name and embed
            // inputs as its own settings, and undoing a link gives back only an edit
            // component's state: no link goes there.
            if (target.Get() == components[kLibraryIndex] && input >= 0 && input < kLibrarySettings)
                return nullptr;
            return std::make_unique<CActionCreateNewLink>(m, h, output, target, input, false, true);
        }
        case 6: return std::make_unique<CActionDeleteTopLink>(m, h, bytes.Index());
        case 7: {
            const int input = bytes.Index();
            const int from = bytes.Index();
            return std::make_unique<CActionMoveLinkPos>(m, h, input, from, bytes.Index());
        }
        case 8: {
            auto* edit = dynamic_cast<CInstAllEdit*>(h.Get());
            if (!edit)
                return nullptr;
            const CString text(std::to_string(bytes.Next()).c_str());
            if (text == edit->GetEditText())
                return nullptr; // the window makes no action for an unchanged text
            return std::make_unique<CActionChangeEdit>(m, h, edit->GetEditText(), text);
        }
        case 9: {
            CInst* component = h.Get();
            if (!component || !dynamic_cast<CInstAllEdit*>(component))
                return nullptr;
            std::unique_ptr<CStateData> before(component->GetData());
            const CString chosen(("state " + std::to_string(bytes.Next())).c_str());
            return std::make_unique<CActionStateChange>(m, h, std::move(before),
                                                        std::make_unique<CEditBaseStateData>(chosen));
        }
        case 10:
        case 11: {
            // The one component as the selection, moved by whole squares or deleted.
            modifier.ClearSelection(false);
            if (!h.IsEmpty())
                modifier.SetSelected(h, true);
            if (kind % 13 == 11)
                return std::make_unique<CActionDeleteSelected>(m);
            const float step = float(modifier.GetCurrentZoom());
            const int dx = bytes.Index();
            return std::make_unique<CActionOffsetSelected>(m, step * float(dx), step * float(bytes.Index()));
        }
        default: {
            auto* code = dynamic_cast<CInstMultiLineEdit*>(h.Get());
            if (!code)
                return nullptr;
            CMultiLineStateData after = code->GetState();
            after.text += CString(std::to_string(bytes.Next()).c_str());
            return std::make_unique<CActionChangeCode>(m, h, code->GetState(), after);
        }
        }
    }

    ScopedEngineSettings settings;
    ScopedRunMode runMode{0};
    ModuleBench bench;
    CSchematicModifier modifier{nullptr};
    // Goes before the engine, as the window's does.
    CUndoStack stack;
    std::vector<CInst*> components;
    CInstHandle lastTarget;
};

} // namespace edit_sequence
