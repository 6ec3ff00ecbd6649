/*
 * Reads and writes one toolbox module file and hands out copies of the module in it. Load parses
 * the header into the entry's fields and, when asked, the body into m_module; later methods that
 * need the body go through EnsureLoaded, which reads it from m_path on demand. RefreshInfo then
 * derives connector types, help text, kind and size from the body, and these outlive Unload.
 * Saving runs the other way: WriteFile produces the bytes in memory and Save puts them on disk.
 * ReadHeader and WriteFile must agree field by field, since nothing in the stream names a field.
 */
#include "toolbox/modules/CModule.h"

#include "base/CReplacingFile.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "components/logic/CInstEngineStates.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CSynth.h"
#include "engine/wireless/WirelessSearch.h"
#include "platform/gdiplus/Image.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CMemFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kHostVariantMarkerType = 526;
// A module placed from the toolbox lands on the canvas: grid squares 0 to 1024.
constexpr float kCanvasGridSquares = 1024.0f;
// Files before this version have no header block, so the body is always read.
constexpr int16_t kFirstVersionWithHeaderBlock = 9;

// The same text either separator.
CString WithForwardSlashes(CString text)
{
    text.Replace('\\', '/');
    return text;
}

// Reads in pieces of at most 512 bytes, so the length in the file never sets the size of a buffer:
// 1200 goes as 512, 512 and 176. A negative length or a short read throws, which Load catches.
void SkipBytes(CArchive& ar, int32_t count)
{
    if (count < 0)
        throw CArchiveException(CArchiveException::endOfFile);
    ar.CheckCountFits(ULONGLONG(count), 1);
    BYTE chunk[512];
    while (count > 0) {
        const UINT step = UINT(std::min<int32_t>(count, int32_t(sizeof chunk)));
        if (ar.Read(chunk, step) != step)
            throw CArchiveException(CArchiveException::endOfFile);
        count -= int32_t(step);
    }
}

// A count followed by that many entries of at least bytesEach bytes.
int32_t ReadCount(CArchive& ar, ULONGLONG bytesEach)
{
    INT count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::endOfFile);
    // Checked before the caller sizes a vector by the count; otherwise a damaged count of two
    // billion would be allocated first.
    ar.CheckCountFits(ULONGLONG(count), bytesEach);
    return count;
}

CInstCustom* NewEmptyModule()
{
    return new CInstCustom(0, nullptr, nullptr, 0, 0);
}

// The module's own attach step and its wireless links, as after every load or copy.
void AttachCopy(CInstCustom* module, bool twice)
{
    module->OnAttach();
    RelinkWirelessRecursive(module);
    if (twice)
        module->OnAttach();
}

// The engine lets the copy reference its bitmap pool only after the copy is made.
CInstCustom* CopyWithoutPoolReferences(CInstCustom* module, CInstCustom* target)
{
    CSynth* synth = module->GetSynth();
    if (synth)
        synth->SetBitmapPoolReferences(false);
    CInst* copy = nullptr;
    try {
        // Clone may throw, so the switch goes back to true on both paths; it belongs to the synth,
        // not to this copy, and would stay off after a failure.
        copy = module->Clone(target);
    } catch (...) {
        if (synth)
            synth->SetBitmapPoolReferences(true);
        throw;
    }
    if (synth)
        synth->SetBitmapPoolReferences(true);
    return static_cast<CInstCustom*>(copy);
}

void MoveTo(CInst* component, int x, int y)
{
    // MoveBy takes a distance, not a position: from (3, 7) to (0, 0) it gets (-3, -7).
    component->MoveBy(x - component->GetX(), y - component->GetY());
}

} // namespace

CModule::CModule() = default;

CModule::CModule(const CString& name, CInstCustom* module) : m_name(name)
{
    // Without a module the entry has just its name; m_path is empty too, so EnsureLoaded answers
    // false.
    if (!module)
        return;
    m_module.reset(CopyWithoutPoolReferences(module, nullptr));
    if (!m_module)
        return;
    MoveTo(m_module.get(), 0, 0);
    RelinkWirelessRecursive(m_module.get());
    m_module->OnAttach();
}

// Defaulted here, where CInstCustom is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
CModule::~CModule() = default;

void CModule::AddTag(const CString& tag)
{
    if (!HasTag(tag))
        m_tags.push_back(tag);
}

bool CModule::HasTag(const CString& tag) const
{
    return std::find(m_tags.begin(), m_tags.end(), tag) != m_tags.end();
}

