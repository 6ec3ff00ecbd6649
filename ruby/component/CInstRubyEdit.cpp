/*
 * Runs a user's Ruby code as a component: values arriving at the inputs are delivered to the code,
 * and values it puts out wait in Ruby arrays until connectors pull them. Calls from outside become
 * jobs; most pass the filter in PostRubyJob, and the host runs them on the interpreter thread,
 * where the Execute methods do the work. Ruby values are reached through one row of the host's
 * table, which must be set up before instance variables can be filled. Status, result and watch
 * texts are shared between threads under m_lock. Removal ends in a clean-up job that hands the
 * component over for deletion.
 */
#include "ruby/component/CInstRubyEdit.h"

#include "base/COptions.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "base/RunMode.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/events/CTimedEventGuiActions.h"
#include "engine/events/CTimedEventRubyValue.h"
#include "engine/events/CTimedEventSeams.h"
#include "engine/events/ThreadActivity.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/classes/RubyEditClass.h"
#include "ruby/component/RubyErrorText.h"
#include "ruby/host/RubyJobs.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/host/RubyProtect.h"
#include "platform/win/UiThread.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <fstream>
#include <vector>

namespace {

// The connector types a user may give an input or an output, in the order offered.
constexpr std::array<int, 18> kAllowedTypes = {ctFloat,       ctInt,      ctString, ctFloatArray, ctIntArray, ctStringArray,
                                               ctTrigger,     ctBoolean,  ctValue,  ctView,       ctArea,     ctMouse,
                                               ctColour,      ctPen,      ctFont,   ctStringFormat, ctBitmap, ctMidi};

// The first file version that stores line marks.
constexpr int kFirstVersionWithMarks = 144;

// A stored connector is at least its int16 type and a one-byte text length.
constexpr ULONGLONG kMinStoredConnector = 3;

// The length goes along with the pointer, so a zero byte inside the text does not cut it short;
// FromStd does the same the other way.
std::string ToStd(const CString& text)
{
    return std::string(text.GetString(), size_t(text.GetLength()));
}

CString FromStd(const std::string& text)
{
    return CString(text.c_str(), int(text.size()));
}

template <class... Args>
CString Formatted(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    return text;
}

// Labels become instance variables of the Ruby object. An empty one would give the bare name "@",
// and the others would overwrite the @in, @ins and @outs that SetupInstanceVariables sets.
bool IsReservedLabel(const CString& label)
{
    return label.IsEmpty() || label == "in" || label == "ins" || label == "outs";
}

// The code a new component starts with in the editor; a file beyond this is no snippet.
constexpr std::streamsize kMaxSnippetBytes = std::streamsize(1) << 20;

// Reads the default snippet into `code`. A missing file leaves the code empty; one that
// cannot be read or is too large too, and answers why.
CString ReadDefaultSnippet(CString& code)
{
    const CString path = GetProductDataFolder() + "/Snippets/{default}.txt";
    if (!FileExists(path))
        return {};
    std::ifstream file(NativePath(path), std::ios::binary | std::ios::ate);
    // A file that does not open gives -1, which passes the size limit below, allocates an empty
    // text and then fails as unreadable. An empty file has size 0, reads nothing and leaves the
    // code empty without an error.
    const std::streamoff size = file ? std::streamoff(file.tellg()) : -1;
    if (size > kMaxSnippetBytes)
        return Formatted("The default code snippet is larger than %d bytes: ", int(kMaxSnippetBytes)) + path;
    // Only the size found is read, should the file grow meanwhile.
    std::string text(size_t(std::max<std::streamoff>(size, 0)), '\0');
    if (size < 0 || !file.seekg(0) || !file.read(text.data(), std::streamsize(size)))
        return "The default code snippet could not be read: " + path;
    code = CString(text.data(), int(text.size()));
    return {};
}

// Reads a stored element count and refuses it before the caller allocates or loops by it: a
// negative count throws, and the rest is checked against the archive with bytesEach as the least
// size of one element.
INT ReadCount(CArchive& ar, ULONGLONG bytesEach)
{
    INT count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    ar.CheckCountFits(ULONGLONG(count), bytesEach);
    return count;
}

} // namespace

// In the editor a new component starts with the default snippet as its code, so the first run
// below, which includes init, already executes it. The error text of the snippet is kept aside
// until that run is over.
CInstRubyEdit::CInstRubyEdit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    if (synth)
        SetSize(44.0f, 27.0f);
    CString snippetError;
    if (GetRunMode() == kRunModeEditor)
        snippetError = ReadDefaultSnippet(m_state.text);
    TrackNewInstance();
    RegisterForActivation();
    // Sample components (without engine) never run user code; with the interpreter off in
    // the settings nothing would run, so nothing is started.
    if (synth && GetOptions().rubyInterpreterOn) {
        GetRubyHost().Start();
        RunCode(true, true);
    }
    // After the run, which clears the status text; a loaded component takes its own code.
    if (!snippetError.IsEmpty() && !(Engine() && Engine()->IsLoading()))
        SetStatusText(snippetError, -1);
}

// This path serves a component destroyed without ClearConnectorsAndCleanup, for instance when its
// constructor's work is simply undone. After a regular removal m_cleanedUp is set and the clean-up
// job has already emptied the row, so nothing is posted a second time.
CInstRubyEdit::~CInstRubyEdit()
{
    if (m_row != RubyValueTable::kNoRow && !m_cleanedUp) {
        // The row lives in the host's table: a clean-up that cannot run leaves a row
        // behind, never a root into this object.
        GetRubyHost().PostJob(std::make_shared<CTimedEventCleanupRuby>(this));
    }
}

CString CInstRubyEdit::GetTypeDescription()
{
    return CString("Allows you to run Ruby code within a schematic. You can process input data and send out results.");
}

// ---- size and connectors ----------------------------------------------------------------

void CInstRubyEdit::SetSize(float width, float height)
{
    // A stored size is outside input: not a number reads as the least size, and no side
    // grows past what a connector's offset can hold.
    static constexpr float kLargestSide = 32000.0f;
    // The NaN test must come first, because a comparison with NaN is false and std::min would hand
    // the NaN on to the conversion to int16_t further down.
    const auto held = [](float value) { return std::isnan(value) ? 0.0f : std::min(value, kLargestSide); };
    // The stored size leaves out a margin of 4 by 2, so the constructor's 44 by 27 becomes 40 by
    // 25. The height never falls below two units for each connector row: 15 outputs force at least
    // 30.
    m_width = std::max(held(width) - 4.0f, 1.0f);
    m_height = std::max(float(2 * std::max(GetInputCount(), GetOutputCount())), held(height) - 2.0f);
    for (int i = 0; i < GetOutputCount(); ++i) {
        CConnectorOut* output = m_outputs[size_t(i)];
        output->SetIndex(i);
        // Outputs sit on the right edge, so each width change has to move them: a width of 40 puts
        // them at 42. Their vertical offsets stay as they were.
        output->SetOffsets(int16_t(int(m_width + 2.0f)), output->GetYOffset());
    }
}

std::vector<int> CInstRubyEdit::GetAllowedInputTypes(int16_t)
{
    return {kAllowedTypes.begin(), kAllowedTypes.end()};
}

std::vector<int> CInstRubyEdit::GetAllowedOutputTypes(int16_t)
{
    return {kAllowedTypes.begin(), kAllowedTypes.end()};
}

// Repeats an edit of the connector list on the Ruby array of the same side, so that the values
// already held stay with their connectors instead of shifting to a neighbour.
void CInstRubyEdit::MirrorConnectorEdit(const char* array, ConnectorEdit edit, int index, bool up)
{
    // Before the code has run there are no arrays to edit: the next run builds them.
    if (!m_arraysCreated)
        return;
    CString body;
    switch (edit) {
    case ConnectorEdit::removed: body = Formatted("@%s.delete_at %d", array, index); break;
    case ConnectorEdit::inserted: body = Formatted("@%s.insert %d,nil", array, index); break;
    case ConnectorEdit::moved: {
        const int other = up ? index - 1 : index + 1;
        // Ruby evaluates the whole right side before it assigns, so this swaps without a helper.
        // Moving input 2 up gives "@ins[2],@ins[1] = @ins[1],@ins[2]".
        body = Formatted("@%s[%d],@%s[%d] = @%s[%d],@%s[%d]", array, index, array, other, array, other, array, index);
        break;
    }
    }
    // The order counts: the first job makes the $intern_ globals name this component, the second
    // edits the array through $intern_this, and the run at the end lets the code see the new
    // arrangement without calling init again.
    PostRubyJob(std::make_shared<CTimedEventSetupGlobalAndInputVars>(this));
    PostRubyJob(std::make_shared<CTimedEventRunRubyCode>(this, Formatted("$intern_this.instance_eval do \n %s \n end", body)));
    RunCode(false, true);
}

