#pragma once
// The Ruby component: a box holding user Ruby code, with inputs and outputs whose number,
// order, types and names the user edits. Its code runs in the process-wide interpreter
// as jobs (ruby/host/RubyJobs.h) that this component filters and posts (PostRubyJob).
//
// Its Ruby side (the input value, the input and output arrays, its RubyEdit object and
// the pending-value hash) lives in a row of the host's value table, so that nothing in
// Ruby's heap points into this object's memory.
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMultiLineStateData.h"
#include "engine/protocol/IEmbeddedEditor.h"
#include "engine/protocol/PanelHitInfo.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CMutex.h"
#include "ruby/component/CLMGuiEditRuby.h"
#include "ruby/host/CRubyArg.h"
#include "ruby/component/CRubyEditSchematicPart.h"
#include "ruby/component/CRubyParser.h"
#include "ruby/component/RubyEditBox.h"
#include "ruby/component/RubyInPanelEdit.h"
#include "ruby/host/RubyJobSlot.h"
#include "ruby/host/RubyJobs.h"
#include "ruby/host/RubyProtect.h"
#include "ruby/component/RubySnippets.h"
#include "ruby/component/RubyStatusArea.h"
#include "ruby/host/RubyValueTable.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CTimedEventBase;

class CInstRubyEdit : public CInst, public IEmbeddedEditor, public ITrackPopupMenu {
public:
    static constexpr int kTypeId = 1110;
    // The status text of a component switched off with a message.
    static constexpr const char* kSwitchOffMessage = "The Ruby interpreter of this component has been switched off.";
    // The columns of the component's row of Ruby values.
    enum RubyColumn : int { colInput = 0, colIns, colOuts, colObject, colPending, kColumns };

    CInstRubyEdit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstRubyEdit() override;

    CString GetTypeName() override { return CString("Ruby"); }
    CString GetTypeDescription() override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void Unregister() override;
    void Register() override;
    // Removal for good: the component leaves its engine and schematic at once and lets go
    // of its Ruby side; it is deleted on our UI thread once its Ruby object is collected.
    void ClearConnectorsAndCleanup() override;
    bool IsCleanedUp() const { return m_cleanedUp; }
    void OnAttach() override;
    // Put back after a removal: an editing window it had went with the removal unheard,
    // so the box may open one again.
    void OnReinsert() override;
    void SetSize(float width, float height) override;
    bool IsResizable() override { return true; }
    // The user edits the connector list on the component, and each connector's type, in
    // the schematic's connector popup.
    bool HasEditableConnectors() override { return true; }
    bool IsInputTypeSettable(int) override { return true; }
    bool IsOutputTypeSettable(int) override { return true; }
    std::vector<int> GetAllowedInputTypes(int16_t) override;
    std::vector<int> GetAllowedOutputTypes(int16_t) override;
    void OnInputRemoved(int index) override;
    void OnInputInserted(int index) override;
    void OnInputMoved(int index, bool up) override;
    void OnOutputRemoved(int index) override;
    void OnOutputInserted(int index) override;
    void OnOutputMoved(int index, bool up) override;
    bool HasError() override;

    // ---- the outputs, pulled from any thread ----
    // Each read runs on the interpreter thread (a kept job): one that does not get it in
    // time answers as for a missing value and counts as a miss.
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    // The lists and the area live in the output's slot until its next read of those kinds.
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    // A copy of the Color the output holds, valid until the output is next read.
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    // Copies of the Pen, Font, StringFormat or Bitmap the output holds, valid until the
    // output is next read: the Ruby object may be collected while a panel draws with
    // what it answered. Pen widths and font sizes are in grid units times scale.
    Gdiplus::Pen* R2L_GetPen(CallId id, float scale, int16_t output) override;
    Gdiplus::Font* R2L_GetFont(CallId id, float scale, int16_t output) override;
    Gdiplus::StringFormat* R2L_GetStringFormat(CallId id, int16_t output) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;
    uint32_t GetReadMisses() const { return m_readMisses.load(std::memory_order_relaxed); }

