/*
 * Turns one trigger into a pull of the text, a parse under the engine lock and a run of output
 * triggers fired outside that lock scope. The root rule is held only weakly, so each parse locks
 * it anew. The result is stored before output 1 fires, so whoever pulls it in answer reads the new
 * value.
 */
#include "components/data/strings/CInstCustomParser.h"

#include "components/shared/rules/RuleObject.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineLock.h"

#include <cstring>

CInstCustomParser::CInstCustomParser(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

void CInstCustomParser::OnAttach()
{
    CInst::OnAttach();
    FetchRoot();
}

void CInstCustomParser::Refresh()
{
    FetchRoot();
}

void CInstCustomParser::FetchRoot()
{
    if (!Engine())
        return;
    EngineLockScope lock;
    CConnectorOut* out = GetOutput(0);
    RuleObject* root = out ? out->L2R_GetRule(NextTriggerId()) : nullptr;
    m_root = root ? root->weak_from_this() : std::weak_ptr<RuleObject>();
}

bool CInstCustomParser::R2L_GetBoolean(CallId, int16_t output)
{
    return output == 1 && m_fullMatch.load();
}

void CInstCustomParser::Fire(int output, CallId id)
{
    if (CConnectorOut* out = GetOutput(output))
        out->L2R_TriggerId(id);
}

void CInstCustomParser::L2R_TriggerId(CallId id, int16_t)
{
    CConnectorIn* in = GetInput(0);
    const CString text = in ? in->R2L_GetString(id) : CString();
    bool hasRoot = false;
    {
        EngineLockScope lock;
        hasRoot = !m_root.expired();
    }
    // Without a living root the result is false and only output 1 fires; outputs 2 and 3 stay
    // silent.
    if (!hasRoot) {
        m_fullMatch = false;
        Fire(1, id);
        return;
    }
    Fire(2, id);
    {
        EngineLockScope lock;
        // Output 2 fired with the lock released, so the root may have gone since the check above;
        // a null root counts as no match.
        const std::shared_ptr<RuleObject> root = m_root.lock();
        const char* begin = text.GetString();
        rules::ParseBudget budget;
        m_fullMatch = root && rules::ParseWhole(*root, begin, begin + std::strlen(begin), budget);
    }
    Fire(1, id);
    Fire(3, id);
}
