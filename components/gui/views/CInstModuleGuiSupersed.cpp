/*
 * A module panel that can be placed by triggers and reports its own size. Resizing goes through
 * the base class first and then through SendSize, which fires the two size outputs; whoever is
 * triggered asks the value back through R2L_GetFloat. The type id decides what input 3 means, so
 * the methods that read it check the type first.
 */
#include "components/gui/views/CInstModuleGuiSupersed.h"

#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"

namespace {

constexpr int16_t kXInput = 1, kYInput = 2, kFramelessInput = 3;
constexpr int16_t kWidthOutput = 1, kHeightOutput = 2;

} // namespace

CInstModuleGuiSupersed::CInstModuleGuiSupersed(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstModuleGui(typeId, synth, parent, x, y)
{
    // Sized before it joins the parent's list, so the parent receives it at its starting size.
    if (typeId == kPropertiesPanelTypeId)
        SetFaceSize(20, 8);
    if (parent)
        parent->AddModuleGui(this);
}

float CInstModuleGuiSupersed::R2L_GetFloat(CallId, int16_t output)
{
    return output == kWidthOutput ? GetPlacement().Width : output == kHeightOutput ? GetPlacement().Height : 0.0f;
}

void CInstModuleGuiSupersed::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != kXInput && input != kYInput)
        return;
    CConnectorIn* in = GetInputConnector(input);
    if (!in)
        return;
    // Starts from the current position, so a trigger on one coordinate keeps the other.
    Gdiplus::PointF position = GetViewPosition();
    (input == kXInput ? position.X : position.Y) = in->R2L_GetFloat(id);
    SetViewPosition(position);
}

bool CInstModuleGuiSupersed::AreMouseMovesEnabled()
{
    CConnectorIn* in = GetInputConnector(IsPropertiesGui() ? 3 : 4);
    // An unlinked input means the panel's default applies, not false.
    if (!in || in->GetLinkCount() == 0)
        return GetMouseMovesDefault();
    return in->R2L_GetBoolean(NextTriggerId());
}

bool CInstModuleGuiSupersed::IsPropertiesGui()
{
    return GetTypeId() == kPropertiesPanelTypeId;
}

bool CInstModuleGuiSupersed::HasFrame()
{
    // Must come before the input is read: on a properties panel input 3 carries mouse moves and
    // would be taken for the frameless flag.
    if (IsPropertiesGui())
        return true;
    CConnectorIn* frameless = GetInputConnector(kFramelessInput);
    return !(frameless && frameless->R2L_GetBoolean(NextTriggerId()));
}

void CInstModuleGuiSupersed::SendSize()
{
    IEngineServices* engine = Engine();
    if (!engine || engine->IsLoading())
        return;
    for (int16_t output : {kWidthOutput, kHeightOutput})
        if (CConnectorOut* out = GetOutputConnector(output))
            out->L2R_TriggerId(NextTriggerId());
}

void CInstModuleGuiSupersed::SetPanelRectRounded(const Gdiplus::RectF& rect, bool notify)
{
    // The base call comes first, so that receivers of the size outputs read the placement as it is
    // after the change.
    CInstModuleGui::SetPanelRectRounded(rect, notify);
    if (notify)
        SendSize();
}

void CInstModuleGuiSupersed::AutoSize()
{
    // AutoSize has no notify flag, so the size is sent after each call unless the schematic is
    // loading.
    CInstModuleGui::AutoSize();
    SendSize();
}