    // ---- a front panel's calls up the view chain pass on to the View inputs ----
    void R2L_SetMouseCapture(CallId id, CLink* via, int16_t output) override;
    void R2L_ReleaseMouseCapture(CallId id, int16_t output) override;
    void R2L_Redraw(CallId id, int16_t output) override;
    void R2L_RedrawArea(CallId id, Gdiplus::RectF* area, int16_t output) override;
    Gdiplus::RectF* R2L_GetViewArea(CallId id, int16_t output) override;
    CSchematicControlArea* R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom, int16_t output) override;
    CInstModuleGui* R2L_GetModuleGui(CallId id, int16_t output) override;
    // ---- mouse and view events through the View inputs (UI thread) ----
    // The View outputs see a mouse event first; what none handled goes to the Ruby mouse
    // methods when the point hits (or always for the captured kinds).
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    // A View output's answer, else isInMousePoint with mouseCursor and mouseTooltip.
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t input) override;
    void L2R_ViewAreaChanged(CallId id, int16_t input) override;
    // The draw method draws through a View on the panel's surface (clip, smoothing, text
    // hint and transform as they were afterwards); then the View outputs draw over it.
    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY, int16_t input,
                  void* extra) override;
    // Only passed on to the View outputs.
    void L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t input) override;
    void L2R_GetWirelessOuts(CallId id, WirelessOutList* list, int16_t input) override;
    // The View input of a connector index; null for anything else.
    CConnectorIn* ViewInput(int index);

    // ---- values into Ruby ----
    // A trigger pulls the input's value and delivers it; what Ruby outputs meanwhile goes
    // downstream right after the job, on this thread. Nothing for a Value input.
    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    // A Ruby value (kind 21) or MIDI (kind 6) at the event's own time.
    void T_Event(CTimedEventBase* event, int16_t input) override;
    void SetInputType(int index, int type) override;
    // The event method with (connector, value, time) when the code has one, else a re-run
    // with the value; the outputs Ruby makes meanwhile go downstream when `collect` is set.
    void DeliverValue(int input, const CRubyArg& value, double time, bool collect);
    bool HasEventMethod() const { return m_hasEventMethod; }

    // ---- the answers to GUI requests (UI thread) ----
    // The request the answers belong to (set by the request's handling).
    void SetGuiRequestId(int32_t id) { m_guiRequestId = id; }
    int32_t GetGuiRequestId() const { return m_guiRequestId; }
    // The request of the open in-panel edit: its reports keep it whatever came since.
    void SetEditRequestId(int32_t id) { m_editRequestId = id; }
    // A system message box; messageBoxFinished(id, answer) with the button's name.
    void ShowMessageBox(int32_t id, const CString& text, const CString& caption, int32_t style);
    // An edit control over the View input's panel, from its window; false without such a
    // window, for an index that is no input, or while the last one is still open.
    bool CreateEdit(int32_t input, int32_t id, const Gdiplus::RectF& area, const RubyInPanelEditAsk& ask);
    // editChanged(id, text) and editFinished(id, text) of the in-panel edit.
    void OnInPanelEditChanged(const CString& text);
    void OnInPanelEditFinished(const CString& text);

    // ---- UI thread: the box in the schematic, its menus and its mouse ----
    // The component's part that the editor shows (ruby/component/CRubyEditSchematicPart.h).
    CRubyEditSchematicPart& Schematic() { return m_schematic; }
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int) override
    {
        m_schematic.Draw(graphics, x, y, zoom);
    }
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override
    {
        return m_schematic.GetBoundingRect(out, zoom);
    }
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override { return m_schematic.SchematicHitTest(point); }
    void SchematicMouseEvent(CMouseEvent* event) override { m_schematic.SchematicMouseEvent(event); }
    void OnPopupMenuCommand(int index) override { m_schematic.OnPopupMenuCommand(index); }

    // ---- interpreter thread: what RubyEdit's natives ask ----
    // The outputs collected while a trigger's job runs (null otherwise).
    RubyDeferredOutputs* GetCollector() const { return m_collector; }
    void SetCollector(RubyDeferredOutputs* collector) { m_collector = collector; }
    void SetWatch(const CString& name, const CString& text);
    std::map<CString, CString> GetWatches();
    void ClearWatches();
    void ClearErrors();
    void SetTimeout(int milliseconds) { m_timeout = milliseconds; }
    int FindRubyOutput(VALUE designation);
    int FindRubyInput(VALUE designation);

    // Switches the component's interpreter off or on (with a message: the status text
    // says so and the parent module is marked).
    void SetRubyOff(bool off, bool withMessage);
    bool IsRubyOff() const { return m_rubyOff; }
    // Filters, posts and waits for one of this component's jobs.
    bool PostRubyJob(const std::shared_ptr<CTimedEventBase>& job);
    // Runs the code (a RunRuby job).
    bool RunCode(bool runInit, bool reset);
    // Calls a method of the component's object (a RunRubyMethod job) with at most eight
    // arguments; its result goes to `result` when given. False when the job did not run.
    bool CallRubyMethod(const CString& method, std::initializer_list<CRubyArg> arguments = {},
                        CRubyArg* result = nullptr);
    // What the engine's events post, from any thread: with kept jobs, so that an audio
    // block or the timer path allocates nothing.
    bool PostSetOutValue(int output, int32_t pendingKey, RubyValue value);
    bool PostSetOutFloat(int output, int32_t pendingKey, float value);
    bool PostScheduledMethod(const CString& method, RubyValue arguments, int32_t pendingKey);
    // Past the Ruby-off filter: a switched-off component lets go of the value too.
    bool PostReleasePendingValue(int32_t pendingKey);
    // Re-runs the code with init, calls ready, asks every View input to redraw.
    void RestartCode();
    // Repaints the component's box with its status area.
    void InvalidateEditor();

    // ---- the code editor (UI thread) ----
    // The editing window writes its text, marks and first line here before it reports.
    CMultiLineStateData& GetEditState() { return m_state; }
    CRubyParser& GetRubyParser() { return m_parser; }
    CMultiLineEditorParser* GetParser() override { return &m_parser; }
    CMultiLineStateData* GetEditedState() override { return &m_state; }
    bool ApplyCodeState(const CMultiLineStateData& state) override
    {
        SetEditorState(state);
        return true;
    }
    float GetFontHeight() override;
    // The code as the editor left it runs again with init.
    void OnTextChanged() override;
    // The change from `before` to `after` goes to the window as one undoable step.
    void OnEditFinished(CMultiLineStateData* before, CMultiLineStateData* after) override;
    // An undo or redo of a code change: the state is taken and the code runs again with init.
    void SetEditorState(const CMultiLineStateData& state);
    // The code's error mark follows the error line (clamped to the last line); run from the
    // window queue after the error line changed.
    void RefreshEditor();

    // ---- the status area (UI thread) ----
    RubyStatusContent GetStatusContent();
    // The stored height, but never so tall that the code area loses the two grid units
    // each connector row needs.
    float GetStatusAreaHeight();

    // ---- the code, the texts ----
    const CString& GetCode() const { return m_state.text; }
    void SetCode(const CString& code) { m_state.text = code; }
    CString GetStatusText();
    int GetErrorLine();
    void SetStatusText(const CString& text, int line);
    CString GetResultText();
    bool HasResult();
    float GetBodyWidth() const { return m_width; }
    float GetBodyHeight() const { return m_height; }
    float GetStatusHeight() const { return m_statusHeight; }
    float GetRestoreHeight() const { return m_restoreHeight; }
    // The box's splitter sets them.
    void SetStatusHeight(float height) { m_statusHeight = height; }
    void SetRestoreHeight(float height) { m_restoreHeight = height; }
    const std::map<int32_t, int32_t>& GetLineMarks() const { return m_state.markers; }
    int GetTimeout() const { return m_timeout; }

    // ---- interpreter thread only: the bodies of the jobs ----
    void ExecuteCode(bool runInit, bool global, bool resetMethods);
    void ExecuteLoadSave(std::string& blob, bool load);
    void CreateValueArrays();
    void BindGlobalVariables();
    void SetupInstanceVariables();
    void SetOutputValue(int index, VALUE value);
    // An input's new value (none changes nothing); the arrays are made when missing.
    void SetInputValue(int index, const CRubyArg& value);
    // The arity of the object's public method, -999 when it has none, 0 when asking fails.
    int MethodArgCount(const CString& method);
    // Calls the method with as many of the `count` arguments as it takes; its result goes
    // to `result` when given.
    void ExecuteMethod(CRubyArg* result, const CString& method, int count, const CRubyArg* arguments);
    void ExecuteScheduledMethod(const CString& method, VALUE arguments, int32_t pendingKey);
    // draw(connector, view) or draw(view), the View detached afterwards.
    void ExecuteDraw(int viewInput, const CString& viewName, const RubyDrawContext& context);
    // The pending-value hash: values kept alive for events that carry them later.
    void HoldPendingValue(int32_t key, VALUE value);
    VALUE GetPendingValue(int32_t key);
    void ReleasePendingValue(int32_t key);
    // The failure's message and backtrace become the status text and error line, unless an
    // error is already shown.
    void ReportRubyError(const RubyCallOutcome& failure, const char* method);
    void CleanupRubyObject();
    VALUE GetRubyValue(RubyColumn column) const;
    // Whether the arrays of a side exist (the code has run once).
    bool HasInputsArray() const { return m_arraysCreated; }
    // The timeout setting that applies to this component's calls.
    int EffectiveTimeoutSetting() const;

