/*
 * Keeps a named value in step with the host: reading the inputs ends in Report, which sends the
 * names, value and index to the host callback and takes the index back from the same struct.
 * m_index and m_name can therefore change as a result of reporting, and the old name must be saved
 * before the name input is read.
 */
#include "stream/io/CInstFPController.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineServices.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int16_t kNameInput = 0;
constexpr int16_t kValueInput = 1;

// The index the host answered; -1 for a text that is no whole int32.
int ReadIndex(const char* text)
{
    // strtol sets errno only on failure, so it is cleared first. The whole text must be one
    // number: "12" gives 12, while "", "12a" and "3000000000" give -1.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return -1;
    return int(value);
}

} // namespace

CInstFPController::CInstFPController(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                     int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    RegisterForActivation();
}

void CInstFPController::LoadBin(CArchive& ar, int16_t)
{
    INT index = -1;
    ar >> index;
    m_index = index;
}

void CInstFPController::SaveBin(CArchive& ar)
{
    ar << INT(m_index);
}

void CInstFPController::OnRemove()
{
    CInst::OnRemove();
    Unregister();
    UnregisterForActivation();
}

void CInstFPController::OnReinsert()
{
    CInst::OnReinsert();
    RegisterForActivation();
    ReadInputsAndReport();
}

void CInstFPController::Unregister()
{
    Report(m_name, CString());
}

void CInstFPController::OnAttach()
{
    CInst::OnAttach();
    ReadInputsAndReport();
}

void CInstFPController::ReadInputsAndReport()
{
    const CallId id = NextTriggerId();
    const CString old = m_name;
    CConnectorIn* name = GetInputConnector(kNameInput);
    CConnectorIn* value = GetInputConnector(kValueInput);
    m_name = name ? name->R2L_GetString(id) : CString();
    m_value = value ? value->R2L_GetFloat(id) : 0.0f;
    Report(old, m_name);
}

void CInstFPController::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == kNameInput) {
        const CString old = m_name;
        CConnectorIn* name = GetInputConnector(kNameInput);
        m_name = name ? name->R2L_GetString(id) : CString();
        Report(old, m_name);
    } else if (input == kValueInput) {
        CConnectorIn* value = GetInputConnector(kValueInput);
        m_value = value ? value->R2L_GetFloat(id) : 0.0f;
        // The name stays, so it goes out as both the old and the new one.
        Report(m_name, m_name);
    }
}

void CInstFPController::Report(const CString& first, const CString& second)
{
    IEngineServices* engine = Engine();
    const HostCallback callback = engine ? engine->GetHostCallback() : nullptr;
    if (!callback)
        return;
    CString value;
    value.Format("%f", double(m_value));
    ControllerReport report{first.GetString(), second.GetString(), value.GetString(), {}};
    // The buffer starts with the current index, so a host that writes nothing leaves m_index as it
    // was. An int takes at most 11 characters and the NUL, which fits.
    std::snprintf(report.index, sizeof report.index, "%d", m_index);
    callback(engine->GetHostCallbackData(), ControllerReport::kCode, &report);
    // Whatever the host wrote, the text ends inside its buffer.
    report.index[sizeof report.index - 1] = '\0';
    m_index = ReadIndex(report.index);
    // The names passed in may refer to m_name itself, so it is emptied only after the callback has
    // returned.
    if (m_index == -1)
        m_name.Empty();
}