bool CModule::Load(const CString& path, bool headerOnly, int16_t& outVersion)
{
    m_module.reset();
    m_headerRead = false;
    if (path.IsEmpty() || m_badFile)
        return false;
    CFile file;
    if (!file.Open(NativePath(path).c_str(), CFile::modeRead | CFile::typeBinary))
        return false;
    bool complete = false;
    try {
        CArchive ar(&file, CArchive::load);
        SHORT version = 0;
        ar >> version >> m_name;
        // Set before the header is parsed, so the caller learns the version even of a file that is
        // refused or breaks off later.
        outVersion = version;
        if (m_name.IsEmpty())
            m_name = "Unnamed Module";
        if (version > kFileVersion) {
            // The entry still names its file, so that the toolbox can find it again.
            m_badFile = true;
            m_path = path;
            return false;
        }
        ReadHeader(ar, version);
        // From here on a failure comes from the body; a throw in ReadHeader leaves this flag false
        // and m_path as it was.
        m_headerRead = true;
        m_path = path;
        if (!headerOnly || version < kFirstVersionWithHeaderBlock)
            ReadBody(ar, version);
        complete = true;
    } catch (...) {
        // A damaged file: what was read stays, nothing more is made of it.
    }
    // A successful header-only read is complete as well, so the mark is set just when ReadBody
    // threw. It keeps EnsureLoaded from parsing the same damaged body on every call.
    if (m_headerRead)
        m_brokenBody = !complete;
    if (m_module) {
        AttachCopy(m_module.get(), true);
        // Only from a body at hand: a header-only scan must not load every body.
        RefreshInfo(false);
    }
    return complete;
}

void CModule::ReadHeader(CArchive& ar, int16_t version)
{
    // The fields follow in a fixed order, each present from some version on. A test moved or
    // dropped here shifts every later read, the body included.
    if (version >= kFirstVersionWithHeaderBlock) {
        INT blockLength = 0;
        ar >> blockLength;
        SkipBytes(ar, blockLength);
    }
    if (version >= 77) {
        const int32_t count = ReadCount(ar, 4);
        std::vector<int32_t> types(size_t(count), 0);
        for (int32_t& type : types) {
            INT stored = 0;
            // In a version 120 file a stored 7 becomes 6, while 5 stays 5; from version 146 on
            // both are taken as stored.
            ar >> stored;
            // Before version 146 the connector types after 5 were numbered one higher.
            type = (version < 146 && stored > 5) ? stored - 1 : stored;
        }
        m_connectorTypes = std::move(types);
        BYTE reserved = 0;
        ar >> reserved;
        // Versions 77 to 155 hold three reserved bytes here, later ones a single byte, which is
        // what WriteFile writes.
        if (version < 156)
            ar >> reserved >> reserved;
        ar >> m_helpText;
    }
    CString legacyTag;
    if (version >= 91)
        ar >> legacyTag;
    if (version < 130 && !legacyTag.IsEmpty() && m_tags.empty())
        m_tags.push_back(legacyTag);
    if (version >= 100 && version < 115) {
        BYTE kind = 0;
        ar >> kind;
        // The one-byte form knows two kinds: a stored 2 becomes 1 here, but stays 2 in the SHORT
        // form below.
        m_kind = kind ? 1 : 0;
    } else if (version >= 115) {
        SHORT kind = 0;
        ar >> kind;
        m_kind = kind;
    }
    if (version >= 122) {
        BYTE frontPanel = 0;
        ar >> frontPanel;
        m_hasFrontPanel = frontPanel != 0;
    }
    // For an older file a new entry keeps -1, which tells RefreshInfo to measure the body.
    if (version >= 123)
        ar >> m_width >> m_height;
    if (version >= 130) {
        const int32_t count = ReadCount(ar, 1);
        // Taken before the loop, since the first AddTag already makes the list non-empty. Loading
        // the body later reads the header again: an entry holding "bass" whose file lists "lead"
        // keeps just "bass". The strings are read all the same, so that the archive ends up at the
        // body.
        const bool hadTags = !m_tags.empty();
        for (int32_t i = 0; i < count; ++i) {
            CString tag;
            ar >> tag;
            if (!hadTags)
                AddTag(tag);
        }
    }
}

void CModule::ReadBody(CArchive& ar, int16_t version)
{
    SHORT typeId = 0;
    // Read to get past it; the value is not used.
    ar >> typeId;
    // Held locally until Load returns: if it throws, the half-read module is freed and m_module
    // stays empty.
    std::unique_ptr<CInstCustom> module(NewEmptyModule());
    module->Load(ar, version);
    m_module = std::move(module);
}

bool CModule::EnsureLoaded()
{
    if (m_module)
        return true;
    // An entry made from a schematic has no m_path until it is saved, so there is no file to fall
    // back on.
    if (m_brokenBody || m_badFile || m_path.IsEmpty())
        return false;
    int16_t version = 0;
    return Load(m_path, false, version) && m_module;
}

std::vector<uint8_t> CModule::SaveToBytes()
{
    if (!EnsureLoaded())
        return {};
    CMemFile memory(4096);
    try {
        CArchive ar(&memory, CArchive::store);
        WriteFile(ar);
        // Closing flushes the archive's buffer; without it the length taken below could miss the
        // last bytes.
        ar.Close();
    } catch (...) {
        return {};
    }
    const size_t length = size_t(memory.GetLength());
    // Detach passes the buffer to the caller, hence the free once it is copied.
    BYTE* bytes = memory.Detach();
    std::vector<uint8_t> result(bytes, bytes + length);
    free(bytes);
    return result;
}

