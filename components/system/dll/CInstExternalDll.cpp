#include "components/system/dll/CInstExternalDll.h"

#include "base/Files.h"
#include "catalogue/types/ConnectorType.h"
#include "components/shared/samples/WaveData.h"
#include "components/system/dll/RowBodyDrawing.h"
#include "engine/events/CTimedEventRubyValue.h"
#include "engine/events/ThreadActivity.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/ITypeRecord.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/ConnectorCommands.h"
#include "engine/protocol/services/EngineLock.h"

#include <fstream>
#include <iterator>

namespace {

constexpr int kPathInput = 0;
constexpr int kNameInput = 1;
constexpr int kEmbedInput = 2;
constexpr int kUnloadInput = 3;
constexpr int kCallInput = 4;
constexpr int kRubyCallInput = 5;
constexpr int kLibraryFoundOutput = 0;
constexpr int kFunctionFoundOutput = 1;
constexpr int kEmbedOutput = 2;
constexpr int kHandleHit = 7;
// The first file version whose bodies hold the embedded library block.
constexpr int16_t kFirstVersionWithEmbedding = 135;
// A stored row holds at least its type and the length byte of its name.
constexpr ULONGLONG kMinStoredRow = 3;
// The archive stores the length as 32 bits; larger files are not embedded.
constexpr std::streamoff kMaxEmbeddedBytes = 0x7FFFFFFF;

bool ReadLibraryFile(const CString& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(NativePath(path), std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kMaxEmbeddedBytes)
        return false;
    bytes.resize(size_t(size));
    file.seekg(0);
    return bool(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

} // namespace

CInstExternalDll::CInstExternalDll(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    if (IEngineServices* engine = EngineServicesOf(synth))
        m_registry = engine->GetLibraryRegistry();
    if (m_registry)
        m_registry->AddLibraryClient(this);
    // The stored inputs are replayed once the schematic has loaded.
    TrackNewInstance();
}

CInstExternalDll::~CInstExternalDll()
{
    if (m_registry)
        m_registry->RemoveLibraryClient(this);
}

CEngineRegistry* CInstExternalDll::Registry()
{
    return m_registry;
}

bool CInstExternalDll::IsRowInput(int index) const
{
    return index >= kFirstRow && index < GetInputCount();
}

CString CInstExternalDll::GetLibraryPath() const
{
    std::lock_guard lock(m_lock);
    return m_path;
}

bool CInstExternalDll::KeepsLibraryInside() const
{
    std::lock_guard lock(m_lock);
    return m_embed;
}

// ---- the stored form ---------------------------------------------------------------------

void CInstExternalDll::MakeRowConnectors(const std::vector<int>& types, const std::vector<CString>& names)
{
    while (GetInputCount() > kFirstRow) {
        delete m_inputs.back();
        m_inputs.pop_back();
    }
    while (GetOutputCount() > kFirstRow) {
        delete m_outputs.back();
        m_outputs.pop_back();
    }
    const ITypeRecord* record = GetTypeRecord();
    const int16_t inputX = record ? int16_t(record->GetInputOffset(0).X) : 0;
    const int16_t outputX = record ? int16_t(record->GetOutputOffset(0).X) : 0;
    for (size_t k = 0; k < types.size(); ++k) {
        const int index = kFirstRow + int(k);
        const int16_t row = int16_t(2 * index + 3);
        auto* input = new CConnectorIn(this, index, inputX, row);
        m_inputs.push_back(input);
        auto* output = new CConnectorOut(this, index, outputX, row);
        m_outputs.push_back(output);
        for (CConnectorBase* connector : {static_cast<CConnectorBase*>(input), static_cast<CConnectorBase*>(output)}) {
            connector->SetType(types[k]);
            connector->SetName(names[k]);
        }
    }
}

void CInstExternalDll::LoadBin(CArchive& ar, int16_t fileVersion)
{
    CString path, name;
    INT count = 0;
    ar >> path >> name >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badSchema);
    ar.CheckCountFits(ULONGLONG(count), kMinStoredRow);
    std::vector<int> types;
    std::vector<CString> names;
    for (INT k = 0; k < count; ++k) {
        SHORT type = 0;
        CString rowName;
        ar >> type >> rowName;
        if (!UserLibraryRows::IsRowType(type))
            throw CArchiveException(CArchiveException::badSchema);
        types.push_back(type);
        names.push_back(rowName);
    }
    BYTE embed = 0;
    std::vector<uint8_t> bytes;
    if (fileVersion >= kFirstVersionWithEmbedding) {
        ar >> embed;
        if (embed != 0) {
            UINT length = 0;
            ar >> length;
            ar.CheckCountFits(length, 1);
            bytes.resize(length);
            if (length > 0 && ar.Read(bytes.data(), length) != length)
                throw CArchiveException(CArchiveException::endOfFile);
        }
    }
    MakeRowConnectors(types, names);
    // Bytes that do not load here stay as they were stored: the library is then missing,
    // and saving writes them back unchanged.
    MemoryDllPtr module(embed != 0 && !bytes.empty() ? LoadDllFromMemory(bytes.data(), bytes.size()) : nullptr);
    {
        std::lock_guard lock(m_lock);
        m_path = path;
        m_functionName = name;
        m_rows.Reset(types);
        m_embed = embed != 0;
        m_embedded = std::move(bytes);
        m_module = std::move(module);
        m_libraryFound = m_embed && m_module;
        m_functionFound = m_libraryFound && !m_functionName.IsEmpty() &&
                          GetMemoryDllProc(m_module.get(), m_functionName) != nullptr;
        Forget();
        if (m_registry && !m_path.IsEmpty())
            m_registry->AddStoredDllPath(m_path);
    }
    LetGoOfFrames();
    HoldFrames();
}

void CInstExternalDll::SaveBin(CArchive& ar)
{
    std::lock_guard lock(m_lock);
    const int rows = std::max(0, GetInputCount() - kFirstRow);
    ar << m_path << m_functionName << INT(rows);
    for (int k = 0; k < rows; ++k) {
        CConnectorIn* input = m_inputs[size_t(kFirstRow + k)];
        ar << SHORT(input->GetType()) << input->GetLabel();
    }
    ar << BYTE(m_embed ? 1 : 0);
    if (m_embed) {
        ar << UINT(m_embedded.size());
        if (!m_embedded.empty())
            ar.Write(m_embedded.data(), UINT(m_embedded.size()));
    }
}

void CInstExternalDll::OnAttach()
{
    CInst::OnAttach();
    const CallId id = NextTriggerId();
    const bool embed = KeepsLibraryInside();
    for (int i = 0; i < GetInputCount(); ++i) {
        if (i == kUnloadInput || i == kCallInput || i == kRubyCallInput || m_inputs[size_t(i)]->GetType() == ctValue)
            continue;
        if (embed && i <= kEmbedInput)
            continue;
        // An unlinked input would answer empty and wipe the stored path and name.
        if (m_inputs[size_t(i)]->GetLinkCount() > 0)
            L2R_TriggerId(id, int16_t(i));
    }
}

// ---- inputs ------------------------------------------------------------------------------

void CInstExternalDll::L2R_TriggerId(CallId id, int16_t input)
{
    CConnectorIn* connector = GetInputConnector(input);
    if (!connector)
        return;
    switch (input) {
    case kPathInput:
    case kNameInput:
    case kEmbedInput:
        if (CurrentThreadActivity() != ThreadActivity::other) {
            ChangeOnUiThread(input);
            break;
        }
        ReadSetting(id, input);
        ApplySetting(id, input);
        break;
    case kUnloadInput:
        Unload();
        break;
    case kCallInput:
        Call(false);
        break;
    case kRubyCallInput:
        break;
    default:
        if (IsRowInput(input))
            ReadRowInput(input - kFirstRow, id);
        break;
    }
}

void CInstExternalDll::ReadSetting(CallId id, int16_t input)
{
    CConnectorIn* connector = GetInputConnector(input);
    switch (input) {
    case kPathInput: {
        const CString path = connector->R2L_GetString(id);
        std::lock_guard lock(m_lock);
        m_path = path;
        Forget();
        break;
    }
    case kNameInput: {
        const CString name = connector->R2L_GetString(id);
        std::lock_guard lock(m_lock);
        m_functionName = name;
        Forget();
        break;
    }
    case kEmbedInput: {
        const bool embed = connector->R2L_GetBoolean(id);
        std::lock_guard lock(m_lock);
        m_embed = embed;
        break;
    }
    default:
        break;
    }
}

void CInstExternalDll::ApplySetting(CallId id, int16_t input)
{
    switch (input) {
    case kPathInput:
        if (KeepsLibraryInside())
            ReloadEmbedded();
        RefreshFound(id);
        break;
    case kNameInput:
        RefreshFound(id);
        break;
    case kEmbedInput:
        Unload();
        ReloadEmbedded();
        RefreshFound(id);
        FireOutput(*this, kEmbedOutput, RenewCallId(&id));
        break;
    default:
        break;
    }
}

void CInstExternalDll::ChangeOnUiThread(int16_t input)
{
    m_changedInputs.fetch_or(1u << input, std::memory_order_acq_rel);
    {
        std::lock_guard lock(m_lock);
        Forget();
    }
    m_request.Ask();
}

void CInstExternalDll::RunUiRequest()
{
    // Cleared only once resolved: a call in between stays silent rather than load.
    const unsigned changed = m_changedInputs.load(std::memory_order_acquire);
    const int16_t settings[] = {kPathInput, kNameInput, kEmbedInput};
    CallId id = NextTriggerId();
    {
        // The pull runs the upstream components, which the audio thread runs too; the
        // files are read and the library loaded once the lock is released.
        EngineLockScope lock;
        for (int16_t input : settings)
            if (changed & (1u << input))
                ReadSetting(id, input);
    }
    for (int16_t input : settings)
        if (changed & (1u << input))
            ApplySetting(RenewCallId(&id), input);
    ResolveIfStale();
    m_changedInputs.fetch_and(~changed, std::memory_order_acq_rel);
}

void CInstExternalDll::OnRemove()
{
    m_request.SetActive(false);
    CInst::OnRemove();
}

void CInstExternalDll::OnReinsert()
{
    CInst::OnReinsert();
    m_request.SetActive(true);
    // A change whose request was dropped with the removal is asked for again.
    if (m_changedInputs.load(std::memory_order_acquire) != 0)
        m_request.Ask();
}

bool CInstExternalDll::WantsValueOnLink(int16_t input)
{
    return input != kUnloadInput && input != kCallInput && input != kRubyCallInput;
}

void CInstExternalDll::T_Event(CTimedEventBase* event, int16_t input)
{
    if (input == kRubyCallInput)
        Call(true);
    else if (IsRowInput(input))
        ReceiveFrame(input - kFirstRow, event);
}

void CInstExternalDll::ReadRowInput(int row, CallId id)
{
    CConnectorIn* input = GetInputConnector(int16_t(kFirstRow + row));
    // The value is pulled before the lock is taken: the pull runs upstream components.
    switch (input->GetType()) {
    case ctFloat: {
        const float value = input->R2L_GetFloat(id);
        std::lock_guard lock(m_lock);
        m_rows.SetFloat(row, value);
        break;
    }
    case ctInt: {
        const int value = input->R2L_GetInt(id);
        std::lock_guard lock(m_lock);
        m_rows.SetInt(row, value);
        break;
    }
    case ctBoolean: {
        const bool value = input->R2L_GetBoolean(id);
        std::lock_guard lock(m_lock);
        m_rows.SetBoolean(row, value);
        break;
    }
    case ctString: {
        const CString value = input->R2L_GetString(id);
        std::lock_guard lock(m_lock);
        m_rows.SetString(row, value);
        break;
    }
    case ctFloatArray: {
        std::vector<float>* values = input->R2L_GetFloatArray(id);
        std::lock_guard lock(m_lock);
        m_rows.SetFloatArray(row, values);
        break;
    }
    case ctIntArray: {
        std::vector<int>* values = input->R2L_GetIntArray(id);
        std::lock_guard lock(m_lock);
        m_rows.SetIntArray(row, values);
        break;
    }
    case ctStringArray: {
        std::vector<CString>* values = input->R2L_GetStringArray(id);
        std::lock_guard lock(m_lock);
        m_rows.SetStringArray(row, values);
        break;
    }
    case ctBitmap: {
        Gdiplus::Bitmap* bitmap = input->R2L_GetBitmap(id);
        std::lock_guard lock(m_lock);
        m_rows.SetBitmap(row, bitmap);
        break;
    }
    default:
        break;
    }
}

// ---- Value rows ----------------------------------------------------------------------------

void CInstExternalDll::HoldFrames()
{
    int wanted = 0;
    {
        std::lock_guard lock(m_lock);
        wanted = m_rows.CountRowsWanting();
    }
    std::vector<std::unique_ptr<HeldFrame>> made;
    for (int k = 0; k < wanted; ++k) {
        std::unique_ptr<HeldFrame> frame = HeldFrame::Make(this, GetSynth());
        if (!frame)
            break; // no interpreter: the rows pass null
        made.push_back(std::move(frame));
    }
    if (made.empty())
        return;
    std::lock_guard lock(m_lock);
    // Rows that changed meanwhile leave some over, freed outside the lock.
    m_rows.GiveFrames(made);
}

void CInstExternalDll::LetGoOfFrames()
{
    std::vector<std::unique_ptr<HeldFrame>> released;
    {
        std::lock_guard lock(m_lock);
        released = m_rows.TakeReleased();
    }
    if (released.empty())
        return;
    // A queued value event may still carry one of these Frames to a connector of the row.
    if (IEngineServices* engine = Engine())
        engine->CancelTimedEvents(this, false);
}

void CInstExternalDll::ReceiveFrame(int row, CTimedEventBase* event)
{
    if (!event || event->GetKind() != CTimedEventBase::kindRubyValue)
        return;
    auto* valued = dynamic_cast<CTimedEventValue*>(event);
    if (!valued || valued->m_value == RubyNilValue())
        return;
    // The lock is held while the job reads: no call runs over the buffer meanwhile.
    std::lock_guard lock(m_lock);
    HeldFrame* frame = m_rows.FrameOf(row);
    HeldFrame::Copy copy = frame ? frame->Take() : HeldFrame::Copy();
    if (!copy)
        return;
    switch (copy.Receive(valued->m_value)) {
    case HeldFrame::Read::frame:
        m_rows.AttachFrame(row);
        break;
    case HeldFrame::Read::abandoned:
        m_rows.DetachFrame(row); // the interpreter may yet write the buffer
        break;
    default:
        break; // no Frame: the row keeps what it had
    }
}

void CInstExternalDll::SendFrames()
{
    IEngineServices* engine = Engine();
    for (int k = 0; k < m_rows.Count(); ++k) {
        if (!m_rows.HasFrameBlock(k))
            continue;
        HeldFrame::Copy copy = m_rows.FrameOf(k)->Take();
        if (copy && !copy.SendOn(engine, GetOutputConnector(int16_t(kFirstRow + k))) && copy.Abandoned())
            m_rows.DetachFrame(k);
    }
}

int64_t CInstExternalDll::CountMissedFrames() const
{
    std::lock_guard lock(m_lock);
    int64_t missed = 0;
    for (int k = 0; k < m_rows.Count(); ++k)
        if (const HeldFrame* frame = m_rows.FrameOf(k))
            missed += frame->CountMissed();
    return missed;
}

// ---- the library -------------------------------------------------------------------------

void CInstExternalDll::Forget()
{
    m_resolved.function = nullptr;
    m_resolved.libraryFound = false;
    m_resolved.stale = true;
    ++m_resolved.generation;
}

void CInstExternalDll::ResolveIfStale()
{
    CString path, name;
    uint64_t generation = 0;
    {
        std::lock_guard lock(m_lock);
        if (!m_resolved.stale)
            return;
        if (m_embed) {
            m_resolved.libraryFound = m_module != nullptr;
            m_resolved.function = m_functionName.IsEmpty() ? nullptr
                                  : reinterpret_cast<ExternalFunction>(GetMemoryDllProc(m_module.get(), m_functionName));
            m_resolved.stale = false;
            return;
        }
        path = m_path;
        name = m_functionName;
        generation = m_resolved.generation;
    }
    // The registry is asked without this component's lock: a release there takes the
    // registry's lock, then the lock of each component it resets.
    bool found = false;
    FARPROC function = m_registry && !name.IsEmpty() ? m_registry->GetDllFunction(path, name, &found) : nullptr;
    if (m_registry && name.IsEmpty())
        m_registry->GetDllFunction(path, nullptr, &found);
    std::lock_guard lock(m_lock);
    if (m_resolved.generation != generation)
        return; // changed meanwhile: the next call resolves the new one
    m_resolved.function = reinterpret_cast<ExternalFunction>(function);
    m_resolved.libraryFound = found;
    m_resolved.stale = false;
}

void CInstExternalDll::Call(bool fromRuby)
{
    if (Engine()) {
        // A setting the UI thread has yet to apply: silent until it is done.
        if (m_changedInputs.load(std::memory_order_acquire) != 0)
            return;
        ResolveIfStale();
        bool libraryFound = false, functionFound = false;
        {
            std::lock_guard lock(m_lock);
            libraryFound = m_resolved.libraryFound;
            if (ExternalFunction function = m_resolved.function) {
                functionFound = true;
                m_rows.PrepareFrames();
                function(int32_t(m_rows.Count()), m_rows.Inputs(), m_rows.Outputs());
            }
            // Before another Frame can reach a row's buffer.
            if (fromRuby)
                SendFrames();
        }
        StoreFound(NextTriggerId(), libraryFound, functionFound);
    }
    if (!fromRuby)
        FireRowOutputs(NextTriggerId());
}

void CInstExternalDll::FireRowOutputs(CallId id)
{
    for (int i = kFirstRow; i < GetOutputCount(); ++i)
        if (m_outputs[size_t(i)]->GetType() != ctValue)
            FireOutput(*this, int16_t(i), id);
}

void CInstExternalDll::StoreFound(CallId id, bool libraryFound, bool functionFound)
{
    const bool libraryChanged = m_libraryFound.exchange(libraryFound) != libraryFound;
    const bool functionChanged = m_functionFound.exchange(functionFound) != functionFound;
    if (libraryChanged)
        FireOutput(*this, kLibraryFoundOutput, id);
    if (functionChanged)
        FireOutput(*this, kFunctionFoundOutput, id);
}

void CInstExternalDll::RefreshFound(CallId id)
{
    CString path, name;
    bool embed = false, libraryFound = false, functionFound = false;
    {
        std::lock_guard lock(m_lock);
        embed = m_embed;
        path = m_path;
        name = m_functionName;
        if (embed) {
            libraryFound = m_module != nullptr;
            functionFound = libraryFound && !name.IsEmpty() && GetMemoryDllProc(m_module.get(), name);
        }
    }
    if (!embed && m_registry) {
        libraryFound = m_registry->DllFileFound(path);
        functionFound = libraryFound && !name.IsEmpty() && m_registry->ProbeDllFunction(path, name);
    }
    StoreFound(RenewCallId(&id), libraryFound, functionFound);
}

void CInstExternalDll::Unload()
{
    bool hadModule = false;
    CString path;
    {
        std::lock_guard lock(m_lock);
        // The embedded bytes stay: they are the schematic's, and saving keeps them.
        hadModule = m_module != nullptr;
        m_module.reset();
        path = m_path;
        Forget();
    }
    if (!hadModule && m_registry && !path.IsEmpty())
        m_registry->ReleaseDll(path, this);
    {
        std::lock_guard lock(m_lock);
        m_rows.ClearOutputs();
    }
    m_libraryFound = false;
    m_functionFound = false;
    const CallId id = NextTriggerId();
    for (int i = 0; i < GetOutputCount(); ++i)
        if (m_outputs[size_t(i)]->GetType() != ctValue && m_outputs[size_t(i)]->GetType() != ctInvisible)
            FireOutput(*this, int16_t(i), id);
}

void CInstExternalDll::ResetOutputs()
{
    {
        std::lock_guard lock(m_lock);
        if (m_embed)
            return;
        Forget();
        m_rows.ClearOutputs();
    }
    m_libraryFound = false;
    m_functionFound = false;
    const CallId id = NextTriggerId();
    FireOutput(*this, kLibraryFoundOutput, id);
    FireOutput(*this, kFunctionFoundOutput, id);
}

void CInstExternalDll::ReloadEmbedded()
{
    CString path;
    bool embed = false;
    {
        std::lock_guard lock(m_lock);
        m_module.reset();
        m_embedded.clear();
        Forget();
        path = m_path;
        embed = m_embed;
    }
    if (!embed)
        return;
    std::vector<uint8_t> bytes;
    MemoryDllPtr module;
    if (ReadLibraryFile(path, bytes))
        module.reset(LoadDllFromMemory(bytes.data(), bytes.size()));
    {
        std::lock_guard lock(m_lock);
        if (module) {
            m_embedded = std::move(bytes);
            m_module = std::move(module);
            Forget();
            return;
        }
        m_embed = false;
    }
    FireOutput(*this, kEmbedOutput, NextTriggerId());
}

bool CInstExternalDll::CanLoadDllFile(const CString& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadLibraryFile(path, bytes))
        return false;
    MemoryDllPtr module(LoadDllFromMemory(bytes.data(), bytes.size()));
    return module != nullptr;
}

