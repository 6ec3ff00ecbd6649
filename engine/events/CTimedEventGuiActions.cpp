/*
 * Carries out queued GUI requests when the scheduler runs them. Apart from the cursor event, each
 * Execute first looks up again the component, target or connector it was made for and skips the
 * request when none is left. The work itself goes to the Ruby editor's functions, to the engine,
 * or to the module panel that PanelOfViewChain finds from a connector.
 */
#include "engine/events/CTimedEventGuiActions.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/ModulePanel.h"
#include "engine/protocol/services/ParentModule.h"
#include "platform/gdiplus/Font.h"

namespace {

// The module front panel at the root of the connector's view chain.
IModulePanel* PanelOfViewChain(CConnectorBase* connector, int32_t viewIndex)
{
    if (!connector)
        return nullptr;
    // The view index serves as the call id of the query: view 2 asks with call id 2.
    const CallId id = CallId(viewIndex);
    if (connector->IsInput())
        return ModulePanelOf(static_cast<CConnectorIn*>(connector)->R2L_GetModuleGui(id));
    return ModulePanelOf(static_cast<CConnectorOut*>(connector)->R2L_GetModuleGui(id));
}

// The whole view is repainted when the panel's module lies directly inside the module
// the engine's view shows.
void RepaintViewShowing(IModulePanel* panel)
{
    // Two levels are climbed: from the panel to the module that holds it, then to that module's
    // parent, which must be the viewed module. With a panel in module M and M inside V, the
    // repaint happens only while V is shown. The test for a null parent keeps a module without one
    // from matching an engine that views nothing.
    IParentModule* module = ParentModuleOf(panel->AsComponent()->GetParent());
    CInst* asComponent = module ? module->AsComponent() : nullptr;
    IEngineServices* engine = asComponent ? asComponent->Engine() : nullptr;
    if (engine && asComponent->GetParent() && asComponent->GetParent() == engine->GetViewedModule())
        engine->InvalidateComponent(nullptr, Gdiplus::RectF(), true);
}

} // namespace

void CTimedEventRefreshRubyEditor::Execute()
{
    if (CInst* target = GetTarget())
        RubyEditRefreshEditor(target);
}

void CTimedEventTrigger::Execute()
{
    // A live connector takes precedence; the target gets the event only when GetConnector gives
    // null.
    if (GetConnector()) {
        CConnectorBase* output = GetConnector();
        if (m_isFloat)
            RubyEditPostSetOutFloat(output->GetOwner(), m_float, output->GetIndex(), m_callId);
        else
            RubyEditPostSetOutValue(output->GetOwner(), m_value, output->GetIndex(), m_callId);
        // The job may have let the interpreter delete the component.
        if ((output = GetConnector()))
            output->L2R_TriggerId(output->NextTriggerId());
        return;
    }
    // The target receives the event itself, so it can read the value from it; the input index is
    // narrowed to 16 bits.
    if (CInst* target = GetTarget())
        target->T_Event(this, int16_t(GetInputIndex()));
}

void CTimedEventMessageBox::Execute()
{
    if (CInst* component = m_component.Get())
        RubyEditShowMessageBox(component, m_id, m_text, m_caption, m_style);
}

void CTimedEventShowCursor::Execute()
{
    WindowShowCursor(m_show);
}

void CTimedEventCreateDropList::Execute()
{
    if (CInst* component = m_component.Get())
        RubyEditCreateDropList(component, m_input, m_id, m_position, m_items, m_value, m_marks, m_style);
}

void CTimedEventCreateEdit::Execute()
{
    if (CInst* component = m_component.Get())
        RubyEditCreateEdit(component, m_input, m_id, m_area, m_text, m_font.get(), m_textColour, m_backColour,
                           m_multiline, m_password);
    // Stands outside the test, so the font is freed here even when the component is gone.
    m_font.reset();
}

CTimedEventMouseCapture::CTimedEventMouseCapture(double time, CInst* component, int32_t input, bool capture)
    : CTimedEventComponentRequest(time, component), m_input(input), m_capture(capture ? 1 : 0)
{
}

void CTimedEventMouseCapture::Execute()
{
    CInst* component = m_component.Get();
    IEngineServices* engine = component ? component->Engine() : nullptr;
    if (!engine)
        return;
    // The engine's capture holder changes before the input is looked up, so it changes even when
    // there is no such input. With m_input at -1, for instance, the engine holds or drops the
    // capture and only the view chain is left out.
    if (m_capture)
        engine->HoldMouseCapture(component);
    else
        engine->DropMouseCapture(component);
    CConnectorIn* input = m_input >= 0 ? component->GetInputConnector(int16_t(m_input)) : nullptr;
    if (!input)
        return;
    if (m_capture)
        input->R2L_SetMouseCapture(component->NextTriggerId());
    else
        input->R2L_ReleaseMouseCapture(component->NextTriggerId());
}

// A null size is accepted and gives a width and height of 0. The two floats are copied here, so
// the caller's array need not last until the event runs.
CTimedEventSetViewSize::CTimedEventSetViewSize(double time, CConnectorBase* connector, int32_t viewIndex,
                                               const float* size)
    : CTimedEventBase(nullptr, time), m_viewIndex(viewIndex), m_width(size ? size[0] : 0.0f),
      m_height(size ? size[1] : 0.0f)
{
    SetConnector(connector);
}

void CTimedEventSetViewSize::Execute()
{
    IModulePanel* panel = PanelOfViewChain(GetConnector(), m_viewIndex);
    if (!panel)
        return;
    panel->ResizeInPlace(m_width, m_height, CallId(m_viewIndex));
}

CTimedEventSetShowInParent::CTimedEventSetShowInParent(double time, CConnectorBase* connector, int32_t viewIndex,
                                                       uint8_t show)
    : CTimedEventBase(nullptr, time), m_viewIndex(viewIndex), m_show(show)
{
    SetConnector(connector);
}

void CTimedEventSetShowInParent::Execute()
{
    IModulePanel* panel = PanelOfViewChain(GetConnector(), m_viewIndex);
    if (!panel)
        return;
    // Visibility changes before the repaint is requested, so the repaint finds the new state; any
    // non-zero m_show means visible.
    panel->SetVisible(m_show != 0);
    RepaintViewShowing(panel);
}
