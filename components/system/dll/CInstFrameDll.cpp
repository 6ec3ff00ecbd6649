#include "components/system/dll/CInstFrameDll.h"

#include "engine/events/CTimedEventRubyValue.h"
#include "engine/events/ThreadActivity.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/ProcessState.h"
#include "platform/mfc/CArchive.h"

#include <bit>
#include <cstring>
#include <utility>

CInstFrameDll::CInstFrameDll(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), m_held(HeldFrame::Make(this, synth))
{
    if (IEngineServices* engine = EngineServicesOf(synth))
        m_registry = engine->GetLibraryRegistry();
    if (m_registry)
        m_registry->AddLibraryClient(this);
    // A loaded schematic attaches it, which loads its stored library.
    TrackNewInstance();
}

CInstFrameDll::~CInstFrameDll()
{
    if (m_registry)
        m_registry->RemoveLibraryClient(this);
}

void CInstFrameDll::LoadBin(CArchive& ar, int16_t)
{
    CString path, name;
    ar >> path >> name;
    INT count = 0;
    ar >> count;
    ar.CheckCountFits(count < 0 ? ~ULONGLONG(0) : ULONGLONG(count), sizeof(UINT));
    std::vector<float> parameters(static_cast<size_t>(count));
    for (float& parameter : parameters) {
        UINT bits = 0;
        ar >> bits;
        // Copied, not converted: every stored bit comes back, signalling NaNs too.
        std::memcpy(&parameter, &bits, sizeof parameter);
    }
    if (m_registry)
        m_registry->AddStoredDllPath(path);
    CSingleLock lock(&m_lock, TRUE);
    m_path = path;
    m_name = name;
    m_parameters = std::move(parameters);
}

void CInstFrameDll::SaveBin(CArchive& ar)
{
    CSingleLock lock(&m_lock, TRUE);
    ar << m_path << m_name << INT(m_parameters.size());
    for (float parameter : m_parameters)
        ar << std::bit_cast<UINT>(parameter);
}

void CInstFrameDll::OnAttach()
{
    CInst::OnAttach();
    ResolveFunction();
}

void CInstFrameDll::L2R_TriggerId(CallId id, int16_t input)
{
    CConnectorIn* connector = GetInputConnector(input);
    if (!connector)
        return;
    if (input == 3) {
        ReadParameters(id);
        return;
    }
    if (input != 1 && input != 2)
        return;
    if (CurrentThreadActivity() != ThreadActivity::other) {
        // Neither the text nor the library is for this thread: the frames of the blocks
        // until the UI thread has both pass unchanged.
        m_changedInputs.fetch_or(1u << input, std::memory_order_acq_rel);
        {
            CSingleLock lock(&m_lock, TRUE);
            m_function = nullptr;
        }
        m_request.Ask();
        return;
    }
    if (ReadText(id, input))
        ResolveFunction();
}

bool CInstFrameDll::ReadText(CallId id, int16_t input)
{
    CConnectorIn* connector = GetInputConnector(input);
    if (!connector)
        return false;
    const CString text = connector->R2L_GetString(id);
    CSingleLock lock(&m_lock, TRUE);
    CString& field = input == 1 ? m_path : m_name;
    if (text == field)
        return false;
    field = text;
    return true;
}

void CInstFrameDll::RunUiRequest()
{
    const unsigned changed = m_changedInputs.exchange(0, std::memory_order_acq_rel);
    if (!changed)
        return;
    {
        // The pull runs the upstream components, which the audio thread runs too.
        EngineLockScope lock;
        const CallId id = NextTriggerId();
        for (int16_t input : {int16_t(1), int16_t(2)})
            if (changed & (1u << input))
                ReadText(id, input);
    }
    // The function went when the change arrived, so it is looked up again even for a
    // text that came back to what it was.
    ResolveFunction();
}

void CInstFrameDll::OnRemove()
{
    m_request.SetActive(false);
    CInst::OnRemove();
}

void CInstFrameDll::OnReinsert()
{
    CInst::OnReinsert();
    m_request.SetActive(true);
    // A change whose request was dropped with the removal is asked for again.
    if (m_changedInputs.load(std::memory_order_acquire) != 0)
        m_request.Ask();
}

void CInstFrameDll::ReadParameters(CallId id)
{
    const std::vector<float>* values = GetInputConnector(3)->R2L_GetFloatArray(id);
    CSingleLock lock(&m_lock, TRUE);
    // Refilled in place: only a longer array than any before allocates.
    if (values)
        m_parameters.assign(values->begin(), values->end());
    else
        m_parameters.clear();
}

void CInstFrameDll::ResolveFunction()
{
    CString path, name;
    {
        CSingleLock lock(&m_lock, TRUE);
        path = m_path;
        name = m_name;
    }
    bool found = false;
    FARPROC function = m_registry && !path.IsEmpty() && !name.IsEmpty()
                           ? m_registry->GetDllFunction(path, name, &found)
                           : nullptr;
    CSingleLock lock(&m_lock, TRUE);
    // A frame meanwhile still called the function it had; the registry keeps a library
    // loaded until a release, which drops the function first.
    m_function = reinterpret_cast<FrameFunction>(function);
}

CString CInstFrameDll::GetLibraryPath() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_path;
}

void CInstFrameDll::ResetOutputs()
{
    CSingleLock lock(&m_lock, TRUE);
    m_function = nullptr;
}

bool CInstFrameDll::HasFunction()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_function != nullptr;
}

void CInstFrameDll::T_Event(CTimedEventBase* event, int16_t input)
{
    if (input != 0 || !event || event->GetKind() != CTimedEventBase::kindRubyValue)
        return;
    auto* valued = dynamic_cast<CTimedEventValue*>(event);
    if (!valued || valued->m_value == RubyNilValue() || !m_held)
        return;
    HeldFrame::Copy copy = m_held->Take();
    if (!copy || copy.Receive(valued->m_value) != HeldFrame::Read::frame)
        return;
    CallFunction(copy);
    copy.SendOn(Engine(), GetOutputCount() > 0 ? GetOutputConnector(0) : nullptr);
}

void CInstFrameDll::CallFunction(HeldFrame::Copy& copy)
{
    CSingleLock lock(&m_lock, TRUE);
    if (m_function)
        m_function(copy.Count(), copy.Samples(), int32_t(m_parameters.size()), m_parameters.data());
}

int64_t CInstFrameDll::CountMissedFrames() const
{
    return m_held ? m_held->CountMissed() : 0;
}
