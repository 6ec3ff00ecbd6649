#pragma once
// CInst: the component. Every component of a schematic derives from it and talks to
// other components, to its module, to the editor and to the engine only through the
// virtual operations below. A component overrides the operations it acts on; the base
// answers every other one with the neutral default given here.
//
// Conventions for component authors:
// - R2L_ ("right to left") operations travel upstream: a consumer asks the producer
//   behind one of its inputs for a value. They are called on the producer; the last
//   parameter is the index of the producer's output that is asked. Send them through
//   an input connector (GetInputConnector(i)->R2L_GetFloat(id)), never directly.
// - L2R_ ("left to right") operations travel downstream: triggers, MIDI, drawing,
//   relinking. They are called on the consumer with the index of its input that
//   receives them. Send them through an output connector
//   (GetOutputConnector(j)->L2R_TriggerId(id)).
// - Call ids: every chain of calls caused by one event carries one id. Take a fresh id
//   with NextTriggerId when you start a chain, renew it with RenewCallId before passing
//   a trigger on, and use CheckNewCallId with a field of your own to act once per event.
// - An index outside the connector lists makes an operation a no-op with a neutral
//   result (false, 0, null, empty string).
// - Pointers returned by value requests (arrays, areas, colours, pens, fonts, bitmaps)
//   belong to the answering component or connector; callers never free them.
// - Bus operations take the bus member name by value.
// - Value pulls and triggers run on whichever thread sends them (UI, audio or timer
//   thread); the protocol takes no lock of its own.
#include "engine/ProtocolTypes.h"

#include "platform/mfc/CArchive.h"

#include <vector>

class CInstProxy;
class ITypeRecord;

