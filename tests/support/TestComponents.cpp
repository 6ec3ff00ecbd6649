/*
 * Implements two test components: one records the triggers, mouse events, captures and relinks
 * that reach it, the other answers value requests from its fields. A test sets the fields, drives
 * the engine and then reads the records. Each request goes through Asked before its answer, which
 * keeps the count complete.
 */
#include "tests/support/TestComponents.h"

#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMouseEvent.h"

void CProbeInst::L2R_TriggerId(CallId id, int16_t input)
{
    triggers.push_back({id, std::this_thread::get_id(), input});
    // Noted before the relay, so in a shared order list this component precedes those it triggers.
    if (order)
        order->push_back(this);
    if (relay) {
        if (CConnectorOut* out = GetOutputConnector(0))
            out->L2R_TriggerId(RenewCallId(&id));
    }
}

void CProbeInst::L2R_Mouse(CallId, CMouseEvent* event, int16_t)
{
    mouseKinds.push_back(event->kind);
    if (order)
        order->push_back(this);
    // Only ever sets the mark; one made earlier by another component stays.
    if (handleMouse)
        event->handled = true;
}

void CProbeInst::R2L_SetMouseCapture(CallId, CLink* via, int16_t)
{
    captureLinks.push_back(via);
}

void CProbeInst::L2R_ReLinkAll(CallId id, int16_t input)
{
    relinks.push_back(id);
    // The base call keeps the normal relinking going after the record is made.
    CInst::L2R_ReLinkAll(id, input);
}

void CValueInst::Asked(CallId id)
{
    ++asked;
    // The count is unconditional, but ids are kept only on request, so the list does not grow in
    // long runs.
    if (recordPullIds)
        pullIds.push_back(id);
}

int CValueInst::R2L_GetInt(CallId id, int16_t)
{
    Asked(id);
    return intValue;
}

float CValueInst::R2L_GetFloat(CallId id, int16_t)
{
    Asked(id);
    return floatValue;
}

bool CValueInst::R2L_GetBoolean(CallId id, int16_t)
{
    Asked(id);
    return boolValue;
}

CString CValueInst::R2L_GetString(CallId id, int16_t)
{
    Asked(id);
    return stringValue;
}

std::vector<int>* CValueInst::R2L_GetIntArray(CallId id, int16_t)
{
    Asked(id);
    // Unset answers null; otherwise the caller gets the stored vector itself, and changes made
    // through it show in later answers.
    return ints ? &*ints : nullptr;
}

std::vector<float>* CValueInst::R2L_GetFloatArray(CallId id, int16_t)
{
    Asked(id);
    return floats ? &*floats : nullptr;
}

std::vector<CString>* CValueInst::R2L_GetStringArray(CallId id, int16_t)
{
    Asked(id);
    return strings ? &*strings : nullptr;
}

Gdiplus::ARGB* CValueInst::R2L_GetColor(CallId id, int16_t)
{
    Asked(id);
    return colour ? &*colour : nullptr;
}

Gdiplus::RectF* CValueInst::R2L_GetArea(CallId id, int16_t)
{
    Asked(id);
    return area ? &*area : nullptr;
}

Gdiplus::Pen* CValueInst::R2L_GetPen(CallId id, float, int16_t)
{
    Asked(id);
    // The float argument is ignored: the same pen comes back whatever its value.
    return pen;
}

Gdiplus::Font* CValueInst::R2L_GetFont(CallId id, float, int16_t)
{
    Asked(id);
    return font;
}

Gdiplus::StringFormat* CValueInst::R2L_GetStringFormat(CallId id, int16_t)
{
    Asked(id);
    return stringFormat;
}

Gdiplus::Bitmap* CValueInst::R2L_GetBitmap(CallId id, int16_t)
{
    Asked(id);
    return bitmap;
}

cv::Mat* CValueInst::R2L_GetMat(CallId id, int16_t)
{
    Asked(id);
    return mat;
}