private:
    enum class ConnectorEdit { removed, inserted, moved };
    // Mirrors an edit of the connector list into the Ruby array of that side.
    void MirrorConnectorEdit(const char* array, ConnectorEdit edit, int index, bool up);
    void ReadConnectors(CArchive& ar, bool inputs, INT count);
    void WriteConnectors(CArchive& ar, bool inputs);
    void ApplyLoadedMarksAsError();
    bool CodeHasMethods() const;
    void RunAfterLoad();
    // The arguments a method of arity `arity` takes of `count` offered: how many, from
    // which one.
    static std::pair<int, int> ArgumentsTaken(const CString& method, int arity, int count);
    void UpdateModuleErrorMark();
    // A call into the component's user code within its time-out; a call cut by the
    // time-out switches the component off.
    RubyCallOutcome CallUserCode(VALUE receiver, ID method, int argc, const VALUE* argv);
    RubyCallOutcome SwitchedOffWhenCut(RubyCallOutcome outcome);
    uint32_t StatusChanges();
    CString ErrorJob();
    void SetErrorJob(CString name);
    // A method's answer counts as true: true, or an Int of 1 (any other than 0 with anyInt).
    static bool AnswersTrue(const CRubyArg& answer, bool anyInt);
    bool CallForAnswer(const char* method, std::initializer_list<CRubyArg> arguments, bool anyInt = false);
    CRubyArg ConnectorArgument(int input);
    // True when `each` answered true for a View output (which ends the walk).
    template <class Each>
    bool ForEachViewOutput(Each each);
    void DeliverDragAndDrop(CallId id, CMouseEvent& event, int input, CConnectorIn& view);
    void TrackMouseEnterLeave(CallId id, const CMouseEvent& event, int input, CConnectorIn& view);
    // Hands RefreshEditor to the window queue; a thread of the audio path leaves it to the
    // next status change off that path (it must not allocate).
    void QueueEditorRefresh(bool lineChanged);
    // Posts the clean-up of a removed component until the interpreter takes it.
    void PostCleanup();

    // A read of an output through the kept job (or one of its own while that is taken).
    template <class Take>
    void ReadOutput(int output, RubyOutputRead::Kind kind, Take take, float scale = 1.0f);
    struct OutputSlot {
        Gdiplus::RectF area;
        std::vector<float> floats;
        std::vector<int> ints;
        std::vector<CString> texts;
        Gdiplus::ARGB colour = 0;
        std::unique_ptr<Gdiplus::Pen> pen;
        std::unique_ptr<Gdiplus::Font> font;
        std::unique_ptr<Gdiplus::StringFormat> format;
        std::unique_ptr<Gdiplus::Bitmap> bitmap;
    };
    OutputSlot& SlotOf(int output);
    void SendDeferredOutputs(RubyDeferredOutputs& outputs);
    double EventTime();

    float m_width = 18.0f;
    float m_height = 18.0f;
    float m_statusHeight = 6.0f;
    float m_restoreHeight = 0.5f;
    CMultiLineStateData m_state; // the code, its line marks (bit 0: an error line), the first line shown
    std::unique_ptr<CLMGuiEditRuby> m_inPanelEdit; // made at the first request, kept
    std::string m_savedState; // the stored Ruby state, kept until a save replaces it
    int m_timeout = -1000;    // the component's own; negative: the setting applies
    std::atomic<bool> m_rubyOff{false}; // also switched off by posting threads
    std::atomic<bool> m_hasEventMethod{false}; // set by the interpreter, read by triggering threads
    bool m_arraysCreated = false;
    bool m_variablesBound = false;
    std::atomic<bool> m_cleanedUp{false}; // removed for good: no job of it runs any more
    bool m_collectAfterCleanup = true;     // not while its engine was loading
    RubyValueTable::Row m_row = RubyValueTable::kNoRow;

    RubyJobSlot<CTimedEventRunRubySetOutValue> m_setOutValueJob{
        std::make_shared<CTimedEventRunRubySetOutValue>(this, 0, 0, RubyValue(Qnil))};
    RubyJobSlot<CTimedEventRunRubyScheduledMethod> m_scheduledMethodJob{
        std::make_shared<CTimedEventRunRubyScheduledMethod>(this, CString(), RubyValue(Qnil), -1)};
    RubyJobSlot<CTimedEventReleasePendingValue> m_releasePendingJob{
        std::make_shared<CTimedEventReleasePendingValue>(this, 0)};
    RubyJobSlot<CTimedEventRunRubyReadOutput> m_readJob{std::make_shared<CTimedEventRunRubyReadOutput>(this)};
    RubyJobSlot<CTimedEventRunRubyEventMethod> m_eventJob{
        std::make_shared<CTimedEventRunRubyEventMethod>(this, CRubyArg(), CRubyArg(), CRubyArg())};
    RubyJobSlot<CTimedEventRunRuby> m_rerunJob{std::make_shared<CTimedEventRunRuby>(this, false, false, true)};
    std::atomic<uint32_t> m_readMisses{0};
    std::vector<OutputSlot> m_outputSlots; // grown by the pulling thread, under m_slotLock
    CMutex m_slotLock;
    RubyDeferredOutputs* m_collector = nullptr;
    int32_t m_guiRequestId = 0;
    int32_t m_editRequestId = 0;
    std::map<CString, CString> m_watches; // under m_lock

    CRubyParser m_parser{this};
    PanelHitInfo m_positionInfo; // handed out by L2R_GetMousePositionInfo
    bool m_mouseInside = false;  // UI thread
    bool m_dragOver = false;     // UI thread
    std::atomic<bool> m_refreshOwed{false};
    CRubyEditSchematicPart m_schematic{*this};

    CMutex m_lock; // the texts below
    CString m_statusText;
    uint32_t m_statusChanges = 0; // every SetStatusText
    int m_errorLine = -1;
    CString m_resultText;
    bool m_hasResult = false;
    CString m_errorJob; // the job whose error the status shows; posts come from any thread
};
