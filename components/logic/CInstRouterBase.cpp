/*
 * Carries pulls upstream and calls downstream along one chosen path, leaving the choice of
 * connector to the subclass. Nearly every forwarding method is a thin wrapper: FromSource asks
 * SourceFor for an input, ToTarget asks TargetFor for an output, and a null from either ends the
 * call there. Both hooks refresh the selection first, through the subclass's UpdateSelection,
 * which clamps and stores by StoreSelection. The rest keeps the data type, which the first typed
 * link or a loaded file sets, and stores it with the number of routed connectors.
 */
#include "components/logic/CInstRouterBase.h"

#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "components/logic/RoutingServices.h"
#include "engine/protocol/SpareConnectors.h"

#include <algorithm>
#include <type_traits>

CInstRouterBase::CInstRouterBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                 int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
}

void CInstRouterBase::OnAttach()
{
    // The first selection is made here because UpdateSelection is pure virtual, and a base
    // constructor could not reach the subclass's version.
    UpdateSelection(NextTriggerId());
}

void CInstRouterBase::LoadBin(CArchive& ar, int16_t)
{
    // The reading order must match SaveBin: first the count, then the type.
    const int count = ReadSpareCount(ar);
    INT type = 0;
    ar >> type;
    m_dataType = type;
    // The connectors must exist before ApplyDataType runs, and m_dataType must be set by then, or
    // the appended ones would miss the loaded type.
    AppendRouted(count);
    ApplyDataType();
    // ApplyDataType may have typed the spare as well, so it is made a template again last.
    Spare()->SetType(ctTemplate);
}

void CInstRouterBase::SaveBin(CArchive& ar)
{
    // The choice is not saved, since it is read again from the index input. Both values are
    // written as INT, and LoadBin reads the type back at that width.
    ar << INT(RoutedCount()) << INT(m_dataType);
}

bool CInstRouterBase::AdoptType(int linkedType)
{
    // The first type wins: once a stream link has set it, a later Int link gets false and changes
    // nothing. A link without a concrete type never counts.
    if (m_dataType != ctTemplate || linkedType == ctTemplate || linkedType == ctNone)
        return false;
    m_dataType = linkedType;
    return true;
}

bool CInstRouterBase::StoreSelection(int v, int last)
{
    // Taking the minimum first and raising to 0 afterwards also covers a negative last: v = 5 with
    // last = -1 gives -1, then 0. std::clamp would not allow an upper bound below the lower one.
    int s = std::min(v, last);
    if (s <= 0)
        s = 0;
    if (uint32_t(s) == m_selected.load(std::memory_order_relaxed))
        return false;
    // Relaxed order keeps the number itself whole but orders no other data, so a thread that sees
    // the new choice must not conclude that other writes are visible too.
    m_selected.store(uint32_t(s), std::memory_order_relaxed);
    return true;
}

void CInstRouterBase::RequestRepaint()
{
    RequestRoutingRepaint(*this);
}

bool CInstRouterBase::IsStreamData() const
{
    return ConnectorTypeIs(m_dataType, ctkStream);
}

bool CInstRouterBase::MayRelink()
{
    return MayRelinkNow(*this);
}

// The nullptr in decltype only names the result type; ask is never run with it. The template is
// defined in this source file, so the methods that use it must be defined here too.
template <class Ask>
auto CInstRouterBase::FromSource(int16_t output, CallId id, Ask ask) -> decltype(ask(nullptr))
{
    using Result = decltype(ask(nullptr));
    // SourceFor gets the same id as the pull that follows, except where a caller passes a separate
    // one.
    CConnectorIn* source = SourceFor(output, id);
    if constexpr (std::is_void_v<Result>) {
        if (source)
            ask(source);
    } else {
        // An output that is not the chosen one gets a value-initialised result, which for the
        // pointer pulls is null.
        return source ? ask(source) : Result{};
    }
}

// The callable runs before this returns, so the lambdas below may capture their arguments by
// reference.
template <class Send> void CInstRouterBase::ToTarget(int16_t input, CallId id, Send send)
{
    if (CConnectorOut* target = TargetFor(input, id))
        send(target);
}

// ---- Value pulls ---------------------------------------------------------------------------