void CInstRubyEdit::OnInputRemoved(int index)
{
    MirrorConnectorEdit("ins", ConnectorEdit::removed, index, false);
}

void CInstRubyEdit::OnInputInserted(int index)
{
    MirrorConnectorEdit("ins", ConnectorEdit::inserted, index, false);
}

void CInstRubyEdit::OnInputMoved(int index, bool up)
{
    MirrorConnectorEdit("ins", ConnectorEdit::moved, index, up);
}

void CInstRubyEdit::OnOutputRemoved(int index)
{
    MirrorConnectorEdit("outs", ConnectorEdit::removed, index, false);
}

void CInstRubyEdit::OnOutputInserted(int index)
{
    MirrorConnectorEdit("outs", ConnectorEdit::inserted, index, false);
}

void CInstRubyEdit::OnOutputMoved(int index, bool up)
{
    MirrorConnectorEdit("outs", ConnectorEdit::moved, index, up);
}

// ---- the stored form --------------------------------------------------------------------

void CInstRubyEdit::ReadConnectors(CArchive& ar, bool inputs, INT count)
{
    // Brings the connector list to the stored count: surplus connectors are deleted from the back,
    // existing ones are reused and missing ones are created. With 3 present and 2 stored, the
    // third goes and the first two take the stored type and name.
    const int have = inputs ? GetInputCount() : GetOutputCount();
    for (int j = have; j > count; --j) {
        if (inputs) {
            delete m_inputs.back();
            m_inputs.pop_back();
        } else {
            delete m_outputs.back();
            m_outputs.pop_back();
        }
    }
    for (INT j = 0; j < count; ++j) {
        SHORT type = 0;
        CString name;
        ar >> type >> name;
        // Checked before a connector is made or changed, so a type that users could not choose
        // stops the load and never reaches a connector.
        if (std::find(kAllowedTypes.begin(), kAllowedTypes.end(), int(type)) == kAllowedTypes.end())
            throw CArchiveException(CArchiveException::badSchema);
        CConnectorBase* connector = nullptr;
        if (inputs) {
            if (j >= GetInputCount())
                m_inputs.push_back(new CConnectorIn(this, j, 0, int16_t(2 * j + 1)));
            connector = m_inputs[size_t(j)];
        } else {
            // The horizontal offset is taken from m_width, which is why LoadBin sets the size
            // before it reads the connectors. Rows are two units apart, starting at 1: the third
            // connector sits at 5.
            if (j >= GetOutputCount())
                m_outputs.push_back(new CConnectorOut(this, j, int16_t(int(m_width) + 2), int16_t(2 * j + 1)));
            connector = m_outputs[size_t(j)];
        }
        connector->SetIndex(j);
        connector->SetType(type);
        connector->SetName(name);
    }
}

// Reads the fields in the order SaveBin writes them. Each version test guards a block that files
// up to that version do not contain, so a block may not be moved or skipped without shifting all
// that follows it.
void CInstRubyEdit::LoadBin(CArchive& ar, int16_t fileVersion)
{
    float width = 0, height = 0;
    ar >> m_state.text >> width >> height;
    // The file holds the size without the margin and SetSize takes it off, so it is added first:
    // 40 by 25 goes in as 44 by 27 and comes out as 40 by 25.
    SetSize(width + 4.0f, height + 2.0f);
    if (fileVersion > 118)
        ar >> m_statusHeight >> m_restoreHeight;
    if (fileVersion > 119) {
        BYTE off = 0;
        ar >> off;
        // Set directly and not through SetRubyOff, which would restart the code while the
        // connectors and the state are still unread. The two options override the file, and forced
        // off wins if both are set.
        m_rubyOff = off == 1;
        if (GetOptions().forceRubyOn)
            m_rubyOff = false;
        if (GetOptions().forceRubyOff)
            m_rubyOff = true;
    }
    if (fileVersion > 115) {
        const INT inputs = ReadCount(ar, kMinStoredConnector);
        // Both counts are stored ahead of the connectors, so the room for the outputs can be
        // judged only after the inputs have been read. Until then the count is merely known not to
        // be negative.
        const INT outputs = ReadCount(ar, 0);
        ReadConnectors(ar, true, inputs);
        ar.CheckCountFits(ULONGLONG(outputs), kMinStoredConnector);
        ReadConnectors(ar, false, outputs);
    }
    if (fileVersion > 117) {
        const INT length = ReadCount(ar, 1);
        m_savedState.assign(size_t(length), '\0');
        if (length > 0 && ar.Read(m_savedState.data(), UINT(length)) != UINT(length))
            throw CArchiveException(CArchiveException::endOfFile);
    }
    if (fileVersion > 152) {
        m_state.markers.clear();
        for (INT n = ReadCount(ar, 8); n > 0; --n) {
            INT line = 0, mark = 0;
            ar >> line >> mark;
            m_state.markers[line] = mark;
        }
    } else if (fileVersion >= kFirstVersionWithMarks) {
        m_state.markers.clear();
        const INT count = ReadCount(ar, 4);
        for (INT line = 0; line < count; ++line) {
            INT mark = 0;
            ar >> mark;
            if (mark != 0)
                m_state.markers[line] = mark;
        }
    }
    RunAfterLoad();
}

// A plain text search and no parse: "def " inside a comment or a string counts as well. It decides
// whether loading runs the code and whether attaching calls ready.
bool CInstRubyEdit::CodeHasMethods() const
{
    return ToStd(m_state.text).find("def ") != std::string::npos;
}

void CInstRubyEdit::RunAfterLoad()
{
    if (!CodeHasMethods()) {
        for (const auto& [line, mark] : m_state.markers) {
            if (mark != 0) {
                // A stored line number may be any 32-bit value: counted from one in 64 bits.
                SetStatusText(Formatted("Line %lld: error", static_cast<long long>(line) + 1), line);
                break;
            }
        }
        return;
    }
    // The code has to run first, because it defines the methods that take the saved state. The
    // second run then lets it work with the restored state, but only if neither step left an
    // error, which that run would clear.
    RunCode(false, true);
    if (!m_savedState.empty())
        PostRubyJob(std::make_shared<CTimedEventRunRubyLoadSave>(this, true, m_savedState));
    if (GetStatusText().IsEmpty())
        RunCode(false, true);
}

void CInstRubyEdit::WriteConnectors(CArchive& ar, bool inputs)
{
    const int count = inputs ? GetInputCount() : GetOutputCount();
    for (int j = 0; j < count; ++j) {
        CConnectorBase* connector = inputs ? static_cast<CConnectorBase*>(m_inputs[size_t(j)])
                                           : static_cast<CConnectorBase*>(m_outputs[size_t(j)]);
        ar << SHORT(connector->GetType()) << connector->GetLabel();
    }
}

void CInstRubyEdit::SaveBin(CArchive& ar)
{
    // A save job that gives no state (the interpreter off or busy) keeps the state that
    // was loaded, so that saving never loses it.
    auto save = std::make_shared<CTimedEventRunRubyLoadSave>(this, false);
    // Both tests are needed: the first says that the job was run, the second that it produced a
    // state. Otherwise m_savedState still holds what LoadBin read, and that is written back.
    if (PostRubyJob(save) && save->saved)
        m_savedState = save->blob;
    ar << m_state.text << m_width << m_height << m_statusHeight << m_restoreHeight << BYTE(m_rubyOff ? 1 : 0);
    ar << INT(GetInputCount()) << INT(GetOutputCount());
    WriteConnectors(ar, true);
    WriteConnectors(ar, false);
    ar << INT(m_savedState.size());
    if (!m_savedState.empty())
        ar.Write(m_savedState.data(), UINT(m_savedState.size()));
    // A schematic of an older version has no line marks to read after the state.
    if (IEngineServices* engine = Engine(); engine && engine->GetSchematicVersion() < kFirstVersionWithMarks)
        return;
    ar << INT(m_state.markers.size());
    for (const auto& [line, mark] : m_state.markers)
        ar << INT(line) << INT(mark);
}

// ---- lifecycle --------------------------------------------------------------------------

void CInstRubyEdit::Unregister()
{
    // Not at once: events that hold Ruby values are released on the interpreter thread.
    if (IEngineServices* engine = Engine())
        engine->CancelTimedEvents(this, false);
    CInst::Unregister();
    ClearError(GetParent());
}