class CInst {
public:
    CInst(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    CInst(const CInst&) = delete;
    CInst& operator=(const CInst&) = delete;
    // Deletes the input connectors, then the output connectors (and with them every
    // link still attached).
    virtual ~CInst();

    // ---- Identity, persistence and lifecycle ------------------------------------
    virtual CString GetTypeName() { return CString(); }
    virtual CString GetTypeDescription() { return CString(); }
    // The common record: position and name, then LoadBin/SaveBin. Save writes the type
    // id first; when loading, the module contents reader has read it already.
    virtual void Load(CArchive& ar, int16_t fileVersion);
    virtual void Save(CArchive& ar);
    // The class's own fields, after the common record.
    virtual void LoadBin(CArchive&, int16_t) {}
    virtual void SaveBin(CArchive&) {}
    // A copy in the target module, made through Save and Load; null without target.
    virtual CInst* Clone(CInstCustom* target);
    // Taken out of the module (undoable deletion): the links are detached, not deleted.
    virtual void OnRemove();
    // Put back (undo of the deletion): the links are re-attached.
    virtual void OnReinsert();
    // The engine forgets the component's pending work; release engine resources here.
    virtual void Unregister();
    // Acquire engine resources again.
    virtual void Register() {}
    // After the schematic is read: stream inputs announce their type upstream.
    virtual void OnAttach();
    // OnAttach with repaints suspended.
    virtual void Attach();

    // ---- Drawing in the schematic (grid units; zoom is pixels per grid unit) ----
    virtual void DrawAtPosition(Gdiplus::Graphics* graphics, float zoom, int flag);
    virtual void DrawConnectorsAtPosition(Gdiplus::Graphics* graphics, float zoom);
    virtual void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int flag);
    virtual void DrawConnectors(Gdiplus::Graphics* graphics, float x, float y, float zoom,
                                int flag);
    virtual void SetOutIndex(int) {}
    virtual void SetInIndex(int) {}
    // The body scaled by zoom; (-999, -999, -999, -999) without type record.
    virtual Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom);
    virtual void SoundProcessEnded(CSoundProcess*) {}
    virtual int16_t GetX() { return int16_t(m_x); }
    virtual int16_t GetY() { return int16_t(m_y); }
    virtual void MoveBy(int dx, int dy);
    virtual void SetSize(float, float) {}
    virtual bool IsResizable() { return false; }
    virtual void SchematicMouseEvent(CMouseEvent*) {}
    virtual PanelHitInfo* SchematicHitTest(Gdiplus::PointF*) { return nullptr; }
    virtual bool PanelContainsPoint(float, float) { return false; }
    // Undo of value edits: GetData returns a new state the caller owns.
    virtual void SetData(CStateData*) {}
    virtual CStateData* GetData();
    virtual bool InputBelongsToSoundProcess(CSoundProcess* process, int16_t input, bool flag);
    virtual bool OutputBelongsToSoundProcess(CSoundProcess* process, int16_t output, bool flag);
    virtual bool IsSuperseded();
    // Called after the links of that input or output changed.
    virtual void UpdateInputProperties(int16_t) {}
    virtual void UpdateOutputProperties(int16_t output);
    virtual bool AcceptsFocus() { return false; }
    virtual void TakeFocus() {}
    virtual bool IsModule() { return false; }
    virtual void Refresh() {}

    // ---- Connectors, types and editing ------------------------------------------
    virtual bool IsTemplateInput(int16_t input);
    virtual bool IsTemplateOutput(int16_t output);
    virtual void SetInputType(int index, int type);
    virtual void SetOutputType(int index, int type);
    // True: an input pulls the new value as soon as its links changed.
    virtual bool WantsValueOnLink(int16_t) { return true; }
    // Where the view chain's front panel appears in a window; null when no view shows it.
    virtual CSchematicControlArea* R2L_GetWndArea(CallId, Gdiplus::RectF*, float, int16_t)
    {
        return nullptr;
    }
    virtual CConnectorIn* GetInput(int index);
    virtual bool IsPropertyControl() { return false; }
    virtual void PullPropertyValue(CallId) {}
    virtual bool IsInPropertyMode() { return false; }
    virtual void* GetPropertyPrefab() { return nullptr; }
    virtual void TogglePropertyMode() {}
    virtual bool IsWirelessIn() { return false; }
    virtual bool IsWirelessOut() { return false; }
    virtual bool IsStreamInput(int16_t input);
    virtual bool IsStreamOutput(int16_t output);
    virtual bool IsStreamBooleanInput(int16_t input);
    virtual bool IsStreamBooleanOutput(int16_t output);
    virtual bool IsStreamDoubleInput(int16_t input);
    virtual bool IsStreamDoubleOutput(int16_t output);
    virtual CConnectorIn* GetInputConnector(int16_t index);
    virtual CConnectorOut* GetOutputConnector(int16_t index);
    virtual void CreatePropertyPrefab() {}
    virtual void ResendPropertyValue() {}
    virtual void DestroyPropertyPrefab() {}
    // The engine, through the parent module; null without parent.
    virtual CSynth* GetSynth();
    virtual void VoiceEnded(int) {}
    virtual int GetRequiredLibraryMask() { return 0; }
    virtual bool IsInViewedModule();
    virtual bool IsInModule();
    virtual bool OutputTakesLinkedType(int16_t) { return false; }
    virtual bool InputTakesLinkedType(int16_t) { return false; }
    virtual bool HasEditableConnectors() { return false; }
    virtual std::vector<int> GetAllowedInputTypes(int16_t) { return {}; }
    virtual std::vector<int> GetAllowedOutputTypes(int16_t) { return {}; }
    virtual void OnInputRemoved(int) {}
    virtual void OnInputInserted(int) {}
    virtual void OnInputMoved(int, bool) {}
    virtual void OnOutputRemoved(int) {}
    virtual void OnOutputInserted(int) {}
    virtual void OnOutputMoved(int, bool) {}
    // Draws the error outline; for a module: something inside is marked.
    virtual bool HasError() { return false; }
    virtual bool QueuesMidi() { return false; }
    // MIDI arriving from a device or event: handed to L2R_Midi with a fresh call id.
    virtual void OnMidi(CMidiMessage* message, int16_t input);

    // ---- Stream compilation (upstream, under the engine lock) -------------------
    // Once per call id: stream components take data offsets, emit code (upstream first)
    // and initialise their data; the stream engine drives these.
    virtual void R2L_AllocateOffsets(CallId, int* /*nextOffset*/, int16_t) {}
    virtual void R2L_BusAllocateOffsets(CString, CallId, OffsetAllocator*, int16_t) {}
    virtual void R2L_Compile(CallId, CompileTarget*, int /*section*/, CodeBuffer*,
                             int* /*codeLength*/, int16_t)
    {
    }
    virtual void R2L_BusCompile(CString, CallId, CompileTarget*, int, CodeBuffer*, int*, int16_t)
    {
    }
    virtual int R2L_InitSound(CallId, PolySectionRecord*, int16_t) { return 0; }
    virtual void R2L_InitData(CallId, CSoundProcess*, int16_t) {}
    virtual void R2L_BusInitData(CString, CallId, void*, int16_t) {}
    virtual void R2L_BusInitSound(CString, CallId, PolySectionRecord*, int16_t) {}
    virtual int R2L_GetOffset(CallId, int16_t) { return 0; }
    virtual int R2L_BusGetOffset(CString, CallId, int16_t) { return 0; }

    // ---- Values asked upstream (colours ARGB, areas in grid units) --------------
    // A component downstream takes the mouse capture; via is the link the request came
    // through, which now passes the captured mouse kinds.
    virtual void R2L_SetMouseCapture(CallId, CLink* /*via*/, int16_t) {}
    virtual void R2L_ReleaseMouseCapture(CallId, int16_t) {}
    // The typed values of an output. The output connector converts them to the type a
    // consumer asks for, so answer in the output's own type.
    virtual bool R2L_GetBoolean(CallId, int16_t) { return false; }
    virtual int R2L_GetInt(CallId, int16_t) { return 0; }
    virtual float R2L_GetFloat(CallId, int16_t) { return 0.0f; }
    virtual CString R2L_GetString(CallId, int16_t) { return CString(); }
    virtual Gdiplus::RectF* R2L_GetArea(CallId, int16_t) { return nullptr; }
    virtual Gdiplus::StringFormat* R2L_GetStringFormat(CallId, int16_t) { return nullptr; }
    virtual PointArrayRef* R2L_GetPointArray(CallId, int16_t) { return nullptr; }
    virtual Gdiplus::ARGB* R2L_GetColor(CallId, int16_t) { return nullptr; }
    virtual Gdiplus::Pen* R2L_GetPen(CallId, float /*scale*/, int16_t) { return nullptr; }
    virtual Gdiplus::Font* R2L_GetFont(CallId, float /*scale*/, int16_t) { return nullptr; }
    virtual Gdiplus::Bitmap* R2L_GetBitmap(CallId, int16_t) { return nullptr; }
    virtual CMemBlock* R2L_GetMem(CallId, int16_t) { return nullptr; }
    virtual std::vector<int>* R2L_GetIntArray(CallId, int16_t) { return nullptr; }
    virtual std::vector<float>* R2L_GetFloatArray(CallId, int16_t) { return nullptr; }
    virtual std::vector<CString>* R2L_GetStringArray(CallId, int16_t) { return nullptr; }
    virtual BitmapArray* R2L_GetBitmapArray(CallId, int16_t) { return nullptr; }
    virtual MemArray* R2L_GetMemArray(CallId, int16_t) { return nullptr; }
    virtual float R2L_BusGetFloat(CString, CallId, int16_t) { return 0.0f; }
    virtual int R2L_BusGetInt(CString, CallId, int16_t) { return 0; }
    virtual CString R2L_BusGetString(CString, CallId, int16_t) { return CString(); }
    virtual Gdiplus::RectF* R2L_BusGetArea(CString, CallId, int16_t) { return nullptr; }
    virtual Gdiplus::ARGB* R2L_BusGetColor(CString, CallId, int16_t) { return nullptr; }
    virtual Gdiplus::Pen* R2L_BusGetPen(CString, CallId, float, int16_t) { return nullptr; }
    virtual std::vector<int>* R2L_BusGetIntArray(CString, CallId, int16_t) { return nullptr; }
    virtual std::vector<float>* R2L_BusGetFloatArray(CString, CallId, int16_t) { return nullptr; }
    virtual std::vector<CString>* R2L_BusGetStringArray(CString, CallId, int16_t)
    {
        return nullptr;
    }

    // ---- Views, presets, programs and relinking ---------------------------------
    virtual PanelHitInfo* L2R_GetMousePositionInfo(CallId, Gdiplus::PointF*, int16_t)
    {
        return nullptr;
    }
    // The host's capability query; only the VST 2 capability component answers it.
    virtual bool R2L_GetVstCanDo(CallId, CString, int16_t) { return false; }
    virtual CInstCustom* R2L_GetInstCustom(CallId, int16_t) { return nullptr; }
    virtual void R2L_Redraw(CallId, int16_t) {}
    virtual void R2L_RedrawArea(CallId, Gdiplus::RectF*, int16_t) {}
    virtual void R2L_PresetFloatAutomation(CallId, float, int16_t) {}
    virtual void R2L_PresetFloatAutomationRecording(CallId, int /*begin*/, int16_t) {}
    // The value at that input changed: pull it with the input's typed operations.
    virtual void L2R_TriggerId(CallId, int16_t) {}
    virtual void L2R_BusTriggerId(CString, CallId, int16_t) {}
    virtual void L2R_Midi(CallId, CMidiMessage*, int16_t) {}
    virtual void L2R_MidiAllNotesOff(CallId, int16_t) {}
    // GUI components and preset components add themselves to the list.
    virtual void L2R_GetGuiItems(CallId, GuiItemList*, int16_t) {}
    virtual void L2R_GetPresetInsts(InstList*, int16_t) {}
    // A mouse event from a front panel; set its handled mark to stop further delivery.
    virtual void L2R_Mouse(CallId, CMouseEvent*, int16_t) {}
    // Draw on the panel's graphics at zoom pixels per grid unit.
    virtual void L2R_Draw(CallId, Gdiplus::Graphics*, float /*zoom*/, int, int, int16_t,
                          void* /*extra*/)
    {
    }
    virtual void L2R_SetVstParameter(CallId, int, float, int16_t) {}
    virtual void L2R_SetNProgs(CallId, int16_t, bool) {}
    virtual void L2R_SetCurrentProg(CallId, int16_t, int) {}
    virtual void L2R_ClearCurrentProg(int16_t, int) {}
    virtual void L2R_SaveCurrentProg(int16_t) {}
    virtual void L2R_SetLock(int, int16_t) {}
    virtual RuleObject* L2R_GetRule(CallId, int16_t) { return nullptr; }
    virtual void L2R_ReLink(CallId, int16_t) {}
    virtual void L2R_OffsetChange(CallId, CInst*, int16_t) {}
    // Relinking: passed down every output; a stream input then announces its type
    // upstream with R2L_SetInOutType.
    virtual void L2R_ReLinkAll(CallId id, int16_t input);
    virtual void L2R_BusReLink(CString, CallId, int16_t) {}
    virtual void L2R_BusOffsetChange(CallId, CInst*, CString, int16_t) {}
    // A consumer announces a concrete stream type: generic stream connectors take it.
    virtual void R2L_SetInOutType(CallId id, int type, int16_t index);
    virtual void L2R_GetWirelessOuts(CallId, WirelessOutList*, int16_t) {}
    virtual Gdiplus::RectF* R2L_GetViewArea(CallId, int16_t) { return nullptr; }
    virtual void L2R_ViewAreaChanged(CallId, int16_t) {}
    virtual void R2L_BusSetInOutType(CString, CallId, int, int16_t) {}
    virtual Gdiplus::ColorMatrix* R2L_GetColorMatrix(CallId, int16_t) { return nullptr; }
    virtual Gdiplus::ColorMatrix* R2L_BusGetColorMatrix(CString, CallId, int16_t)
    {
        return nullptr;
    }

    // ---- Voices, events and poly streams -----------------------------------------
    // Voice events of voice managers; their integer meanings belong to the stream engine.
    virtual void L2R_VoiceNew(CallId, int, int, int, int, VoiceManager*, int16_t) {}
    virtual void L2R_VoiceAttack(CallId, int, int, int, int, int16_t) {}
    virtual void L2R_VoiceUpdate(CallId, int, int, int, int, int16_t) {}
    virtual void L2R_VoiceRelease(CallId, int, int, int, int, int16_t) {}
    virtual void R2L_BusGetNames(CallId, BusNameList*, int16_t) {}
    virtual int L2R_BusGetInputType(CString, CallId, int16_t) { return 0; }
    virtual void L2R_PolyVoiceNew(CallId, int /*voice*/, float /*pitch*/, int, int, int,
                                  VoiceManager*)
    {
    }
    virtual void L2R_PolyVoiceRelease(CallId, int) {}
    virtual void L2R_PolyVoiceAttack(CallId, int, float, int, int, int) {}
    virtual void L2R_PolyVoiceUpdate(CallId, int, float, int, int, int) {}
    virtual CInstModuleGui* R2L_GetModuleGui(CallId, int16_t) { return nullptr; }
    // A timed event for the component, delivered through an input.
    virtual void T_Event(CTimedEventBase*, int16_t /*port*/) {}
    virtual bool L2R_StreamIsActive(CallId, int16_t) { return false; }
    virtual void L2R_GetPolyStreamEndPoints(CallId, PolyEndPointList*, int16_t) {}
    virtual void L2R_BusGetPolyStreamEndPoints(CString, CallId, PolyEndPointList*, int16_t) {}
    virtual void R2L_GetPolyStreamEndPoints(CallId, PolyEndPointList*, int16_t) {}
    virtual void R2L_BusGetPolyStreamEndPoints(CString, CallId, PolyEndPointList*, int16_t) {}

    // ---- Call ids -----------------------------------------------------------------
    // A fresh id: the engine's counter plus one, or a process-wide counter without one.
    CallId NextTriggerId();
    // Gives *id a fresh id unless there is no engine or the trigger-limit mode is 1.
    CallId RenewCallId(CallId* id);
    // False when id equals *last; otherwise stores it there and answers true.
    static bool CheckNewCallId(CallId id, CallId* last);

    // ---- Fields and plain queries --------------------------------------------------
    int GetTypeId() const;
    const ITypeRecord* GetTypeRecord() const { return m_pTypeRecord; }
    CInstCustom* GetParent() const { return m_pParent; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    int16_t GetIndex() const { return m_index; }
    void SetIndex(int16_t index) { m_index = index; }
    int GetInputCount() const { return int(m_inputs.size()); }
    int GetOutputCount() const { return int(m_outputs.size()); }
    CSoundProcess* GetSoundProcess() const { return m_pSoundProcess; }
    // Timed events hold the component through this proxy, which forgets the component
    // when it is destroyed (engine/CInstProxy.h).
    CInstProxy* GetProxy() const { return m_proxy; }

    // While the engine loads a schematic: joins the components that get OnAttach later.
    void TrackNewInstance();
    // A component that follows its module's removal and re-insertion (Unregister and
    // Register through the module's activation list) joins and leaves that list. Both act
    // only in run modes other than 1, 2 and 3, and only with an engine and a parent.
    void RegisterForActivation();
    void UnregisterForActivation();
    // The module that held this removed component is gone: the component and the links
    // still on its connectors forget it, so that deleting them later touches nothing
    // freed.
    void ForgetParentModule();
    bool IsEngineClosing();
    // True without engine or while a trigger fans out.
    bool IsDrawSuspended();
    bool HasAncestor(const CInstCustom* module);
    bool TypeHasConnectorType(int type) const;
    // The engine's merge lock around the float-array merge of inputs with several links.
    void LockInputMerge();
    void UnlockInputMerge();
    // The cursor resource for a mouse-cursor kind of a hit record.
    static int GetCursorResourceId(int kind);

    // Error marks of modules: MarkError marks the module and every enclosing module;
    // ClearError clears them unless a link or component inside is still marked.
    static void MarkError(CInstCustom* module);
    static void ClearError(CInstCustom* module);

protected:
    // The output end points keep the component's sound process in step with their own.
    friend class IAudioOutputProcessing;
    void SetTypeRecord(const ITypeRecord* record) { m_pTypeRecord = record; }
    void SetSoundProcess(CSoundProcess* process) { m_pSoundProcess = process; }
    // The position as the record stores it: bytes before version 121, folded back.
    void ReadPosition(CArchive& ar, int16_t fileVersion);
    void WritePosition(CArchive& ar);

    std::vector<CConnectorIn*> m_inputs;
    std::vector<CConnectorOut*> m_outputs;

private:
    int DeclaredInputType(int index) const;
    int DeclaredOutputType(int index) const;
    void ResetGenericStreamTypes();

    CInstCustom* m_pParent;
    const ITypeRecord* m_pTypeRecord;
    CString m_name;
    CallId m_lastRelinkId = CallId(-1);
    int16_t m_index = -1;
    uint16_t m_x;
    uint16_t m_y;
    CSoundProcess* m_pSoundProcess = nullptr;
    CInstProxy* m_proxy;
};
