#include "components/logic/CInstTriggerUtilities.h"

#include "catalogue/StringResources.h"
#include "catalogue/types/ConnectorType.h"
#include "components/gui/draw/CGOShapes.h"
#include "components/gui/draw/CGOStdPrimitive.h"
#include "components/gui/draw/ComponentLabel.h"
#include "components/gui/draw/DrawText.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/gdiplus/Brush.h"
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <cmath>

namespace {

void FireAt(CInst& component, int output, CallId id)
{
    if (CConnectorOut* out = component.GetOutputConnector(int16_t(output)))
        out->L2R_TriggerId(id);
}

// The stored forms of the number of further inputs.
constexpr int16_t kPlainCountVersion = 148;
constexpr int16_t kFramedCountVersion = 128;

constexpr unsigned kIndexLabelId = 22553;
constexpr float kBodyWidth = 6.0f;
constexpr Gdiplus::ARGB kTabColour = 0xFF808080;
constexpr Gdiplus::ARGB kTabTextColour = 0xFFFFFFFF;

float IndexBodyHeight(const CInst& component)
{
    return float(2 * std::max(component.GetInputCount(), component.GetOutputCount()) + 3);
}

// The grey tab of input k with its number, the right end a half circle.
void DrawInputTab(Gdiplus::Graphics* graphics, float x, float y, float zoom, int k)
{
    const float width = k == 0 ? 3.0f : 3.0f + 0.4f * std::floor(std::log10(float(k)));
    const float top = y + 2.2f + 2.0f * float(k);
    const float height = 1.6f;
    Gdiplus::SolidBrush brush{Gdiplus::Color(kTabColour)};
    graphics->FillRectangle(&brush, x * zoom, top * zoom, (width - height / 2) * zoom, height * zoom);
    graphics->FillEllipse(&brush, (x + width - height) * zoom, top * zoom, height * zoom, height * zoom);
    CString number;
    number.Format("%d", k);
    const Gdiplus::RectF textRect(x * zoom + 1.3f * zoom, top * zoom + 0.1f * zoom,
                                  width * zoom - 1.5f * zoom, height * zoom);
    DrawTextInRectWithFamily(graphics, textRect, number, u"Arial", 1.1f * zoom, 0, kTabTextColour, 1, 1,
                             false);
}

} // namespace

// ---- Divider ---------------------------------------------------------------------------

CInstTriggerDiv::CInstTriggerDiv(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

void CInstTriggerDiv::ReadDivisor()
{
    CConnectorIn* in = m_inputs.size() > 1 ? m_inputs[1] : nullptr;
    m_divisor = in ? in->R2L_GetInt(NextTriggerId()) : 0;
    m_count = 0;
}

void CInstTriggerDiv::OnAttach()
{
    CInst::OnAttach();
    ReadDivisor();
}

void CInstTriggerDiv::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 1) {
        ReadDivisor();
        return;
    }
    if (input != 0)
        return;
    ++m_count;
    if (m_count >= m_divisor) {
        m_count = 0;
        FireAt(*this, 0, id);
    }
}

void CInstTriggerDiv::UpdateInputProperties(int16_t input)
{
    if (input == 1)
        L2R_TriggerId(NextTriggerId(), 1);
}

// ---- Thread trigger ---------------------------------------------------------------------

CInstTriggerThread::CInstTriggerThread(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                       int16_t y)
    : CInst(typeId, synth, parent, x, y), IWorkerThreadOwner(synth), m_worker([this] { FireFromWorker(); })
{
    IWorkerThreadOwner::Register();
}

CInstTriggerThread::~CInstTriggerThread()
{
    m_worker.Stop();
    IWorkerThreadOwner::Unregister();
}

void CInstTriggerThread::L2R_TriggerId(CallId, int16_t) { m_worker.Post(); }

void CInstTriggerThread::FireFromWorker() { FireAt(*this, 0, NextTriggerId()); }

void CInstTriggerThread::OnRemove()
{
    m_worker.Stop();
    IWorkerThreadOwner::Unregister();
    CInst::OnRemove();
}

void CInstTriggerThread::OnReinsert()
{
    CInst::OnReinsert();
    IWorkerThreadOwner::Register();
    m_worker.Restart();
}

void CInstTriggerThread::StopWorkerThread() { m_worker.Stop(); }

// ---- Trigger to index ------------------------------------------------------------------

CInstTriggerToIndex::CInstTriggerToIndex(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                         int16_t y)
    : CInst(typeId, synth, parent, x, y), m_spares(this, m_inputs, 0, 2, SpareOrder::FromEnd)
{
    AllTriggers();
}

void CInstTriggerToIndex::AllTriggers()
{
    for (CConnectorIn* in : m_inputs)
        in->SetType(ctTrigger);
}

void CInstTriggerToIndex::L2R_TriggerId(CallId id, int16_t input)
{
    m_index = int16_t(input);
    FireAt(*this, 0, id);
}

int CInstTriggerToIndex::R2L_GetInt(CallId, int16_t) { return m_index; }

void CInstTriggerToIndex::UpdateInputProperties(int16_t)
{
    m_spares.Ensure(ctTrigger, false);
    m_spares.Trim();
    AllTriggers();
    FireAt(*this, 0, NextTriggerId());
}

CConnectorIn* CInstTriggerToIndex::GetInputConnector(int16_t index)
{
    CConnectorIn* in = m_spares.ForLink(index, ctTrigger);
    AllTriggers();
    return in;
}

void CInstTriggerToIndex::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    if (!graphics || zoom == 0)
        return;
    const Gdiplus::PointF at(x, y);
    CGOStdPrimitiveBackground body(Gdiplus::RectF(0, 0, kBodyWidth, IndexBodyHeight(*this)));
    body.Draw(graphics, zoom, at);
    CGOStdPrimitiveTitle title(Gdiplus::RectF(0, 0, kBodyWidth, CGOStdPrimitiveTitle::kHeight),
                               LoadStringResource(kIndexLabelId), true);
    title.Draw(graphics, zoom, at);
    for (int k = 0; k + 1 < GetInputCount(); ++k)
        DrawInputTab(graphics, x, y, zoom, k);
    DrawConnectors(graphics, x, y, zoom, 1);
    DrawConnectors(graphics, x, y, zoom, 0);
    if (!GetName().IsEmpty())
        DrawComponentLabel(graphics, GetName(), Gdiplus::PointF(x, y - 1.5f), 8.0f, zoom);
}

Gdiplus::RectF* CInstTriggerToIndex::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    *out = Gdiplus::RectF((float(GetX()) - 1.0f) * zoom, float(GetY()) * zoom, 8.0f * zoom,
                          IndexBodyHeight(*this) * zoom);
    return out;
}

void CInstTriggerToIndex::LoadBin(CArchive& ar, int16_t fileVersion)
{
    INT count = 0;
    if (fileVersion >= kPlainCountVersion) {
        ar >> count;
    } else if (fileVersion >= kFramedCountVersion) {
        BYTE ignoredByte = 0;
        INT ignored = 0;
        ar >> ignoredByte >> ignored >> count >> ignored;
    } else {
        INT ignored = 0;
        ar >> count >> ignored >> ignored;
        count = count < 0 || count >= kMaxStoredInputs ? -1 : count + 1;
    }
    // Links name their input in one byte: more inputs could never be linked.
    if (count < 0 || count > kMaxStoredInputs)
        throw CArchiveException(CArchiveException::badIndex);
    m_spares.Append(count);
    AllTriggers();
}

void CInstTriggerToIndex::SaveBin(CArchive& ar) { ar << INT(GetInputCount() - 1); }