// UpdateModuleErrorMark does nothing while a schematic loads, so an error found then gets its mark
// on the parent module here. The restart then posts jobs that bring the mark up to date.
void CInstRubyEdit::Register()
{
    if (!GetStatusText().IsEmpty())
        MarkError(GetParent());
    RestartCode();
}

// Removes the component for good. It is not deleted here, since Ruby may still hold an object that
// refers to it; the clean-up job decides when the deletion can happen.
void CInstRubyEdit::ClearConnectorsAndCleanup()
{
    IEngineServices* engine = Engine();
    if (!engine) {
        delete this; // a sample: it never had a Ruby side
        return;
    }
    // These steps must stay ahead of the post: the job reads both flags in CleanupRubyObject, and
    // m_cleanedUp tells it to hand the component over. The same flag makes PostRubyJob refuse
    // every later job.
    m_collectAfterCleanup = !engine->IsLoading();
    DetachForLaterDeletion();
    m_cleanedUp = true;
    PostCleanup();
}

void CInstRubyEdit::PostCleanup()
{
    // Past the Ruby-off filter: a switched-off component lets go of its Ruby side too.
    switch (GetRubyHost().Post(CTimedEventCleanupRuby::ForDetached(this), EffectiveTimeoutSetting())) {
    case CRubyHost::PostOutcome::completed:
    case CRubyHost::PostOutcome::abandoned: // it runs later and hands the component over then
        break;
    case CRubyHost::PostOutcome::refused: // no interpreter holds anything of it
        GetRubyHost().DeleteWhenIdle(this);
        break;
    case CRubyHost::PostOutcome::dropped: // the interpreter was busy: again from our UI thread
        // Capturing this is possible because the component is handed over for deletion only by a
        // clean-up that has run, and a dropped one has not. The retry goes through the same switch
        // again.
        PostToUiThread([this] { PostCleanup(); });
        break;
    }
}

void CInstRubyEdit::OnAttach()
{
    CInst::OnAttach();
    if (CodeHasMethods())
        CallRubyMethod(CString("ready"));
}

void CInstRubyEdit::OnReinsert()
{
    m_schematic.OnCodeEditorClosed();
    CInst::OnReinsert();
}

// Starts the code afresh, as after an edit or when it is switched back on: old watches go, the
// code runs with init, then ready is called. The view inputs are asked to redraw last, so that the
// painting finds the new methods.
void CInstRubyEdit::RestartCode()
{
    ClearWatches();
    RunCode(true, true);
    CallRubyMethod(CString("ready"));
    const CallId id = NextTriggerId();
    for (CConnectorIn* input : m_inputs) {
        if (input->GetType() == ctView)
            input->R2L_Redraw(id);
    }
}

bool CInstRubyEdit::HasError()
{
    return !GetStatusText().IsEmpty();
}

// Switches the code off or on. The exchange makes the change and the test one step, so of several
// threads switching off at once only one clears the texts and sets the message.
void CInstRubyEdit::SetRubyOff(bool off, bool withMessage)
{
    // Posting threads switch it off too (a dropped job, the event limit, a time-out).
    if (m_rubyOff.exchange(off) == off)
        return;
    if (off) {
        // Clears the old status first, so that a switch-off without a message leaves no error
        // showing. With one, the message itself counts as the status text, and HasError is then
        // true.
        SetStatusText(CString(), -1);
        {
            CSingleLock lock(&m_lock, TRUE);
            m_resultText = CString();
            m_hasResult = false;
        }
        if (withMessage) {
            SetStatusText(CString(kSwitchOffMessage), -1);
            if (IEngineServices* engine = Engine(); engine && !engine->IsLoading())
                MarkError(GetParent());
        }
    } else {
        // The flag is already false at this point, so the jobs that RestartCode posts pass the
        // filter in PostRubyJob.
        RestartCode();
    }
    InvalidateEditor();
}

void CInstRubyEdit::InvalidateEditor()
{
    // The frame, the tab and the status area change. Off the window's thread this only
    // records the repaint for the window's next flush.
    if (IEngineServices* engine = Engine())
        engine->InvalidateView(this, false, Gdiplus::Rect(), false, false);
}

// ---- jobs -------------------------------------------------------------------------------

int CInstRubyEdit::EffectiveTimeoutSetting() const
{
    // A negative timeout means that the component has none of its own and follows the options;
    // zero is a setting of its own and is passed on.
    return m_timeout >= 0 ? m_timeout : GetOptions().rubyTimeout;
}

// The gate for the jobs that stop when the component is switched off. It returns whether the host
// ran the job, and it keeps the shown error and the mark on the module in step with the outcome.
bool CInstRubyEdit::PostRubyJob(const std::shared_ptr<CTimedEventBase>& job)
{
    if (m_cleanedUp)
        return false; // removed for good: its clean-up was its last job
    // The name is asked only when it matters (off, or an error shown): asking makes a
    // text, and a post from an audio block must allocate nothing.
    if (m_rubyOff) {
        const CString name = job->GetName();
        // A component switched off still parses text, and it still loads and saves its state if
        // the options ask for that. Other jobs end here without reaching the host.
        const bool passes =
            name == "RunRubyParseText" || (name == "RunRubyLoadSave" && GetOptions().saveIoOfStoppedRuby);
        if (!passes)
            return false;
    }
    // An empty name copies without allocating; a job's name is made only after an error.
    if (const CString errorJob = ErrorJob(); !errorJob.IsEmpty() && job->GetName() == errorJob)
        SetStatusText(CString(), -1);
    // Comparing counts and not texts shows whether this job touched the status, even when it set
    // the same message again. If an error stands afterwards, the job's name is kept, and the next
    // job of that name clears the error before it runs.
    const uint32_t changesBefore = StatusChanges();
    const bool result = GetRubyHost().PostJob(job, EffectiveTimeoutSetting());
    if (StatusChanges() != changesBefore && HasError())
        SetErrorJob(job->GetName());
    UpdateModuleErrorMark();
    return result;
}

uint32_t CInstRubyEdit::StatusChanges()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_statusChanges;
}

CString CInstRubyEdit::ErrorJob()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_errorJob;
}

void CInstRubyEdit::SetErrorJob(CString name)
{
    CSingleLock lock(&m_lock, TRUE);
    m_errorJob = std::move(name);
}

namespace {
// Posts the kept job of the slot after `set` filled it, or a job of its own that `make`
// makes when another post holds the kept one.
template <class Job, class Set, class Make>
bool PostKeptJob(CInstRubyEdit& component, RubyJobSlot<Job>& slot, Set set, Make make, bool filtered)
{
    // Take gives null while another post holds the kept job. A nested or parallel post therefore
    // works on a job of its own and never overwrites the values of the one under way.
    std::shared_ptr<Job> job = slot.Take();
    const bool kept = job != nullptr;
    if (kept)
        set(*job);
    else
        job = make();
    const bool ran = filtered ? component.PostRubyJob(job)
                              : GetRubyHost().PostJob(job, component.EffectiveTimeoutSetting());
    // Our reference goes before the slot is given back, so this post no longer holds the job when
    // the next one takes it. A job made here was never in the slot and must not be given to it.
    job.reset();
    if (kept)
        slot.Give();
    return ran;
}
} // namespace

bool CInstRubyEdit::PostSetOutValue(int output, int32_t pendingKey, RubyValue value)
{
    return PostKeptJob(
        *this, m_setOutValueJob, [&](CTimedEventRunRubySetOutValue& job) { job.Set(output, pendingKey, value); },
        [&] { return std::make_shared<CTimedEventRunRubySetOutValue>(this, output, pendingKey, value); }, true);
}

bool CInstRubyEdit::PostSetOutFloat(int output, int32_t pendingKey, float value)
{
    // Sends a plain number so that no Ruby value has to be made on the posting thread. The spare
    // job is built with nil, and SetFloat then puts the number in its place.
    return PostKeptJob(
        *this, m_setOutValueJob, [&](CTimedEventRunRubySetOutValue& job) { job.SetFloat(output, pendingKey, value); },
        [&] {
            auto job = std::make_shared<CTimedEventRunRubySetOutValue>(this, output, pendingKey, RubyNilValue());
            job->SetFloat(output, pendingKey, value);
            return job;
        },
        true);
}

bool CInstRubyEdit::PostScheduledMethod(const CString& method, RubyValue arguments, int32_t pendingKey)
{
    return PostKeptJob(
        *this, m_scheduledMethodJob,
        [&](CTimedEventRunRubyScheduledMethod& job) { job.Set(method, arguments, pendingKey); },
        [&] { return std::make_shared<CTimedEventRunRubyScheduledMethod>(this, method, arguments, pendingKey); }, true);
}