#define CORVANE_ROUTED_PULL(result, name, params, args)                                       \
    result CInstRouterBase::name params                                                      \
    {                                                                                        \
        return FromSource(output, id, [&](CConnectorIn* in) -> result { return in->name args; }); \
    }

// The macro body uses the names output and id, so each parameter list must contain both. The last
// argument keeps its brackets and leaves output out: for R2L_GetPen, (id, scale) becomes
// in->R2L_GetPen(id, scale).
CORVANE_ROUTED_PULL(bool, R2L_GetBoolean, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(int, R2L_GetInt, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(float, R2L_GetFloat, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(CString, R2L_GetString, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(std::vector<float>*, R2L_GetFloatArray, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(std::vector<int>*, R2L_GetIntArray, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(std::vector<CString>*, R2L_GetStringArray, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(Gdiplus::RectF*, R2L_GetArea, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(Gdiplus::ARGB*, R2L_GetColor, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(Gdiplus::Pen*, R2L_GetPen, (CallId id, float scale, int16_t output), (id, scale))
CORVANE_ROUTED_PULL(Gdiplus::Font*, R2L_GetFont, (CallId id, float scale, int16_t output), (id, scale))
CORVANE_ROUTED_PULL(Gdiplus::Bitmap*, R2L_GetBitmap, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(Gdiplus::StringFormat*, R2L_GetStringFormat, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(PointArrayRef*, R2L_GetPointArray, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(Gdiplus::ColorMatrix*, R2L_GetColorMatrix, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(CMemBlock*, R2L_GetMem, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(MemArray*, R2L_GetMemArray, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(BitmapArray*, R2L_GetBitmapArray, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(Gdiplus::RectF*, R2L_GetViewArea, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(CInstModuleGui*, R2L_GetModuleGui, (CallId id, int16_t output), (id))
CORVANE_ROUTED_PULL(CSchematicControlArea*, R2L_GetWndArea,
                    (CallId id, Gdiplus::RectF* area, float zoom, int16_t output), (id, area, zoom))
CORVANE_ROUTED_PULL(float, R2L_BusGetFloat, (CString bus, CallId id, int16_t output), (bus, id))
CORVANE_ROUTED_PULL(int, R2L_BusGetInt, (CString bus, CallId id, int16_t output), (bus, id))
CORVANE_ROUTED_PULL(bool, R2L_BusGetBoolean, (CString bus, CallId id, int16_t output), (bus, id))
CORVANE_ROUTED_PULL(CString, R2L_BusGetString, (CString bus, CallId id, int16_t output), (bus, id))
CORVANE_ROUTED_PULL(Gdiplus::RectF*, R2L_BusGetArea, (CString bus, CallId id, int16_t output), (bus, id))
CORVANE_ROUTED_PULL(Gdiplus::ARGB*, R2L_BusGetColor, (CString bus, CallId id, int16_t output), (bus, id))
CORVANE_ROUTED_PULL(Gdiplus::Pen*, R2L_BusGetPen, (CString bus, CallId id, float scale, int16_t output),
                    (bus, id, scale))
CORVANE_ROUTED_PULL(std::vector<int>*, R2L_BusGetIntArray, (CString bus, CallId id, int16_t output), (bus, id))
CORVANE_ROUTED_PULL(std::vector<float>*, R2L_BusGetFloatArray, (CString bus, CallId id, int16_t output),
                    (bus, id))
CORVANE_ROUTED_PULL(std::vector<CString>*, R2L_BusGetStringArray, (CString bus, CallId id, int16_t output),
                    (bus, id))
CORVANE_ROUTED_PULL(Gdiplus::ColorMatrix*, R2L_BusGetColorMatrix, (CString bus, CallId id, int16_t output),
                    (bus, id))

#undef CORVANE_ROUTED_PULL

// ---- Requests passed up the chosen path ------------------------------------------------------

void CInstRouterBase::R2L_Redraw(CallId id, int16_t output)
{
    // A redraw request from an output that is not chosen ends here, so parts that are switched off
    // do not cause painting upstream.
    FromSource(output, id, [&](CConnectorIn* in) { in->R2L_Redraw(id); });
}

void CInstRouterBase::R2L_RedrawArea(CallId id, Gdiplus::RectF* area, int16_t output)
{
    FromSource(output, id, [&](CConnectorIn* in) { in->R2L_RedrawArea(id, area); });
}

void CInstRouterBase::R2L_SetMouseCapture(CallId id, CLink*, int16_t output)
{
    // The link argument is not passed on; the input connector is given the id alone.
    FromSource(output, id, [&](CConnectorIn* in) { in->R2L_SetMouseCapture(id); });
}

void CInstRouterBase::R2L_BusSetInOutType(CString bus, CallId id, int type, int16_t output)
{
    FromSource(output, id, [&](CConnectorIn* in) { in->R2L_BusSetInOutType(bus, id, type); });
}

void CInstRouterBase::R2L_PresetFloatAutomation(CallId id, float value, int16_t output)
{
    // A new id reads the index, while the value travels on under the id it came with. The
    // recording call below does the same.
    FromSource(output, NextTriggerId(),
               [&](CConnectorIn* in) { in->R2L_PresetFloatAutomation(id, value); });
}

void CInstRouterBase::R2L_PresetFloatAutomationRecording(CallId id, int begin, int16_t output)
{
    FromSource(output, NextTriggerId(),
               [&](CConnectorIn* in) { in->R2L_PresetFloatAutomationRecording(id, begin); });
}

// ---- Calls passed down the chosen path -------------------------------------------------------

void CInstRouterBase::L2R_Midi(CallId id, CMidiMessage* message, int16_t input)
{
    // The index is read again for each message, so two messages in a row can leave through
    // different outputs.
    ToTarget(input, id, [&](CConnectorOut* out) { out->L2R_Midi(id, message); });
}

void CInstRouterBase::L2R_Mouse(CallId id, CMouseEvent* event, int16_t input)
{
    ToTarget(input, id, [&](CConnectorOut* out) { out->L2R_Mouse(id, event); });
}

void CInstRouterBase::L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX,
                               int offsetY, int16_t input, void* extra)
{
    // The input number sits before extra in this signature and is dropped from the onward call.
    ToTarget(input, id,
             [&](CConnectorOut* out) { out->L2R_Draw(id, graphics, zoom, offsetX, offsetY, extra); });
}

void CInstRouterBase::L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t input)
{
    ToTarget(input, id, [&](CConnectorOut* out) { out->L2R_GetGuiItems(id, items); });
}

PanelHitInfo* CInstRouterBase::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input)
{
    // TargetFor is called directly because ToTarget returns nothing and this call needs an answer.
    // Null is returned when there is no target.
    CConnectorOut* target = TargetFor(input, id);
    return target ? target->L2R_GetMousePositionInfo(id, point) : nullptr;
}

void CInstRouterBase::L2R_VoiceNew(CallId id, int voiceId, int note, int velocity, int layer,
                                   VoiceManager* manager, int16_t input)
{
    // Nothing records which output a voice began on: this and the three voice calls below each go
    // to the output chosen when they arrive.
    ToTarget(input, id,
             [&](CConnectorOut* out) { out->L2R_VoiceNew(id, voiceId, note, velocity, layer, manager); });
}

void CInstRouterBase::L2R_VoiceAttack(CallId id, int voiceId, int note, int velocity, int layer,
                                      int16_t input)
{
    ToTarget(input, id, [&](CConnectorOut* out) { out->L2R_VoiceAttack(id, voiceId, note, velocity, layer); });
}

void CInstRouterBase::L2R_VoiceUpdate(CallId id, int voiceId, int note, int velocity, int layer,
                                      int16_t input)
{
    ToTarget(input, id, [&](CConnectorOut* out) { out->L2R_VoiceUpdate(id, voiceId, note, velocity, layer); });
}

void CInstRouterBase::L2R_VoiceRelease(CallId id, int voiceId, int note, int velocity, int layer,
                                       int16_t input)
{
    ToTarget(input, id, [&](CConnectorOut* out) { out->L2R_VoiceRelease(id, voiceId, note, velocity, layer); });
}

void CInstRouterBase::L2R_BusTriggerId(CString bus, CallId id, int16_t input)
{
    // Bus triggers are handled alike for every input at this level. The plain trigger is left to
    // the subclass, because one on the index input can mean a new choice.
    ToTarget(input, id, [&](CConnectorOut* out) { out->L2R_BusTriggerId(bus, id); });
}
