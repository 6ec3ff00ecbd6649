/*
 * Builds a live engine for tests and drives its components through their connectors. Trigger sends
 * through an output and the Pull functions ask through an input, each with a new call id from the
 * component itself. The archive helpers run a caller's function over an in-memory file, and
 * SaveToBytes and LoadFromBytes are thin uses of them. The two scoped classes change process-wide
 * state, so their destructors matter as much as their constructors.
 */
#include "tests/support/EngineBench.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/services/HostTransport.h"
#include "engine/protocol/TriggerLimit.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/MessageBox.h"

// The engine's timer path runs only where a test asks for it: its multimedia timer thread
// reads the process clock, which tests may replace with a clock of their own, and would
// move that clock while it sleeps.
EngineBench::EngineBench() : m_synth(std::make_unique<CSynth>())
{
    m_synth->GetScheduler()->StopTimer();
}

EngineBench::~EngineBench() = default;

CInstCustom* EngineBench::MakeModule(CInstCustom* parent)
{
    return Make<CInstCustom>(1, parent);
}

// The link is added to the parent of the source component; the result is null when that component
// has no parent.
CLink* Link(CInst* from, int output, CInst* to, int input)
{
    CInstCustom* module = from->GetParent();
    return module ? module->AddLink(from, output, to, input) : nullptr;
}

// Returns the id it sent, so a test can compare it with what receivers saw.
CallId Trigger(CInst* component, int output)
{
    CallId id = component->NextTriggerId();
    component->GetOutputConnector(int16_t(output))->L2R_TriggerId(id);
    return id;
}

namespace {

// The component must have an input at this index, because the connector pointer is dereferenced
// here.
CConnectorIn& Input(CInst* component, int input)
{
    return *component->GetInputConnector(int16_t(input));
}

} // namespace

int PullInt(CInst* c, int input) { return Input(c, input).R2L_GetInt(c->NextTriggerId()); }
float PullFloat(CInst* c, int input) { return Input(c, input).R2L_GetFloat(c->NextTriggerId()); }
bool PullBoolean(CInst* c, int input) { return Input(c, input).R2L_GetBoolean(c->NextTriggerId()); }
CString PullString(CInst* c, int input) { return Input(c, input).R2L_GetString(c->NextTriggerId()); }
std::vector<int>* PullIntArray(CInst* c, int input)
{
    return Input(c, input).R2L_GetIntArray(c->NextTriggerId());
}
std::vector<float>* PullFloatArray(CInst* c, int input)
{
    return Input(c, input).R2L_GetFloatArray(c->NextTriggerId());
}
std::vector<CString>* PullStringArray(CInst* c, int input)
{
    return Input(c, input).R2L_GetStringArray(c->NextTriggerId());
}

// The inner scope ends the archive before the file is measured: a storing archive buffers its
// output, so the length is complete only after Close.
std::vector<BYTE> ArchiveBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    // An empty vector may have a null data pointer, so nothing is read when write stored nothing.
    if (!bytes.empty())
        file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

void ReadArchive(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read)
{
    // The memory file takes a writable buffer, so it gets a copy. The copy is declared first and
    // therefore outlives the file and the archive that use it.
    std::vector<BYTE> copy = bytes;
    CMemFile file(copy.data(), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

std::vector<BYTE> SaveToBytes(CInst& component)
{
    return ArchiveBytes([&](CArchive& ar) { component.Save(ar); });
}

void LoadFromBytes(CInst& component, const std::vector<BYTE>& bytes, int16_t fileVersion)
{
    ReadArchive(bytes, [&](CArchive& ar) { component.Load(ar, fileVersion); });
}

void ResetTriggerLimitsForTest()
{
    SetTriggerLimits(2, 1);
}

// Takes a full copy of the options, which the destructor assigns back through the reference
// GetOptions returns.
ScopedEngineSettings::ScopedEngineSettings() : m_options(GetOptions()) {}

ScopedEngineSettings::~ScopedEngineSettings()
{
    GetOptions() = m_options;
    ResetTriggerLimitsForTest();
    SetMaxCodeSize(-1); // read from the settings again, as in a fresh process
}

// The handler captures its own shared pointer to the list, so the list stays valid for as long as
// the handler exists.
MessageBoxCapture::MessageBoxCapture() : m_texts(std::make_shared<std::vector<std::string>>())
{
    auto texts = m_texts;
    SetMessageBoxHandler([texts](const MessageBoxRequest& request) {
        texts->push_back(request.text);
        // Answers with the default for the box type, so the code that asked carries on without a
        // user.
        return DefaultMessageBoxAnswer(request.type);
    });
}

MessageBoxCapture::~MessageBoxCapture()
{
    // Sets null, not a handler kept from before, so use one capture at a time.
    SetMessageBoxHandler(nullptr);
}