bool CInstRubyEdit::PostReleasePendingValue(int32_t pendingKey)
{
    // Passes false to go round the filter: a pending value has to be let go even when the
    // component is switched off or removed, or its hash would keep it alive.
    return PostKeptJob(
        *this, m_releasePendingJob, [&](CTimedEventReleasePendingValue& job) { job.Set(pendingKey); },
        [&] { return std::make_shared<CTimedEventReleasePendingValue>(this, pendingKey); }, false);
}

void CInstRubyEdit::UpdateModuleErrorMark()
{
    IEngineServices* engine = Engine();
    if (!engine || engine->IsLoading())
        return;
    if (HasError())
        MarkError(GetParent());
    else
        ClearError(GetParent());
}

// Runs a method of the user's object by name and waits for the outcome. If the job did not run, a
// result that was asked for is set to an empty argument, so the caller never reads an old value.
bool CInstRubyEdit::CallRubyMethod(const CString& method, std::initializer_list<CRubyArg> arguments, CRubyArg* result)
{
    auto job = std::make_shared<CTimedEventRunRubyMethod>(this, method, arguments);
    const bool ran = PostRubyJob(job);
    if (result)
        *result = ran ? job->result : CRubyArg();
    return ran;
}

bool CInstRubyEdit::RunCode(bool runInit, bool reset)
{
    // Code in the module of this name is evaluated at the top level and not on the component's own
    // object; ExecuteCode makes that choice from the flag.
    const bool global = GetParent() && GetParent()->GetName() == "___SYSTEM___";
    return PostRubyJob(std::make_shared<CTimedEventRunRuby>(this, runInit, global, reset));
}

// ---- texts ------------------------------------------------------------------------------

CString CInstRubyEdit::GetStatusText()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_statusText;
}

int CInstRubyEdit::GetErrorLine()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_errorLine;
}

// Sets the text and its line together; callers pass -1 for a text that belongs to no line. The
// refresh is queued after the lock is released, so that no engine call is made under it.
void CInstRubyEdit::SetStatusText(const CString& text, int line)
{
    bool lineChanged = false;
    {
        CSingleLock lock(&m_lock, TRUE);
        m_statusText = text;
        lineChanged = line != m_errorLine;
        m_errorLine = line;
        // Counts even when the text stays the same, since PostRubyJob uses it to learn that a job
        // reported something.
        ++m_statusChanges;
    }
    QueueEditorRefresh(lineChanged);
}

void CInstRubyEdit::QueueEditorRefresh(bool lineChanged)
{
    // The exchange stands before lineChanged on purpose: it collects a refresh owed from earlier
    // even if this call has a changed line of its own, so the two become one refresh. Without an
    // engine the debt stays untouched.
    IEngineServices* engine = Engine();
    if (!engine || m_cleanedUp || !(m_refreshOwed.exchange(false) || lineChanged))
        return;
    // On a thread busy with one of the tracked activities nothing is allocated or posted. The
    // refresh is noted as owed, and the next status text set on an ordinary thread sends it.
    if (CurrentThreadActivity() != ThreadActivity::other) {
        m_refreshOwed = true;
        return;
    }
    auto* refresh = new CTimedEventRefreshRubyEditor(this);
    refresh->SetTime(engine->GetEventTime());
    engine->PostWindowEvent(refresh);
}

CString CInstRubyEdit::GetResultText()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_resultText;
}

bool CInstRubyEdit::HasResult()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_hasResult;
}

// ---- interpreter thread -----------------------------------------------------------------

VALUE CInstRubyEdit::GetRubyValue(RubyColumn column) const
{
    return GetRubyHost().Values().Get(m_row, column);
}

void CInstRubyEdit::ReportRubyError(const RubyCallOutcome& failure, const char* method)
{
    if (!GetStatusText().IsEmpty())
        return; // the first error stays until the next run clears it
    const RubyErrorText error = MakeRubyErrorText(failure.error, FirstBacktraceLine(failure.exception), method ? method : "");
    SetStatusText(FromStd(error.text), error.line);
}

// Gives the component its row and fills it once. Later calls return early, so values already
// received survive a re-run; only CleanupRubyObject allows the arrays to be built again.
void CInstRubyEdit::CreateValueArrays()
{
    RubyValueTable& values = GetRubyHost().Values();
    if (m_row == RubyValueTable::kNoRow)
        m_row = values.NewRow(kColumns);
    if (m_arraysCreated)
        return;
    VALUE ins = rb_ary_new();
    // Each input starts with an empty value of its type, so code that runs before anything arrives
    // can already calculate with it. Types without a natural empty value, such as a pen or a view,
    // start as nil.
    for (CConnectorIn* input : m_inputs) {
        switch (input->GetType()) {
        case ctString: rb_ary_push(ins, RubyStringFromText({})); break;
        case ctFloat: rb_ary_push(ins, DBL2NUM(0.0)); break;
        case ctInt: rb_ary_push(ins, INT2FIX(0)); break;
        case ctBoolean: rb_ary_push(ins, Qfalse); break;
        case ctFloatArray:
        case ctIntArray:
        case ctStringArray: rb_ary_push(ins, rb_ary_new()); break;
        default: rb_ary_push(ins, Qnil); break;
        }
    }
    values.Set(m_row, colIns, ins);
    values.Set(m_row, colOuts, rb_ary_new());
    values.Set(m_row, colPending, rb_hash_new());
    // Mirrors the first element as the value of @in. Without inputs rb_ary_entry is out of range
    // and gives nil.
    values.Set(m_row, colInput, rb_ary_entry(ins, 0));
    m_arraysCreated = true;
}

// Makes the Ruby object on first use and points the global variables at this component's row. They
// are shared by all components, so each run binds them again.
void CInstRubyEdit::BindGlobalVariables()
{
    RubyValueTable& values = GetRubyHost().Values();
    if (m_row == RubyValueTable::kNoRow)
        m_row = values.NewRow(kColumns);
    // An existing object is kept, because the user's instance variables and methods live on it and
    // have to outlast a re-run.
    if (NIL_P(values.Get(m_row, colObject)))
        values.Set(m_row, colObject, NewRubyEditObject(this));
    BindRubyEditGlobals(m_row);
    m_variablesBound = true;
}

// Copies the held values into instance variables before user code runs. Besides the fixed names,
// each labelled connector gets its own: an input 1 labelled "gain" can be read as @gain, with the
// value of @ins[1].
void CInstRubyEdit::SetupInstanceVariables()
{
    VALUE object = GetRubyValue(colObject);
    VALUE ins = GetRubyValue(colIns);
    VALUE outs = GetRubyValue(colOuts);
    // Needs at least one input and an earlier CreateValueArrays and BindGlobalVariables; otherwise
    // it leaves the object's variables, those for outputs included, as they are.
    if (GetInputCount() == 0 || NIL_P(ins) || NIL_P(object))
        return;
    rb_ivar_set(object, rb_intern("@in"), GetRubyValue(colInput));
    rb_ivar_set(object, rb_intern("@ins"), ins);
    rb_ivar_set(object, rb_intern("@outs"), outs);
    rb_ivar_set(object, rb_intern("@this"), object);
    // Bounded by both lengths, since connectors and Ruby array can differ for a while, for example
    // when an input was added and the array not yet extended. Outputs follow inputs, so a label
    // used on both sides ends with the output's value.
    for (int i = 0; i < GetInputCount() && i < RARRAY_LEN(ins); ++i) {
        const CString label = m_inputs[size_t(i)]->GetLabel();
        if (!IsReservedLabel(label))
            rb_ivar_set(object, rb_intern(("@" + ToStd(label)).c_str()), rb_ary_entry(ins, i));
    }
    for (int i = 0; i < GetOutputCount() && i < RARRAY_LEN(outs); ++i) {
        const CString label = m_outputs[size_t(i)]->GetLabel();
        if (!IsReservedLabel(label))
            rb_ivar_set(object, rb_intern(("@" + ToStd(label)).c_str()), rb_ary_entry(outs, i));
    }
}

void CInstRubyEdit::SetOutputValue(int index, VALUE value)
{
    VALUE outs = GetRubyValue(colOuts);
    if (NIL_P(outs) || index < 0)
        return;
    // Ruby extends the array with nil when the index lies beyond its end, so an output can be
    // stored before any lower one. The instance variable is updated as well, or the code would
    // read the old value under the label.
    rb_ary_store(outs, index, value);
    if (index < GetOutputCount()) {
        const CString label = m_outputs[size_t(index)]->GetLabel();
        if (!IsReservedLabel(label))
            rb_ivar_set(GetRubyValue(colObject), rb_intern(("@" + ToStd(label)).c_str()), value);
    }
}

