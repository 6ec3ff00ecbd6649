#pragma once
// Front panels of mouse components built in code: a panel stand-in whose output sends
// mouse events as a module's front panel does, a log of the triggers that reach it, and
// pointer services that record what the components ask of the system pointer.
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "tests/components/gui/TestValueSource.h"
#include "tests/support/EngineBench.h"

#include <functional>
#include <vector>

constexpr int kMousePanel = 152; // Mouse out
constexpr int kTriggerLog = 153; // ten trigger inputs

// Every trigger that reaches one of its inputs, with what `watch` read at that moment.
class CTriggerLog : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId, int16_t input) override
    {
        inputs.push_back(input);
        seen.push_back(watch ? watch() : 0.0f);
    }
    std::vector<int> inputs;
    std::vector<float> seen;
    std::function<float()> watch;
};

// The pointer as a window would report it; warps and the show count are recorded.
class RecordingPointer : public SchematicViewServices {
public:
    RecordingPointer() : m_replaced(SetSchematicViewServices(this)) {}
    ~RecordingPointer() override { SetSchematicViewServices(m_replaced); }
    void GetPointerPos(CSchematicWnd*, int* px, int* py) override
    {
        *px = x;
        *py = y;
    }
    void SetPointerPos(CSchematicWnd*, int px, int py) override
    {
        warps.push_back({px, py});
        x = px;
        y = py;
    }
    void ShowPointer(CSchematicWnd*, bool show) override { showCount += show ? 1 : -1; }
    ScreenRect GetMonitorWorkArea(CSchematicWnd*) override { return work; }

    int x = 0;
    int y = 0;
    int showCount = 0;
    std::vector<std::pair<int, int>> warps;
    ScreenRect work{0, 0, 1920, 1080};

private:
    SchematicViewServices* m_replaced;
};

// A component's own stored fields, without the common record.
inline std::vector<BYTE> SaveBody(CInst& component)
{
    return ArchiveBytes([&](CArchive& ar) { component.SaveBin(ar); });
}
inline void LoadBody(CInst& component, const std::vector<BYTE>& bytes, int16_t fileVersion)
{
    ReadArchive(bytes, [&](CArchive& ar) { component.LoadBin(ar, fileVersion); });
}

class MouseBench {
public:
    MouseBench()
    {
        bench.Catalogue().Define(kMousePanel, {}, {ctMouse});
        bench.Catalogue().Define(kTestSource, {}, {ctArea});
        bench.Catalogue().Define(kTriggerLog, {ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger, ctTrigger,
                                               ctTrigger, ctTrigger, ctTrigger, ctTrigger},
                                 {});
        panel = bench.Make<CInst>(kMousePanel);
    }

    template <class T> T* Make(int typeId, std::initializer_list<int> inputs, std::initializer_list<int> outputs)
    {
        bench.Catalogue().Define(typeId, inputs, outputs);
        return bench.Make<T>(typeId);
    }
    // A component on the panel's output (or another component's output 0).
    template <class T>
    T* OnPanel(int typeId, std::initializer_list<int> inputs, std::initializer_list<int> outputs,
               CInst* from = nullptr)
    {
        T* component = Make<T>(typeId, inputs, outputs);
        Link(from ? from : panel, 0, component, 0);
        return component;
    }
    CTestValueSource* Source(CInst* to, int input, float number = 0)
    {
        auto* source = bench.Make<CTestValueSource>(kTestSource);
        source->number = number;
        Link(source, 0, to, input);
        return source;
    }
    // Logs the triggers of the component's outputs, output n on input n.
    CTriggerLog* Log(CInst* of, int outputs)
    {
        auto* log = bench.Make<CTriggerLog>(kTriggerLog);
        for (int n = 0; n < outputs; ++n)
            Link(of, n, log, n);
        return log;
    }
    // One event from the panel; answers the event as delivery left it.
    CMouseEvent Send(int kind, float x, float y, float wheel = 0)
    {
        CMouseEvent event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        event.wheel = wheel;
        panel->GetOutputConnector(0)->L2R_Mouse(panel->NextTriggerId(), &event);
        return event;
    }

    ScopedEngineSettings settings;
    EngineBench bench;
    CInst* panel = nullptr;
};