// ---- outputs -----------------------------------------------------------------------------

bool CInstExternalDll::R2L_GetBoolean(CallId, int16_t output)
{
    switch (output) {
    case kLibraryFoundOutput: return m_libraryFound;
    case kFunctionFoundOutput: return m_functionFound;
    case kEmbedOutput: return KeepsLibraryInside();
    default: break;
    }
    std::lock_guard lock(m_lock);
    return m_rows.OutBoolean(output - kFirstRow);
}

int CInstExternalDll::R2L_GetInt(CallId, int16_t output)
{
    std::lock_guard lock(m_lock);
    return m_rows.OutInt(output - kFirstRow);
}

float CInstExternalDll::R2L_GetFloat(CallId, int16_t output)
{
    std::lock_guard lock(m_lock);
    return m_rows.OutFloat(output - kFirstRow);
}

CString CInstExternalDll::R2L_GetString(CallId, int16_t output)
{
    std::lock_guard lock(m_lock);
    return m_rows.OutString(output - kFirstRow);
}

std::vector<float>* CInstExternalDll::R2L_GetFloatArray(CallId, int16_t output)
{
    std::lock_guard lock(m_lock);
    return m_rows.OutFloatArray(output - kFirstRow);
}

std::vector<int>* CInstExternalDll::R2L_GetIntArray(CallId, int16_t output)
{
    std::lock_guard lock(m_lock);
    return m_rows.OutIntArray(output - kFirstRow);
}