// An empty argument means that nothing arrived and keeps the old value. The work runs inside
// RubyProtect because storing and converting can raise, and a Ruby exception must not jump through
// the C++ frames above.
void CInstRubyEdit::SetInputValue(int index, const CRubyArg& value)
{
    if (value.GetType() == CRubyArg::kNone || index < 0)
        return;
    RubyProtect([&] {
        CreateValueArrays();
        VALUE ins = GetRubyValue(colIns);
        rb_ary_store(ins, index, value.ToRuby());
        // The first input is held twice, in the array and as @in, so both have to change together.
        if (index == 0)
            GetRubyHost().Values().Set(m_row, colInput, rb_ary_entry(ins, 0));
        return Qnil;
    });
}

// The way into user code on the component's object. It applies the time allowed for the current
// job, and a call cut off by it also switches the component off.
RubyCallOutcome CInstRubyEdit::CallUserCode(VALUE receiver, ID method, int argc, const VALUE* argv)
{
    return SwitchedOffWhenCut(RubyCallWithTimeout(receiver, method, argc, argv, GetRubyHost().GetCurrentUserCodeMs()));
}

RubyCallOutcome CInstRubyEdit::SwitchedOffWhenCut(RubyCallOutcome outcome)
{
    // Code that outlived its time-out would take as long again at the next input: the
    // component stops running it until the user switches it back on.
    if (outcome.timedOut)
        SetRubyOff(true, true);
    return outcome;
}

// Asks the object how many arguments a method takes; as in Ruby, a negative count means optional
// or any number. -999 stands for no method, and a failed question gives 0, so the method is then
// called without arguments.
int CInstRubyEdit::MethodArgCount(const CString& method)
{
    constexpr int kNoMethod = -999;
    const VALUE object = GetRubyValue(colObject);
    if (NIL_P(object))
        return kNoMethod;
    VALUE name = Qnil;
    if (!RubyProtect([&] { return name = RubyStringFromText(ToStd(method)); }).ok)
        return 0;
    RubyCallOutcome arity = RubyCallWithTimeout(object, rb_intern("methodArgCount"), 1, &name,
                                                GetRubyHost().GetCurrentUserCodeMs());
    return arity.ok && FIXNUM_P(arity.value) ? int(FIX2LONG(arity.value)) : 0;
}

// Returns how many arguments to pass and the index of the first. Examples with 3 offered: a method
// taking 2 gets the last two, {2, 1}; event taking 2 gets the first two, {2, 0}; event taking 1
// gets just the connector, {1, 0}.
std::pair<int, int> CInstRubyEdit::ArgumentsTaken(const CString& method, int arity, int count)
{
    if (arity == 0)
        return {0, 0};
    // A method that takes at least what is offered gets it all. If it requires more, Ruby raises
    // its own argument error, which is then reported like any other.
    if (arity >= count || count <= 1)
        return {count, 0};
    // Fewer taken than offered (or any number): one argument fewer; the first goes, but
    // event keeps the connector reference, and the value unless it takes one argument.
    if (method == "event")
        return {arity == 1 ? 1 : 2, 0};
    return {count - 1, 1};
}

// Calls a method of the user's object in three protected steps: fill the variables, convert the
// arguments, call. The result is written only after a successful call, so a failure leaves it as
// the caller set it.
void CInstRubyEdit::ExecuteMethod(CRubyArg* result, const CString& method, int count, const CRubyArg* arguments)
{
    if (!RubyProtect([&] {
             SetupInstanceVariables();
             return Qnil;
         }).ok)
        return;
    const int arity = MethodArgCount(method);
    if (arity == -999)
        return; // no such method: nothing is called, nothing is wrong
    // The count is capped at the size of the fixed array below, so the conversion loop cannot
    // write past its end.
    const auto span = ArgumentsTaken(method, arity, std::min(count, CTimedEventRunRubyMethod::kMaxArguments));
    const int taken = span.first;
    const int first = span.second;
    std::array<VALUE, CTimedEventRunRubyMethod::kMaxArguments> values{};
    // Converted before the call (a conversion may raise), on the stack the collector scans.
    if (!RubyProtect([&] {
             for (int i = 0; i < taken; ++i)
                 values[size_t(i)] = arguments[first + i].ToRuby();
             return Qnil;
         }).ok)
        return;
    const RubyCallOutcome outcome =
        CallUserCode(GetRubyValue(colObject), rb_intern(ToStd(method).c_str()), taken, values.data());
    // A call that was cut off has switched the component off and left its own message, so the
    // outcome is not reported on top of it.
    if (m_rubyOff)
        return;
    if (!outcome.ok)
        ReportRubyError(outcome, ToStd(method).c_str());
    else if (result)
        result->FromRuby(outcome.value);
}

// Runs a method whose arguments were kept in Ruby since it was scheduled. They come as one array;
// a method taking 2 of 3 gets the first two. Anything other than an array counts as no arguments.
void CInstRubyEdit::ExecuteScheduledMethod(const CString& method, VALUE arguments, int32_t pendingKey)
{
    const int arity = RubyProtect([&] {
                          SetupInstanceVariables();
                          return Qnil;
                      }).ok
                          ? MethodArgCount(method)
                          : -999;
    if (arity != -999) {
        std::vector<VALUE> values;
        if (RB_TYPE_P(arguments, T_ARRAY)) {
            const long length = RARRAY_LEN(arguments);
            // A method of any number of arguments takes them all.
            const long taken = arity < 0 ? length : std::min<long>(arity, length);
            for (long i = 0; i < taken; ++i)
                values.push_back(RARRAY_AREF(arguments, i)); // kept alive by the pending values
        }
        const RubyCallOutcome outcome =
            CallUserCode(GetRubyValue(colObject), rb_intern(ToStd(method).c_str()), int(values.size()), values.data());
        if (!m_rubyOff && !outcome.ok)
            ReportRubyError(outcome, ToStd(method).c_str());
    }
    // Done last, since the pending values keep the arguments alive during the call, and also done
    // when the method is missing or failed, so that the entry does not stay behind. A key of -1
    // means that nothing was held.
    if (pendingKey != -1)
        RubyProtect([&] {
            ReleasePendingValue(pendingKey);
            return Qnil;
        });
}

// Keeps a value reachable for the garbage collector while only its number travels through jobs and
// events. The entry remains until ReleasePendingValue is called with the same key.
void CInstRubyEdit::HoldPendingValue(int32_t key, VALUE value)
{
    VALUE pending = GetRubyValue(colPending);
    if (RB_TYPE_P(pending, T_HASH))
        rb_hash_aset(pending, INT2FIX(key), value);
}

VALUE CInstRubyEdit::GetPendingValue(int32_t key)
{
    VALUE pending = GetRubyValue(colPending);
    return RB_TYPE_P(pending, T_HASH) ? rb_hash_lookup(pending, INT2FIX(key)) : Qnil;
}

void CInstRubyEdit::ReleasePendingValue(int32_t key)
{
    VALUE pending = GetRubyValue(colPending);
    if (RB_TYPE_P(pending, T_HASH))
        rb_hash_delete(pending, INT2FIX(key));
}