void CModule::WriteFile(CArchive& ar)
{
    // The zero is the length of an empty header block, so ReadHeader skips nothing.
    ar << SHORT(kFileVersion) << m_name << INT(0);
    RefreshInfo(false);
    ar << INT(m_connectorTypes.size());
    for (int32_t type : m_connectorTypes)
        ar << INT(type);
    // The 1 fills the reserved byte and the empty string the slot of the old single tag, which
    // ReadHeader reads but ignores from version 130 on.
    ar << BYTE(1) << m_helpText << CString() << SHORT(m_kind) << BYTE(m_hasFrontPanel ? 1 : 0);
    ar << m_width << m_height;
    ar << INT(m_tags.size());
    for (const CString& tag : m_tags)
        ar << tag;
    m_module->Save(ar);
}

bool CModule::Save(const CString& path)
{
    // The bytes are complete before the disk is touched, so a module that cannot be loaded leaves
    // the target alone. Empty means failure, as a good result holds at least the version.
    const std::vector<uint8_t> bytes = SaveToBytes();
    if (bytes.empty())
        return false;
    CreateFolderTree(GetPathFolder(path));
    CReplacingFile file;
    if (!file.Open(NativePath(path).c_str()) || !file.Write(bytes.data(), bytes.size()) || !file.Commit())
        return false;
    m_path = path;
    return true;
}

CInst* CModule::Instantiate(CInstCustom* parent, float x, float y, float zoom)
{
    // Written as !(zoom > 0) so that NaN is turned away too; zoom <= 0 would let it through.
    if (!parent || !EnsureLoaded() || !(zoom > 0.0f))
        return nullptr;
    CInstCustom* copy = CopyWithoutPoolReferences(m_module.get(), parent);
    if (!copy)
        return nullptr;
    // Clamped first: a position off the canvas has no int16 form.
    const auto toGrid = [zoom](float pixels) {
        // Adding 0.5 before the cut to int rounds to the nearest square: at zoom 7, pixel 103
        // gives 15.2 and square 15, pixel 100 gives 14.8 and square 14. NaN needs its own case
        // because clamp would pass it on to the cast.
        const float grid = pixels / zoom + 0.5f;
        return int(std::clamp(std::isnan(grid) ? 0.0f : grid, 0.0f, kCanvasGridSquares));
    };
    MoveTo(copy, toGrid(x), toGrid(y));
    RelinkWirelessRecursive(copy);
    return copy;
}

void CModule::Unload()
{
    if (!m_keepLoaded)
        m_module.reset();
}

void CModule::RefreshInfo(bool force)
{
    // The flag is set at the very end, so a failed load leaves it false and the next call tries
    // again.
    if (!force && m_infoValid)
        return;
    if (!EnsureLoaded())
        return;
    // Inputs first, then outputs, duplicates kept: two inputs of type 1 and an output of type 2
    // give 1, 1, 2.
    std::vector<int32_t> types;
    for (int i = 0; i < m_module->GetInputCount(); ++i)
        types.push_back(m_module->GetInputConnector(int16_t(i))->GetType());
    for (int i = 0; i < m_module->GetOutputCount(); ++i)
        types.push_back(m_module->GetOutputConnector(int16_t(i))->GetType());
    m_connectorTypes = std::move(types);
    m_helpText = m_module->GetModuleHelpText();
    // A marker with its flag set gives kind 2, any other marker kind 1. Without a marker m_kind
    // keeps the value it had.
    if (CInst* marker = m_module->FindInstanceByType(kHostVariantMarkerType)) {
        const auto* flagged = dynamic_cast<CInstLMFP*>(marker);
        m_kind = (flagged && flagged->GetFlag()) ? 2 : 1;
    }
    m_hasFrontPanel = m_module->HasFrontPanelGui();
    // A size already known, from the file or an earlier call, is kept even with force.
    if (m_width < 0.0f)
        ComputeSize();
    m_infoValid = true;
}

void CModule::ComputeSize()
{
    Gdiplus::RectF bounds;
    m_module->GetBoundingRect(&bounds, 1.0f);
    m_width = bounds.Width;
    m_height = bounds.Height;
}

float CModule::GetScaledWidth(float factor)
{
    // If the body does not load, the size stays -1 and the result is negative for a positive
    // factor.
    if (m_width < 0.0f && EnsureLoaded())
        ComputeSize();
    return m_width * factor;
}

float CModule::GetScaledHeight(float factor)
{
    if (m_height < 0.0f && EnsureLoaded())
        ComputeSize();
    return m_height * factor;
}

bool CModule::HasConnectorType(int type)
{
    // The first call may load the whole body, even when the header already gave the types; if that
    // fails, the header's types are searched.
    RefreshInfo(false);
    return std::find(m_connectorTypes.begin(), m_connectorTypes.end(), type) != m_connectorTypes.end();
}

bool CModule::IsSystemModule() const
{
    return IsInSystemFolder(GetModulesFolder());
}

bool CModule::IsInSystemFolder(const CString& modulesFolder) const
{
    if (m_path.IsEmpty())
        return false;
    const CString folder = WithForwardSlashes(modulesFolder) + "/System";
    return WithForwardSlashes(m_path).Find(folder) >= 0;
}
