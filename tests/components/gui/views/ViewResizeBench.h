/*
 * Builds the graph that view resize tests run on and keeps handles to the parts they change or
 * read. The front panel feeds its view into the resize component and the size component alike, so
 * a panel change can be followed from the resize side to the logged sizes. Numbers and the trigger
 * enter through sources of their own, which lets a test set a number first and fire afterwards.
 * Editor requests travel outside the graph, through the schematic view services that the log
 * replaces for as long as the bench lives.
 */
#pragma once
// A module in the root holding its front panel (current GUI, 20 x 8 at (2, 3) of its
// view) with a CInstViewResize behind it, its sizes from number sources and its trigger
// from a trigger source, and a CInstViewSize whose outputs are logged. The window's
// services record the editor resizes the engine asks for.
#include "components/gui/views/CInstViewResize.h"
#include "components/gui/views/CInstViewTransforms.h"
#include "engine/modules/CInstModuleGui.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <string>
#include <vector>

constexpr int kTriggerSource = 9150;
constexpr int kNumberSource = 9151;

class EditorResizeLog : public SchematicViewServices {
public:
    EditorResizeLog() : m_replaced(SetSchematicViewServices(this)) {}
    ~EditorResizeLog() override { SetSchematicViewServices(m_replaced); }
    // A null module is logged as "none", so a request without one still leaves an entry to count.
    void ResizeEditor(IVstPlugin*, CInstCustom* module) override
    {
        resized.push_back(module ? module->GetName().GetString() : "none");
    }
    std::vector<std::string> resized;

private:
    SchematicViewServices* m_replaced;
};

class ViewResizeBench {
public:
    ViewResizeBench()
    {
        TestCatalogue& types = bench.Catalogue();
        types.Define(CInstModuleGui::kFrontPanelTypeId, {ctView, ctBoolean, ctBoolean}, {ctView});
        types.Define(12, {ctView, ctFloat, ctFloat, ctTrigger}, {ctView});
        types.Define(421, {ctView}, {ctFloat, ctFloat});
        types.Define(kTriggerSource, {}, {ctTrigger});
        types.Define(kNumberSource, {}, {ctFloat});
        types.Define(kTriggerLog, {ctTrigger, ctTrigger}, {});
        module = bench.MakeModule();
        module->SetName("panel module");
        panel = bench.Make<CInstModuleGui>(CInstModuleGui::kFrontPanelTypeId, module);
        module->AddModuleGui(panel);
        panel->SetPanelRect(Gdiplus::RectF(2, 3, 20, 8), true);
        resize = bench.Make<CInstViewResize>(12, module);
        Link(panel, 0, resize, 0);
        width = Number(resize, 1, 30);
        height = Number(resize, 2, 12);
        trigger = bench.Make<CInst>(kTriggerSource, module);
        Link(trigger, 0, resize, 3);
        auto* size = bench.Make<CInstViewSize>(421, module);
        Link(panel, 0, size, 0);
        sizeLog = bench.Make<CTriggerLog>(kTriggerLog, module);
        Link(size, 0, sizeLog, 0);
        Link(size, 1, sizeLog, 1);
        bench.Synth().SetLoaded(true);
        // Requests made while the graph was built or loaded are dropped here, so a test counts its
        // own from zero.
        editor.resized.clear();
    }
    CTestValueSource* Number(CInst* to, int input, float value)
    {
        auto* source = bench.Make<CTestValueSource>(kNumberSource, module);
        source->number = value;
        Link(source, 0, to, input);
        return source;
    }

    ScopedEngineSettings settings;
    // Order matters: members are destroyed in reverse, so the log is installed before the bench
    // exists and is still installed while the bench is torn down.
    EditorResizeLog editor;
    EngineBench bench;
    CInstCustom* module = nullptr;
    CInstModuleGui* panel = nullptr;
    CInstViewResize* resize = nullptr;
    CTestValueSource* width = nullptr;
    CTestValueSource* height = nullptr;
    CInst* trigger = nullptr;
    CTriggerLog* sizeLog = nullptr;
};