// Runs the whole code: clear the old outcome, prepare the Ruby side, drop old methods, evaluate,
// look for event and init, call init if asked, then publish the result. Each failure ends the run
// with its error as status, and init is called only after the code itself succeeded.
void CInstRubyEdit::ExecuteCode(bool runInit, bool global, bool resetMethods)
{
    SetStatusText(CString(), -1);
    {
        CSingleLock lock(&m_lock, TRUE);
        m_resultText = CString();
        m_hasResult = false;
    }
    // Read once at the start; the evaluation at the top level gets it directly, while CallUserCode
    // asks the host itself.
    const int bound = GetRubyHost().GetCurrentUserCodeMs();
    RubyCallOutcome prepared = RubyProtect([&] {
        CreateValueArrays();
        BindGlobalVariables();
        SetupInstanceVariables();
        return Qnil;
    });
    if (!prepared.ok) {
        ReportRubyError(prepared, "");
        return;
    }
    VALUE object = GetRubyValue(colObject);
    // A method deleted from the text would otherwise live on from the run before. Code at the top
    // level is left out, since its definitions do not belong to this object alone.
    if (!global && resetMethods) {
        // Every input change re-runs the whole code on fresh method definitions.
        RubyProtect([&] {
            VALUE text = RubyStringFromText("singleton_methods(false).each { |m| singleton_class.send(:remove_method, m) }");
            return rb_funcall(object, rb_intern("instance_eval"), 1, text);
        });
    }
    RubyCallOutcome run;
    if (!m_state.text.IsEmpty()) {
        if (global) {
            run = SwitchedOffWhenCut(RubyEvalBounded(ToStd(m_state.text), bound));
        } else {
            VALUE text = Qnil;
            RubyProtect([&] { return text = RubyStringFromText(ToStd(m_state.text)); });
            run = CallUserCode(object, rb_intern("brkwEvalProc"), 1, &text);
        }
    }
    if (m_rubyOff)
        return;
    if (!run.ok) {
        ReportRubyError(run, "");
        return;
    }
    // Remembered for DeliverValue, which then sends each input to event instead of running all the
    // code again. The argument 1 makes private methods count too.
    m_hasEventMethod = RubyProtect([&] { return rb_obj_respond_to(object, rb_intern("event"), 1) ? Qtrue : Qfalse; })
                           .value == Qtrue;
    const bool hasInit =
        RubyProtect([&] { return rb_obj_respond_to(object, rb_intern("init"), 1) ? Qtrue : Qfalse; }).value == Qtrue;
    if (runInit && hasInit) {
        RubyCallOutcome init = CallUserCode(object, rb_intern("init"), 0, nullptr);
        if (m_rubyOff)
            return;
        if (!init.ok) {
            ReportRubyError(init, "init");
            return;
        }
    }
    RubyCallOutcome text = RubyProtect([&] { return rb_obj_as_string(run.value); });
    // Result and status are written under one lock, so that GetStatusContent never shows a new
    // result beside an old error. The conversion to text comes before it, because it can run Ruby
    // code.
    CSingleLock lock(&m_lock, TRUE);
    m_resultText = text.ok ? CString(RSTRING_PTR(text.value), int(RSTRING_LEN(text.value))) : CString();
    m_hasResult = !NIL_P(run.value);
    m_statusText = CString();
    m_errorLine = -1;
}

// Serves both directions through blob: loading hands its bytes to doLoad, saving replaces them
// with what doSave returns. Loading creates the object if needed, while saving has nothing to ask
// without one and leaves the blob alone.
void CInstRubyEdit::ExecuteLoadSave(std::string& blob, bool load)
{
    RubyCallOutcome prepared = RubyProtect([&] {
        if (load)
            BindGlobalVariables();
        else if (m_row == RubyValueTable::kNoRow || NIL_P(GetRubyValue(colObject)))
            return Qfalse;
        SetupInstanceVariables();
        return Qtrue;
    });
    if (!prepared.ok || prepared.value != Qtrue)
        return;
    VALUE object = GetRubyValue(colObject);
    if (load) {
        VALUE text = Qnil;
        RubyProtect([&] { return text = RubyStringFromBytes(blob.data(), long(blob.size())); });
        RubyCallOutcome loaded = CallUserCode(object, rb_intern("doLoad"), 1, &text);
        if (!loaded.ok)
            ReportRubyError(loaded, "loadState");
        return;
    }
    RubyCallOutcome saved = CallUserCode(object, rb_intern("doSave"), 0, nullptr);
    if (!saved.ok) {
        ReportRubyError(saved, "saveState");
        return;
    }
    // Only a string is a state. For any other answer, such as nil, the blob stays unchanged.
    if (RB_TYPE_P(saved.value, T_STRING))
        blob.assign(RSTRING_PTR(saved.value), size_t(RSTRING_LEN(saved.value)));
}

void CInstRubyEdit::CleanupRubyObject()
{
    // Fetched before the row is freed, as the object could not be found afterwards; the local
    // variable also keeps it alive on the stack during the hand-over below.
    const VALUE object = GetRubyValue(colObject);
    // $intern_ globals still on this component name nil slots from now on.
    UnbindRubyEditGlobals(m_row);
    GetRubyHost().Values().FreeRow(m_row);
    m_row = RubyValueTable::kNoRow;
    m_arraysCreated = false;
    m_variablesBound = false;
    // A clean-up that is not a removal stops here. The flags were reset, so a later run builds the
    // row, the arrays and the object anew.
    if (!m_cleanedUp)
        return;
    // Removed for good: deleted once its object is collected, or after this job when it
    // never had one.
    if (!HandOverToRubyEditObject(object, this))
        GetRubyHost().OnComponentReleased(this);
    if (m_collectAfterCleanup)
        GetRubyHost().CollectAfterJob();
}

// ---- the outputs, pulled from any thread ------------------------------------------------

template <class Take>
void CInstRubyEdit::ReadOutput(int output, RubyOutputRead::Kind kind, Take take, float scale)
{
    // The shared way of the R2L getters to read an output: post a read job, wait, and let take
    // pick the converted value out of it. A nested read finds the slot empty and uses its own job.
    std::shared_ptr<CTimedEventRunRubyReadOutput> job = m_readJob.Take();
    const bool kept = job != nullptr;
    if (!kept)
        job = std::make_shared<CTimedEventRunRubyReadOutput>(this);
    job->Set(output, kind);
    job->read.scale = scale;
    // Unfiltered: a component switched off still answers the values it holds.
    if (GetRubyHost().PostJob(job, EffectiveTimeoutSetting())) {
        // Must happen before the slot is given back, because take may swap buffers with the job,
        // and the next read would overwrite them.
        take(job->read);
    } else {
        // If the job did not run, take still gets a cleared record, so the getter answers with an
        // empty value and not with the one from the last read. The miss is counted.
        job->read.Clear();
        m_readMisses.fetch_add(1, std::memory_order_relaxed);
        take(job->read);
    }
    job.reset();
    if (kept)
        m_readJob.Give();
}

// Finds the storage of an output and creates it on first use. The lock covers the growth and the
// lookup, not the later use of the slot. The callers first make sure that the output has a
// connector of the right type.
CInstRubyEdit::OutputSlot& CInstRubyEdit::SlotOf(int output)
{
    CSingleLock lock(&m_slotLock, TRUE);
    if (size_t(output) >= m_outputSlots.size())
        m_outputSlots.resize(size_t(output) + 1);
    return m_outputSlots[size_t(output)];
}

bool CInstRubyEdit::R2L_GetBoolean(CallId, int16_t output)
{
    bool value = false;
    ReadOutput(output, RubyOutputRead::Kind::boolean, [&](RubyOutputRead& read) { value = read.boolean; });
    return value;
}

int CInstRubyEdit::R2L_GetInt(CallId, int16_t output)
{
    int value = 0;
    ReadOutput(output, RubyOutputRead::Kind::integer, [&](RubyOutputRead& read) { value = read.integer; });
    return value;
}

float CInstRubyEdit::R2L_GetFloat(CallId, int16_t output)
{
    float value = 0.0f;
    ReadOutput(output, RubyOutputRead::Kind::number, [&](RubyOutputRead& read) { value = read.number; });
    return value;
}

CString CInstRubyEdit::R2L_GetString(CallId, int16_t output)
{
    CString value;
    // Swaps instead of copying, as the text in the job is not needed after this read.
    ReadOutput(output, RubyOutputRead::Kind::text, [&](RubyOutputRead& read) { std::swap(value, read.text); });
    return value;
}

namespace {
bool OutputIs(CInst& component, int16_t output, int type)
{
    CConnectorOut* connector = component.GetOutputConnector(output);
    return connector && connector->GetType() == type;
}
} // namespace

// Returns a pointer into the output's slot, which keeps the ownership. The next read of the same
// output overwrites the area, so a caller that needs it longer has to copy it.
Gdiplus::RectF* CInstRubyEdit::R2L_GetArea(CallId, int16_t output)
{
    if (!OutputIs(*this, output, ctArea))
        return nullptr;
    OutputSlot& slot = SlotOf(output);
    ReadOutput(output, RubyOutputRead::Kind::area, [&](RubyOutputRead& read) {
        slot.area = Gdiplus::RectF(read.area[0], read.area[1], read.area[2], read.area[3]);
    });
    return &slot.area;
}

// The lists swap with the slot's: the job keeps the old buffers for its next read.
std::vector<int>* CInstRubyEdit::R2L_GetIntArray(CallId, int16_t output)
{
    if (!OutputIs(*this, output, ctIntArray))
        return nullptr;
    OutputSlot& slot = SlotOf(output);
    ReadOutput(output, RubyOutputRead::Kind::ints, [&](RubyOutputRead& read) { slot.ints.swap(read.ints); });
    return &slot.ints;
}

