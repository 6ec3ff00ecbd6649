#include "components/logic/CInstTextFiles.h"

#include "base/CParsePath.h"
#include "base/CReplacingFile.h"
#include "base/Files.h"
#include "components/logic/InputPulls.h"
#include "engine/protocol/services/EngineServices.h"

namespace {

// The file the path text names: with an engine, a relative path is made absolute against
// its base folder and a bare file name is put into that folder.
CString ResolvePath(CInst& component, const CString& text)
{
    const IEngineServices* engine = component.Engine();
    if (text.IsEmpty() || !engine)
        return text;
    const CString base = engine->GetBaseFolder();
    const CParsePath path(text);
    if (path.IsRelative())
        return NativePath(path.GetAbsolutePath(base)).c_str();
    if (path.GetFolder().IsEmpty())
        return base.IsEmpty() ? CString() : base + "/" + path.GetFileName();
    return text;
}

bool QueryFreeDiskSpace(const CString& folder, int32_t& kilobytes)
{
    int32_t megabytes = 0;
    float gigabytes = 0;
    return GetFreeDiskSpace(folder, kilobytes, megabytes, gigabytes);
}

} // namespace

// ---- Text load ---------------------------------------------------------------------------

void CInstTextLoad::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 1)
        return;
    const CString path = ResolvePath(*this, input_pulls::Text(*this, 0, NextTriggerId()));
    if (path.IsEmpty())
        return;
    m_text.Empty();
    if (!ReadTextFile(path, m_text))
        return;
    input_pulls::Fire(*this, 0, NextTriggerId());
    input_pulls::Fire(*this, 1, NextTriggerId());
}

CString CInstTextLoad::R2L_GetString(CallId, int16_t)
{
    return m_text;
}

// ---- Text save ---------------------------------------------------------------------------

CInstTextSave::CInstTextSave(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), m_freeSpace(&QueryFreeDiskSpace)
{
}

bool CInstTextSave::HasRoomFor(const CString& path, int bytes) const
{
    int32_t kilobytes = 0;
    if (!m_freeSpace || !m_freeSpace(GetPathFolder(path), kilobytes))
        return true; // unknown: the write itself tells
    return kilobytes > bytes / 1000 + 1;
}

void CInstTextSave::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 2)
        return;
    const CString text = input_pulls::Text(*this, 0, NextTriggerId());
    const CString path = ResolvePath(*this, input_pulls::Text(*this, 1, NextTriggerId()));
    if (path.IsEmpty() || !HasRoomFor(path, text.GetLength()))
        return;
    CreateFolderTree(GetPathFolder(path));
    CReplacingFile file;
    // Anything short of the commit discards the temporary file.
    if (!file.Open(path) || !file.Write(text.GetString(), size_t(text.GetLength())) ||
        !file.Commit())
        return;
    input_pulls::Fire(*this, 0, NextTriggerId());
}