std::vector<CString>* CInstExternalDll::R2L_GetStringArray(CallId, int16_t output)
{
    std::lock_guard lock(m_lock);
    return m_rows.OutStringArray(output - kFirstRow);
}

Gdiplus::Bitmap* CInstExternalDll::R2L_GetBitmap(CallId, int16_t output)
{
    std::lock_guard lock(m_lock);
    return m_rows.OutBitmap(output - kFirstRow);
}

// ---- the body and the row handle ---------------------------------------------------------

void CInstExternalDll::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    DrawRowBody(*this, {.firstRow = kFirstRow, .dragging = m_handle.IsDragging()}, graphics, x, y, zoom);
}

Gdiplus::RectF* CInstExternalDll::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    return RowBodyBounds(*this, out, zoom);
}

PanelHitInfo* CInstExternalDll::SchematicHitTest(Gdiplus::PointF* point)
{
    if (!point || !RowDragHandle::Contains(point->X, point->Y, GetX(), GetY(), GetInputCount()))
        return nullptr;
    m_hit.item = kHandleHit;
    return &m_hit;
}

void CInstExternalDll::SchematicMouseEvent(CMouseEvent* event)
{
    IEngineServices* engine = Engine();
    if (!event || !engine)
        return;
    switch (event->kind) {
    case mouseLDown:
        if (!RowDragHandle::Contains(event->x, event->y, GetX(), GetY(), GetInputCount()))
            return;
        engine->HoldMouseCapture(this);
        engine->SetMouseCapture();
        m_handle.Press(event->y, GetY(), GetInputCount());
        event->claimed = true;
        // The handle's outline shows the drag from the press on, not from the first row.
        engine->InvalidateView(this, false, Gdiplus::Rect(), false, false);
        RedrawConnectorStrips(*this);
        break;
    case mouseMove:
    case mouseMoveCaptured:
        if (!m_handle.IsDragging())
            return;
        DragRows(event->y);
        event->claimed = true;
        RedrawConnectorStrips(*this);
        break;
    case mouseLUp:
    case mouseLUpCaptured:
        if (!m_handle.IsDragging())
            return;
        engine->ReleaseMouseCapture();
        engine->DropMouseCapture(this);
        m_handle.Release();
        event->claimed = true;
        engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
        break;
    default:
        break;
    }
}