std::vector<float>* CInstRubyEdit::R2L_GetFloatArray(CallId, int16_t output)
{
    if (!OutputIs(*this, output, ctFloatArray))
        return nullptr;
    OutputSlot& slot = SlotOf(output);
    ReadOutput(output, RubyOutputRead::Kind::floats, [&](RubyOutputRead& read) { slot.floats.swap(read.floats); });
    return &slot.floats;
}

std::vector<CString>* CInstRubyEdit::R2L_GetStringArray(CallId, int16_t output)
{
    if (!OutputIs(*this, output, ctStringArray))
        return nullptr;
    OutputSlot& slot = SlotOf(output);
    ReadOutput(output, RubyOutputRead::Kind::texts, [&](RubyOutputRead& read) { slot.texts.swap(read.texts); });
    return &slot.texts;
}

Gdiplus::ARGB* CInstRubyEdit::R2L_GetColor(CallId, int16_t output)
{
    if (!OutputIs(*this, output, ctColour))
        return nullptr;
    OutputSlot& slot = SlotOf(output);
    bool has = false;
    ReadOutput(output, RubyOutputRead::Kind::colour, [&](RubyOutputRead& read) {
        has = read.hasColour;
        slot.colour = read.colour;
    });
    // The slot's colour is returned only when Ruby held one; null tells the caller that the output
    // has no colour, which a plain value could not express.
    return has ? &slot.colour : nullptr;
}

// The scale travels with the read job, so the pen is made for the zoom asked for. The slot owns
// it, and the next read of this output replaces it; the caller must neither delete nor keep it.
Gdiplus::Pen* CInstRubyEdit::R2L_GetPen(CallId, float scale, int16_t output)
{
    if (!OutputIs(*this, output, ctPen))
        return nullptr;
    OutputSlot& slot = SlotOf(output);
    ReadOutput(output, RubyOutputRead::Kind::pen, [&](RubyOutputRead& read) { slot.pen = std::move(read.pen); }, scale);
    return slot.pen.get();
}

Gdiplus::Font* CInstRubyEdit::R2L_GetFont(CallId, float scale, int16_t output)
{
    if (!OutputIs(*this, output, ctFont))
        return nullptr;
    OutputSlot& slot = SlotOf(output);
    ReadOutput(output, RubyOutputRead::Kind::font, [&](RubyOutputRead& read) { slot.font = std::move(read.font); },
               scale);
    return slot.font.get();
}

Gdiplus::StringFormat* CInstRubyEdit::R2L_GetStringFormat(CallId, int16_t output)
{
    if (!OutputIs(*this, output, ctStringFormat))
        return nullptr;
    OutputSlot& slot = SlotOf(output);
    ReadOutput(output, RubyOutputRead::Kind::format, [&](RubyOutputRead& read) { slot.format = std::move(read.format); });
    return slot.format.get();
}

Gdiplus::Bitmap* CInstRubyEdit::R2L_GetBitmap(CallId, int16_t output)
{
    if (!OutputIs(*this, output, ctBitmap))
        return nullptr;
    OutputSlot& slot = SlotOf(output);
    ReadOutput(output, RubyOutputRead::Kind::bitmap, [&](RubyOutputRead& read) { slot.bitmap = std::move(read.bitmap); });
    return slot.bitmap.get();
}

// ---- values into Ruby -------------------------------------------------------------------

double CInstRubyEdit::EventTime()
{
    IEngineServices* engine = Engine();
    return engine ? engine->GetEventTime() : 0.0;
}

// A trigger carries no value, so the current one is fetched from the connector by its type and
// then delivered. The last argument asks for the outputs set by the code to be collected and sent
// after the job.
void CInstRubyEdit::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < 0 || input >= GetInputCount() || m_rubyOff)
        return;
    CConnectorIn* connector = m_inputs[size_t(input)];
    if (connector->GetType() == ctValue)
        return; // its values arrive as timed events
    DeliverValue(input, CRubyArg::FromInput(*connector, id), EventTime(), true);
}

void CInstRubyEdit::L2R_Midi(CallId, CMidiMessage* message, int16_t input)
{
    if (!message || input < 0 || input >= GetInputCount() || m_rubyOff)
        return;
    // On an audio block: the kept job takes the record in place, so a short message
    // allocates nothing.
    DeliverValue(input, CRubyArg::Midi(*message), EventTime(), false);
}

// Delivers a timed event with the event's own time and not the current one, so code can tell
// exactly when it was due. Nothing is delivered before the component has its Ruby object.
void CInstRubyEdit::T_Event(CTimedEventBase* event, int16_t input)
{
    if (!event || input < 0 || input >= GetInputCount() || m_rubyOff || NIL_P(GetRubyValue(colObject)))
        return;
    if (event->GetKind() == CTimedEventBase::kindRubyValue) {
        // The kind alone does not prove the class, so the cast is checked and an event of another
        // class is passed over. Numbers travel as plain floats, other values as Ruby values.
        auto* valued = dynamic_cast<CTimedEventValue*>(event);
        if (valued)
            DeliverValue(input, valued->m_isFloat ? CRubyArg::Float(valued->m_float) : CRubyArg::Value(valued->m_value),
                         event->GetTime(), false);
    } else if (event->GetKind() == CTimedEventBase::kindMidi) {
        auto* midi = static_cast<CTimedEventMIDI*>(event);
        DeliverValue(input, CRubyArg::Midi(midi->GetMessage()), event->GetTime(), false);
    }
}

// After a change of type the old value no longer fits. Most types fetch the new one at once as if
// triggered; value and MIDI inputs have none to fetch and get nil instead.
void CInstRubyEdit::SetInputType(int index, int type)
{
    CInst::SetInputType(index, type);
    if (index < 0 || index >= GetInputCount())
        return;
    if (type != ctValue && type != ctMidi) {
        L2R_TriggerId(NextTriggerId(), int16_t(index));
        return;
    }
    if (!m_rubyOff)
        DeliverValue(index, CRubyArg::Value(RubyNilValue()), EventTime(), false);
}

// Brings one value to the code in one of two ways: through event, if the last run found such a
// method, or by storing it in the input and running all the code again without init.
void CInstRubyEdit::DeliverValue(int input, const CRubyArg& value, double time, bool collect)
{
    RubyDeferredOutputs* deferred = nullptr;
    std::shared_ptr<CTimedEventRunRubyEventMethod> eventJob;
    std::shared_ptr<CTimedEventRunRuby> rerunJob;
    bool keptEvent = false, keptRerun = false;
    if (m_hasEventMethod) {
        eventJob = m_eventJob.Take();
        keptEvent = eventJob != nullptr;
        if (!keptEvent)
            eventJob = std::make_shared<CTimedEventRunRubyEventMethod>(this, CRubyArg(), CRubyArg(), CRubyArg());
        eventJob->Connector().SetConnectorRef(input, m_inputs[size_t(input)]->GetLabel());
        eventJob->Value() = value;
        eventJob->SetTime(time);
        eventJob->SetCollecting(collect);
        // Only a job that ran may have outputs to send. The pointer refers into that job, which is
        // why the job must stay alive and taken until the sending below is over.
        if (PostRubyJob(eventJob))
            deferred = &eventJob->deferred;
    } else {
        rerunJob = m_rerunJob.Take();
        keptRerun = rerunJob != nullptr;
        if (!keptRerun)
            rerunJob = std::make_shared<CTimedEventRunRuby>(this, false, false, true);
        rerunJob->SetInput(int16_t(input), value);
        rerunJob->SetCollecting(collect);
        if (PostRubyJob(rerunJob))
            deferred = &rerunJob->deferred;
        InvalidateEditor();
    }
    if (deferred && collect)
        SendDeferredOutputs(*deferred);
    // Released in the same order as in PostKeptJob: first the references, then the slots, and only
    // those slots whose job was taken.
    eventJob.reset();
    rerunJob.reset();
    if (keptEvent)
        m_eventJob.Give();
    if (keptRerun)
        m_rerunJob.Give();
}

void CInstRubyEdit::SendDeferredOutputs(RubyDeferredOutputs& deferred)
{
    // The job's lists are read after it ended; a downstream trigger that comes back here
    // posts a job of its own (the kept one is still taken), so they stay as they are.
    for (size_t i = 0; i < deferred.outputs.size() && i < deferred.keys.size(); ++i) {
        const int output = deferred.outputs[i];
        if (output < 0 || output >= GetOutputCount())
            continue;
        // The value is stored before its trigger goes out, since the receiver pulls it back during
        // that trigger. With outputs 0 and 1, output 0 is stored and triggered before output 1 is
        // touched. The key names the value held in Ruby; the nil only fills the argument.
        PostSetOutValue(output, deferred.keys[i], RubyNilValue());
        if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
            connector->L2R_TriggerId(NextTriggerId());
    }
}

