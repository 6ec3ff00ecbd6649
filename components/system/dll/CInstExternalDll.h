#pragma once
// CInstExternalDll: calls one exported function of a user library,
//     void Function(int32_t rowCount, void** inputs, void** outputs);
// with any number of typed rows. Row k is input and output 6 + k of the same type; its
// pointer-wide slots hold
//   Float, Int   the value in the first 4 bytes
//   Boolean      0 or 1 in the first byte (only the first byte of an output counts)
//   String       a NUL-terminated text; null for an empty one
//   FloatArray,  a block: int32 count, then count 4-byte values; null for an empty one
//   IntArray
//   StringArray  count + 1 pointer-wide cells: the count in cell 0, then the texts (null
//                for an empty one); null for an empty array
//   Bitmap       a block: int32 width, height and bytes per pixel, then the rows of
//                pixels without padding; null for no bitmap
//   Value        both slots: a block, int32 count, then the samples of the last Frame
//                the row received, changed in place; null before the first
//
// A Value row holds a Ruby Frame of its own. A Frame reaching the row is copied into the
// row's buffer by a Ruby job (Frames belong to the interpreter thread); a Value event on
// input 5 calls the function, and then a job copies each row's buffer into its Frame,
// which leaves from the row's output. A trigger on input 4 calls and fires the other rows
// instead. Frames lost to a busy interpreter are counted.
//
// The library is found by path through the engine registry (loaded once and kept), or
// its bytes are embedded in the schematic and loaded from memory. Neither happens on the
// audio thread (or the scheduler's timer path) for a change of path, name or embedding:
// one that arrives there leaves reading the inputs, the files and loading to the UI
// thread, which then resolves the function; calls stay silent until it is done. Embedded bytes that
// do not load here (a library built for another system) are kept and saved unchanged;
// the library is then reported missing.
//
// Inputs: 0 path, 1 function name, 2 embed, 3 unload, 4 call, 5 call from Ruby (a Value
// event). Outputs: 0 library found, 1 function found, 2 embed flag.
#include "components/system/dll/RowDragHandle.h"
#include "components/system/dll/UserLibraryRows.h"
#include "base/MemoryDll.h"
#include "engine/events/UiThreadRequest.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/PanelHitInfo.h"
#include "engine/synth/IUserLibraryClient.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class CEngineRegistry;

class CInstExternalDll : public CInst, public IUserLibraryClient, private IUiThreadRequestOwner {
public:
    using ExternalFunction = void (*)(int32_t rows, void** inputs, void** outputs);
    static constexpr int kFirstRow = 6;

    CInstExternalDll(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstExternalDll() override;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;
    void OnRemove() override;
    void OnReinsert() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void T_Event(CTimedEventBase* event, int16_t input) override;

    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;

    // Linking a trigger input neither unloads nor calls.
    bool WantsValueOnLink(int16_t input) override;
    // Rows: only they may change type through the connector menu, whose editing buttons
    // add and take away rows.
    bool HasEditableConnectors() override { return true; }
    bool IsInputTypeSettable(int index) override;
    void SetInputType(int index, int type) override;
    std::vector<int> GetAllowedInputTypes(int16_t input) override;
    void OnInputInserted(int index) override;
    void OnInputRemoved(int index) override;

    // The grey body grown by the rows, their name tags and the row handle below.
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;

    // The row handle below the body (editor): dragging it down adds a row, up removes the
    // last, through the window's connector commands.
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    void SchematicMouseEvent(CMouseEvent* event) override;

    CString GetLibraryPath() const override;
    // The registry released the library for another component: the cached function and
    // the outputs go (an embedded library is this component's own and stays).
    void ResetOutputs() override;

    // Whether the file at the path loads from memory as a library here (it is freed
    // again); false for a file that cannot be read.
    static bool CanLoadDllFile(const CString& path);
    // The library's bytes are stored in the schematic.
    bool KeepsLibraryInside() const;
    // Frames the Value rows did not take or send: a copy still under way, the interpreter
    // busy, no free event.
    int64_t CountMissedFrames() const;

private:
    // The library's function as last resolved; stale after a change of path, name,
    // embedding or an unload.
    struct Resolved {
        ExternalFunction function = nullptr;
        bool libraryFound = false;
        bool stale = true;
        uint64_t generation = 0;
    };

    CEngineRegistry* Registry();
    void Forget(); // under the lock
    void ResolveIfStale();
    // The path, name or embed input: its value taken, then what it changes done.
    void ReadSetting(CallId id, int16_t input);
    void ApplySetting(CallId id, int16_t input);
    // Off the UI side: the setting is read and applied on the UI thread.
    void ChangeOnUiThread(int16_t input);
    // The settings the audio thread saw change, then the library resolved.
    void RunUiRequest() override;
    void Call(bool fromRuby);
    void FireRowOutputs(CallId id);
    void Unload();
    void ReloadEmbedded();
    void RefreshFound(CallId id);
    void StoreFound(CallId id, bool libraryFound, bool functionFound);
    void ReadRowInput(int row, CallId id);
    // Value rows: Frames made for the rows that have none (outside the lock: each waits
    // for the interpreter), those the rows let go of freed once no queued event carries
    // them, an incoming Frame into the row's buffer, each row's result sent on.
    void HoldFrames();
    void LetGoOfFrames();
    void ReceiveFrame(int row, CTimedEventBase* event);
    void SendFrames(); // under the lock
    void ReadRows(CArchive& ar);
    void DragRows(float pointerY);
    void MakeRowConnectors(const std::vector<int>& types, const std::vector<CString>& names);
    bool IsRowInput(int index) const;

    mutable std::recursive_mutex m_lock;
    UserLibraryRows m_rows;
    CString m_path;
    CString m_functionName;
    Resolved m_resolved;
    // The values of outputs 0 and 1: written by the calling thread, read by any.
    std::atomic<bool> m_libraryFound{false};
    std::atomic<bool> m_functionFound{false};
    bool m_embed = false;
    std::vector<uint8_t> m_embedded;
    MemoryDllPtr m_module;
    CEngineRegistry* m_registry = nullptr;
    RowDragHandle m_handle;
    PanelHitInfo m_hit;
    // Bit i: setting input i changed off the UI side, not read yet.
    std::atomic<unsigned> m_changedInputs{0};
    // Components are removed and destroyed on the UI side only; the work reads the inputs
    // under the engine lock, which engine teardown holds while it destroys them.
    UiThreadRequest m_request{this, UiThreadRequest::Guard::UiLock};
};
