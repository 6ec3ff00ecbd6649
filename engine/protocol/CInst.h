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
#include "engine/protocol/CStateData.h"
#include "engine/protocol/ProtocolOperations.h"
#include "engine/protocol/ProtocolTypes.h"

#include "platform/mfc/CArchive.h"

#include <atomic>
#include <vector>

class CInstProxy;
class CPropertiesRelink;
class IEngineServices;
class IParentModule;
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
    // Removal for good, in place of delete: the base deletes the component. One whose
    // other half lives on another thread detaches itself (DetachForLaterDeletion) and is
    // deleted once that half lets go.
    virtual void ClearConnectorsAndCleanup();
    // The engine forgets the component's pending work; release engine resources here.
    virtual void Unregister();
    // Acquire engine resources again.
    virtual void Register() {}
    // After the schematic is read: stream inputs announce their type upstream.
    virtual void OnAttach();
    // OnAttach with repaints suspended.
    virtual void Attach();

    // ---- Drawing in the schematic (grid units; zoom is pixels per grid unit) ----
    virtual void DrawAtPosition(Gdiplus::Graphics* graphics, float zoom, int drawFlags);
    virtual void DrawConnectorsAtPosition(Gdiplus::Graphics* graphics, float zoom);
    // drawFlags is passed on to the component's own drawing; the schematic draws with 0.
    virtual void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags);
    // The shadow pass (1) draws under the glyphs, the normal pass (0) over them.
    virtual void DrawConnectors(Gdiplus::Graphics* graphics, float x, float y, float zoom,
                                int shadowPass);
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
    // A change of the inner state the component asks for (a dialog's choice): with a view
    // window it goes to the window, which applies it; without one it is applied at once.
    void RecordStateChange(std::unique_ptr<CStateData> state);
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
    // True where the user may fix a connector's type; none may by default.
    virtual bool IsInputTypeSettable(int) { return false; }
    virtual bool IsOutputTypeSettable(int) { return false; }
    // True: an input pulls the new value as soon as its links changed.
    virtual bool WantsValueOnLink(int16_t) { return true; }
    virtual CConnectorIn* GetInput(int index);
    // The output at that index as it stands (GetOutputConnector may grow a growing side).
    CConnectorOut* GetOutput(int index) const;
    virtual bool IsPropertyControl() { return false; }
    virtual bool IsInPropertyMode() { return false; }
    // The relink record tying a property control to its properties module; null for
    // every other component.
    virtual CPropertiesRelink* GetPropertyPrefab() { return nullptr; }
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
    // A property control keeps its hidden module (PropertiesModuleOf its relink, null
    // until built) once an editor path walk passed through it or built it.
    virtual void KeepPropertyModule() {}
    // A property proxy inside such a module: the control whose module it stands in; null
    // for every other component.
    virtual CInst* GetPropertyOwner() { return nullptr; }
    virtual void ResendPropertyValue() {}
    virtual void DestroyPropertyPrefab() {}
    // A property output of this component's properties module fired: the owner reads
    // the edited value back. The argument is the one its properties relink was made with.
    virtual void PropertyChanged(CallId, uint8_t) {}
    // The engine, through the parent module; null without parent.
    virtual CSynth* GetSynth();
    // What a component asks of that engine (engine/protocol/services/EngineServices.h); null without one.
    IEngineServices* Engine();
    virtual void VoiceEnded(int) {}
    virtual int GetRequiredLibraryMask() { return 0; }
    virtual bool IsInViewedModule();
    virtual bool IsInModule();
    virtual bool OutputTakesLinkedType(int16_t) { return false; }
    virtual bool InputTakesLinkedType(int16_t) { return false; }
    virtual bool HasEditableConnectors() { return false; }
    // True for a component whose value the user types into its body; Tab in the
    // schematic visits these, and BeginInPlaceEdit opens the typing.
    virtual bool HasInPlaceEdit() const { return false; }
    virtual void BeginInPlaceEdit() {}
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
    // True: MIDI that arrives as timed events is taken on the UI thread.
    virtual bool QueuesMidi() { return false; }
    // MIDI arriving from a device or event: handed to L2R_Midi with a fresh call id, or
    // for a component that queues MIDI posted to the window queue (input kQueuedMidiInput),
    // from which the window tick hands it on; beyond the engine's bound it is dropped.
    virtual void OnMidi(CMidiMessage* message, int16_t input);
    static constexpr int16_t kQueuedMidiInput = 99;

    // ---- The protocol operations (engine/protocol/ProtocolOperations.h) ---------
    // One row each there, with what it means; every one answers neutrally here.
    // - Stream compilation runs upstream under the engine lock, once per call id: stream
    //   components take data offsets, emit code (upstream first) and initialise data.
    // - The typed values of an output: the output connector converts them to the type a
    //   consumer asks for, so answer in the output's own type. Colours are ARGB, areas in
    //   grid units.
    // - Voice events come from voice managers; their integer meanings belong to the
    //   stream engine.
    CORVANE_PROTOCOL_OPERATIONS(CORVANE_PROTOCOL_NEUTRAL)

    // A component downstream takes the mouse capture; via is the link the request came
    // through, which now passes the captured mouse kinds.
    virtual void R2L_SetMouseCapture(CallId, CLink* /*via*/, int16_t) {}
    // Relinking: passed down every output; a stream input then announces its type
    // upstream with R2L_SetInOutType.
    virtual void L2R_ReLinkAll(CallId id, int16_t input);
    // A consumer announces a concrete stream type: generic stream connectors take it.
    virtual void R2L_SetInOutType(CallId id, int type, int16_t index);

    // ---- Call ids -----------------------------------------------------------------
    // A fresh id: the engine's counter plus one, or a process-wide counter without one.
    CallId NextTriggerId();
    // Gives *id a fresh id unless there is no engine or the trigger-limit mode is 1.
    CallId RenewCallId(CallId* id);
    // False when id equals *last; otherwise stores it there and answers true. A value
    // component can be asked from two threads at once (the host's automation on the audio
    // thread, a repaint on the UI thread), so the remembered id is read and written as an
    // atomic; on x86 that costs nothing beyond the plain moves. The two asks may then both
    // pass, which only repeats an answer.
    static bool CheckNewCallId(CallId id, CallId* last)
    {
        std::atomic_ref<CallId> remembered(*last);
        if (id == remembered.load(std::memory_order_relaxed))
            return false;
        remembered.store(id, std::memory_order_relaxed);
        return true;
    }
    // The engine registry's trigger-limit mode, or the "Trigger Limit" setting without an
    // engine (1 selects the high limits).
    int GetTriggerLimitMode();

    // ---- Front panels reached from the first output (the editor's wireless chains) ----
    // Appends the panel rectangle (in its parent's view, grid units) of every module
    // front panel the first output reaches, in the order the chain reports them.
    void GetGuiItemRects(std::vector<Gdiplus::RectF>& rects);
    // The union of those rectangles; (0, 0, 0, 0) when none is reached.
    Gdiplus::RectF GetGuiItemsBounds();
    // Whether that front panel is among those reached from the first output.
    bool FindGuiItemFor(CInstModuleGui* panel);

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
    // when it is destroyed (engine/protocol/CInstProxy.h).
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
    // Leaves the engine and the schematic while the object lives on: its timed events are
    // cancelled (Ruby-owned ones released where they belong) and one under way waited for,
    // the engine forgets it, its connectors and their links are deleted and its module
    // forgotten, so that deleting it later touches no engine nor module.
    void DetachForLaterDeletion();
    bool IsEngineClosing();
    // True without engine or while a trigger fans out over an output with two or more links.
    bool IsFanOutActive();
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
    // The editor's handle adds, removes and reorders the connectors of components whose
    // connector lists the user edits (engine/handle/CInstHandleConnectors.cpp).
    friend class CInstHandle;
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
    // The input connectors, then the output connectors (and with them every link still
    // attached).
    void DeleteConnectors();
    int DeclaredInputType(int index) const;
    int DeclaredOutputType(int index) const;
    void ResetGenericStreamTypes();

    CInstCustom* m_pParent;
    // The parent's side for this floor, kept with it: the engine is asked for on every
    // trigger, and the side is otherwise found through a call into the module's floor.
    IParentModule* m_parentSide;
    const ITypeRecord* m_pTypeRecord;
    CString m_name;
    CallId m_lastRelinkId = CallId(-1);
    int16_t m_index = -1;
    uint16_t m_x;
    uint16_t m_y;
    CSoundProcess* m_pSoundProcess = nullptr;
    CInstProxy* m_proxy;
};

// The properties module a relink holds, null for none or while it holds none. The record is
// defined above the engine; its module pointer is its first field (checked where it is
// defined), so the engine reads it without knowing the rest.
CInstCustom* PropertiesModuleOf(const CPropertiesRelink* relink);