// ---- interpreter thread: for RubyEdit's natives -----------------------------------------

void CInstRubyEdit::SetWatch(const CString& name, const CString& text)
{
    CSingleLock lock(&m_lock, TRUE);
    // A watch without a name gets a common one, so a second unnamed watch replaces the first.
    m_watches[name.IsEmpty() ? CString("Quick Watch") : name] = text;
}

void CInstRubyEdit::ClearWatches()
{
    CSingleLock lock(&m_lock, TRUE);
    m_watches.clear();
}

std::map<CString, CString> CInstRubyEdit::GetWatches()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_watches;
}

// Changes the fields directly, so neither the change count nor the editor refresh of SetStatusText
// is set off.
void CInstRubyEdit::ClearErrors()
{
    CSingleLock lock(&m_lock, TRUE);
    m_statusText = CString();
    m_errorLine = -1;
    m_resultText = CString();
    m_hasResult = false;
}

namespace {
// Turns what Ruby code gives as a connector into its index: a RubyEditConnector stands for its
// @index, an integer for itself, a string for the first connector with that label. Unknown labels
// and indexes out of range give -1.
template <class Connectors>
int FindConnector(const Connectors& connectors, VALUE designation)
{
    if (RB_TYPE_P(designation, T_OBJECT) && RubyIsClass(designation, "RubyEditConnector"))
        designation = rb_ivar_get(designation, rb_intern("@index"));
    if (RB_INTEGER_TYPE_P(designation)) {
        const int index = RubyToInt(designation);
        return index >= 0 && size_t(index) < connectors.size() ? index : -1;
    }
    // Raising leaves by a jump that skips destructors, so it has to come before the CString is
    // made. It also means that callers must be running under Ruby's protection.
    Check_Type(designation, T_STRING); // raises TypeError
    const CString name(RSTRING_PTR(designation), int(RSTRING_LEN(designation)));
    for (size_t i = 0; i < connectors.size(); ++i)
        if (connectors[i]->GetLabel() == name)
            return int(i);
    return -1;
}
} // namespace

int CInstRubyEdit::FindRubyOutput(VALUE designation)
{
    return FindConnector(m_outputs, designation);
}

int CInstRubyEdit::FindRubyInput(VALUE designation)
{
    return FindConnector(m_inputs, designation);
}

// ---- the view chain ---------------------------------------------------------------------

CConnectorIn* CInstRubyEdit::ViewInput(int index)
{
    // The view requests below rely on null here to pass over inputs that are missing or of another
    // type.
    if (index < 0 || index >= GetInputCount() || m_inputs[size_t(index)]->GetType() != ctView)
        return nullptr;
    return m_inputs[size_t(index)];
}

namespace {
template <class Each>
void ForEachViewInput(CInstRubyEdit& component, Each each)
{
    for (int i = 0; i < component.GetInputCount(); ++i)
        if (CConnectorIn* input = component.ViewInput(i))
            each(*input);
}

// Answers come from the first view input alone, even if its answer is null; the others are not
// asked. Requests without an answer go to every view input through ForEachViewInput.
template <class Ask>
auto FirstViewInputAnswer(CInstRubyEdit& component, Ask ask) -> decltype(ask(std::declval<CConnectorIn&>()))
{
    for (int i = 0; i < component.GetInputCount(); ++i)
        if (CConnectorIn* input = component.ViewInput(i))
            return ask(*input);
    return nullptr;
}
} // namespace

void CInstRubyEdit::R2L_SetMouseCapture(CallId id, CLink*, int16_t)
{
    ForEachViewInput(*this, [&](CConnectorIn& input) { input.R2L_SetMouseCapture(id); });
}

void CInstRubyEdit::R2L_ReleaseMouseCapture(CallId id, int16_t)
{
    ForEachViewInput(*this, [&](CConnectorIn& input) { input.R2L_ReleaseMouseCapture(id); });
}

void CInstRubyEdit::R2L_Redraw(CallId id, int16_t)
{
    ForEachViewInput(*this, [&](CConnectorIn& input) { input.R2L_Redraw(id); });
}

void CInstRubyEdit::R2L_RedrawArea(CallId id, Gdiplus::RectF* area, int16_t)
{
    ForEachViewInput(*this, [&](CConnectorIn& input) { input.R2L_RedrawArea(id, area); });
}

Gdiplus::RectF* CInstRubyEdit::R2L_GetViewArea(CallId id, int16_t)
{
    return FirstViewInputAnswer(*this, [&](CConnectorIn& input) { return input.R2L_GetViewArea(id); });
}

CSchematicControlArea* CInstRubyEdit::R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom, int16_t)
{
    return FirstViewInputAnswer(*this, [&](CConnectorIn& input) { return input.R2L_GetWndArea(id, area, zoom); });
}

CInstModuleGui* CInstRubyEdit::R2L_GetModuleGui(CallId id, int16_t)
{
    return FirstViewInputAnswer(*this, [&](CConnectorIn& input) { return input.R2L_GetModuleGui(id); });
}

// ---- the answers to GUI requests --------------------------------------------------------

void CInstRubyEdit::OnInPanelEditChanged(const CString& text)
{
    // The request number goes along so that Ruby code can match the text to the edit it asked for.
    // OnInPanelEditFinished passes the same number.
    CallRubyMethod(CString("editChanged"), {CRubyArg::Int(m_editRequestId), CRubyArg::String(text)});
}

void CInstRubyEdit::OnInPanelEditFinished(const CString& text)
{
    CallRubyMethod(CString("editFinished"), {CRubyArg::Int(m_editRequestId), CRubyArg::String(text)});
    InvalidateEditor();
}

// ---- the code editor --------------------------------------------------------------------

float CInstRubyEdit::GetFontHeight()
{
    const CInstCustom* module = GetParent();
    return module ? module->GetZoom() * 2.0f : 2.0f;
}

void CInstRubyEdit::OnTextChanged()
{
    RestartCode();
    RefreshEditor();
    InvalidateEditor();
}

// Takes over the edited state and records both versions for the history. It does not run the code;
// that happens in OnTextChanged, or in SetEditorState when a state is put back.
void CInstRubyEdit::OnEditFinished(CMultiLineStateData* before, CMultiLineStateData* after)
{
    if (!before || !after)
        return;
    m_state = *after;
    RubyEditRecordCodeChange(this, *before, *after);
    m_schematic.OnCodeEditorClosed();
    InvalidateEditor();
    m_schematic.PlaySnippetSlide(false);
}

// The restart must come before RefreshEditor, which sets the error mark from the line that this
// run reported.
void CInstRubyEdit::SetEditorState(const CMultiLineStateData& state)
{
    m_state = state;
    RestartCode();
    RefreshEditor();
    InvalidateEditor();
}

// Moves the error mark to the current error line. Bit 0 of a marker is the error; the other bits
// belong to other marks and are kept, so a marker of 3 becomes 2 while a marker of 1 is erased.
void CInstRubyEdit::RefreshEditor()
{
    const int errorLine = GetErrorLine();
    for (auto mark = m_state.markers.begin(); mark != m_state.markers.end();) {
        mark->second &= ~1;
        mark = mark->second == 0 ? m_state.markers.erase(mark) : std::next(mark);
    }
    if (errorLine >= 0) {
        const int lastLine = int(std::count(m_state.text.GetString(), m_state.text.GetString() + m_state.text.GetLength(), '\n'));
        m_state.markers[std::min(errorLine, lastLine)] |= 1;
    }
    if (IsInViewedModule())
        InvalidateEditor();
}

// ---- the status area --------------------------------------------------------------------

RubyStatusContent CInstRubyEdit::GetStatusContent()
{
    RubyStatusContent content;
    content.off = m_rubyOff;
    // All texts are copied under one lock, so the painting gets a set that belongs together and
    // can use it without holding the lock.
    CSingleLock lock(&m_lock, TRUE);
    content.status = m_statusText;
    content.hasResult = m_hasResult;
    content.result = m_resultText;
    content.watches = m_watches;
    return content;
}

float CInstRubyEdit::GetStatusAreaHeight()
{
    const float rows = float(std::max(GetInputCount(), GetOutputCount()));
    // The connector rows come first, and the status area takes what is left. With a height of 25
    // and 3 inputs, 6 units stay reserved, so a wanted height of 30 is cut to 19; if nothing is
    // left, the answer is 0.
    return std::max(0.0f, std::min(m_statusHeight, m_height - std::max(2.0f * rows, 2.0f)));
}