void CInstExternalDll::DragRows(float pointerY)
{
    const int inputs = GetInputCount();
    const int outputs = GetOutputCount();
    const int rows = std::max(0, inputs - kFirstRow);
    const int step = m_handle.Move(pointerY, GetY(), inputs, rows);
    const int lastInput = inputs - 1;
    bool linkedRemoved = false;
    if (step > 0) {
        const int type = rows == 0 ? ctFloat : 0;
        SendConnectorCommand(*this, "*Add", lastInput, type);
        SendConnectorCommand(*this, "*Add$", lastInput + 1 + outputs, type);
    } else if (step < 0) {
        linkedRemoved = m_inputs[size_t(lastInput)]->GetLinkCount() > 0;
        SendConnectorCommand(*this, "*Delete", outputs + lastInput, 0);
        SendConnectorCommand(*this, "*Delete$", lastInput, 0);
    }
    if (step != 0)
        if (IEngineServices* engine = Engine())
            engine->InvalidateView(linkedRemoved ? nullptr : this, false, Gdiplus::Rect(), false, false);
}

// ---- rows --------------------------------------------------------------------------------

bool CInstExternalDll::IsInputTypeSettable(int index)
{
    return IsRowInput(index);
}

std::vector<int> CInstExternalDll::GetAllowedInputTypes(int16_t)
{
    const std::span<const int> types = UserLibraryRows::RowTypes();
    return std::vector<int>(types.begin(), types.end());
}

void CInstExternalDll::SetInputType(int index, int type)
{
    if (!IsRowInput(index)) {
        CInst::SetInputType(index, type);
        return;
    }
    if (m_inputs[size_t(index)]->GetType() == type)
        return;
    {
        std::lock_guard lock(m_lock);
        m_rows.SetType(index - kFirstRow, type);
    }
    LetGoOfFrames();
    CInst::SetInputType(index, type);
    CInst::SetOutputType(index, type);
    if (type == ctTemplate)
        UpdateInputProperties(int16_t(index));
    HoldFrames();
}

void CInstExternalDll::OnInputInserted(int index)
{
    if (index < kFirstRow)
        return;
    CConnectorIn* input = GetInput(index);
    {
        std::lock_guard lock(m_lock);
        m_rows.Insert(index - kFirstRow, input ? input->GetType() : ctFloat);
    }
    HoldFrames();
}

void CInstExternalDll::OnInputRemoved(int index)
{
    if (index < kFirstRow)
        return;
    {
        std::lock_guard lock(m_lock);
        m_rows.Remove(index - kFirstRow);
    }
    LetGoOfFrames();
}
