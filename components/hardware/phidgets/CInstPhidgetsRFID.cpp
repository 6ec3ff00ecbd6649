#include "components/hardware/phidgets/CInstPhidgetsRFID.h"

#include "catalogue/StringResources.h"
#include "components/hardware/InputValues.h"
#include "engine/events/SyncEvent.h"

#include <cstring>

namespace {

enum Input { inAntenna = 2, inLed = 3, inFirstOutput = 4, inLastOutput = 5 };
enum Output { outAntenna = 1, outPresent = 2, outTag = 3 };
constexpr int kNameId = 24149;
constexpr size_t kTagBytes = 5;

} // namespace

CInstPhidgetsRFID::CInstPhidgetsRFID(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsRFID::GetTypeName() { return LoadStringResource(kNameId); }
CString CInstPhidgetsRFID::GetTypeDescription() { return LoadStringResource(kNameId - 1); }

void CInstPhidgetsRFID::CreateHandle()
{
    Api().CPhidgetRFID_create(HandleCell());
}

void CInstPhidgetsRFID::SetHandlers()
{
    Api().CPhidgetRFID_set_OnTag2_Handler(Handle(), &TagCallback, Context());
    Api().CPhidgetRFID_set_OnTagLost2_Handler(Handle(), &TagLostCallback, Context());
    CInstPhidgets::SetHandlers();
}

CString CInstPhidgetsRFID::TagText(const char* tag)
{
    unsigned char bytes[kTagBytes] = {};
    if (tag)
        std::memcpy(bytes, tag, std::min(std::strlen(tag), kTagBytes));
    CString text;
    text.Format("%02x%02x%02x%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]);
    return text;
}

int CInstPhidgetsRFID::TagCallback(PhidgetHandle, void* context, char* tag, int)
{
    const CString text = TagText(tag);
    return WithOwner<CInstPhidgetsRFID>(context, [&](CInstPhidgetsRFID& rfid) { rfid.OnTag(text); });
}

int CInstPhidgetsRFID::TagLostCallback(PhidgetHandle, void* context, char*, int)
{
    return WithOwner<CInstPhidgetsRFID>(context, [](CInstPhidgetsRFID& rfid) { rfid.OnTagLost(); });
}

void CInstPhidgetsRFID::OnTag(const CString& text)
{
    PostSyncEvent(new SyncEventBool(true, outPresent));
    PostSyncEvent(new SyncEventString(text, outTag));
}

void CInstPhidgetsRFID::OnTagLost()
{
    PostSyncEvent(new SyncEventBool(false, outPresent));
    PostSyncEvent(new SyncEventString(CString(), outTag));
}

void CInstPhidgetsRFID::OnSyncEvent(SyncEvent* event)
{
    const int tag = event ? event->GetCode() : 0;
    if (tag == outPresent && event->GetBool()) {
        m_tagPresent = *event->GetBool();
        Fire(outPresent);
    } else if (tag == outTag && event->GetString()) {
        m_tag = *event->GetString();
        Fire(outTag);
    } else {
        CInstPhidgets::OnSyncEvent(event);
        if (tag == kAttachTag || tag == kDetachTag)
            ReadAntenna();
    }
}

void CInstPhidgetsRFID::ReadAntenna()
{
    int on = 0;
    if (Handle())
        Api().CPhidgetRFID_getAntennaOn(Handle(), &on);
    m_antennaOn = on == 1;
    Fire(outAntenna);
}

bool CInstPhidgetsRFID::R2L_GetBoolean(CallId id, int16_t output)
{
    if (output == outAntenna)
        return m_antennaOn;
    if (output == outPresent)
        return m_tagPresent;
    return CInstPhidgets::R2L_GetBoolean(id, output);
}

CString CInstPhidgetsRFID::R2L_GetString(CallId, int16_t output)
{
    return output == outTag ? m_tag : CString();
}

void CInstPhidgetsRFID::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < inAntenna || input > inLastOutput) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    if (!GetSynth())
        return;
    const bool value = InputBoolean(*this, input);
    PhidgetHandle h = Handle();
    if (input == inAntenna) {
        m_antennaOn = value; // stored and shown even while no device is there
        if (h)
            Api().CPhidgetRFID_setAntennaOn(h, value);
        Fire(outAntenna);
    } else if (h && input == inLed) {
        Api().CPhidgetRFID_setLEDOn(h, value);
    } else if (h) {
        Api().CPhidgetRFID_setOutputState(h, input - inFirstOutput, value);
    }
}
