#include "components/hardware/phidgets/CInstPhidgetsIR.h"

#include "catalogue/StringResources.h"
#include "components/hardware/DriverProbes.h"
#include "components/hardware/InputValues.h"
#include "components/hardware/phidgets/IrCodeText.h"
#include "engine/events/SyncEvent.h"

namespace {

enum Input { inCode = 2, inSend = 3 };
enum Tag { tagCode = 1, tagLearned = 2, tagRepeat = 3 };
constexpr int kNameId = 24143;

} // namespace

CInstPhidgetsIR::CInstPhidgetsIR(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsIR::GetTypeName() { return LoadStringResource(kNameId); }
CString CInstPhidgetsIR::GetTypeDescription() { return LoadStringResource(kNameId - 1); }

void CInstPhidgetsIR::CreateHandle()
{
    Api().CPhidgetIR_create(HandleCell());
}

void CInstPhidgetsIR::SetHandlers()
{
    Api().CPhidgetIR_set_OnCode_Handler(Handle(), &CodeCallback, Context());
    Api().CPhidgetIR_set_OnLearn_Handler(Handle(), &LearnCallback, Context());
    CInstPhidgets::SetHandlers();
}

int CInstPhidgetsIR::CodeCallback(PhidgetHandle, void* context, unsigned char* data, int length, int, int repeat)
{
    return WithOwner<CInstPhidgetsIR>(context, [&](CInstPhidgetsIR& ir) { ir.OnCode(data, length, repeat, nullptr); });
}

int CInstPhidgetsIR::LearnCallback(PhidgetHandle, void* context, unsigned char* data, int length,
                                   PhidgetIRCodeInfo* info)
{
    return WithOwner<CInstPhidgetsIR>(context, [&](CInstPhidgetsIR& ir) { ir.OnCode(data, length, 0, info); });
}

void CInstPhidgetsIR::OnCode(const unsigned char* data, int length, int repeat, const PhidgetIRCodeInfo* info)
{
    PostSyncEvent(new SyncEventString(ir_code::HexText(data, length), tagCode));
    if (info)
        PostSyncEvent(new SyncEventString(ir_code::LearnedText(data, length, *info), tagLearned));
    else
        PostSyncEvent(new SyncEventInt(repeat, tagRepeat));
}

void CInstPhidgetsIR::OnSyncEvent(SyncEvent* event)
{
    const int tag = event ? event->GetCode() : 0;
    if (tag == tagCode && event->GetString()) {
        m_code = *event->GetString();
    } else if (tag == tagLearned && event->GetString()) {
        m_learned = *event->GetString();
    } else if (tag == tagRepeat && event->GetInt()) {
        const int r = *event->GetInt();
        m_repeats = r <= 0 ? 0 : m_repeats + r; // a new press starts again
    } else {
        CInstPhidgets::OnSyncEvent(event);
        return;
    }
    Fire(tag);
}

int CInstPhidgetsIR::R2L_GetInt(CallId, int16_t output)
{
    return output == tagRepeat ? m_repeats : 0;
}

CString CInstPhidgetsIR::R2L_GetString(CallId, int16_t output)
{
    if (output == tagCode)
        return m_code;
    return output == tagLearned ? m_learned : CString();
}

void CInstPhidgetsIR::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == inSend) {
        if (GetSynth())
            Transmit();
    } else if (input != inCode) {
        CInstPhidgets::L2R_TriggerId(id, input);
    }
}

void CInstPhidgetsIR::Transmit()
{
    if (!IsAttached() || !Handle() || !CheckPhidgetsDll(true, true))
        return;
    std::optional<ir_code::Transmission> sent = ir_code::ParseLearnedText(InputString(*this, inCode));
    if (sent)
        Api().CPhidgetIR_Transmit(Handle(), sent->data.data(), &sent->info);
}
