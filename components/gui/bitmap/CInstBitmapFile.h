#pragma once
// An image from a file or the clipboard, kept in the schematic's bitmap pool (the engine's,
// else the process's) so that equal images are shared and stored once.
// Inputs: 0 String path, 1 Trigger load, 2 Trigger paste, 3 Trigger clear.
// Outputs: 0 Bitmap, 1 Int width, 2 Int height.
// The pool changes on our UI thread only: a trigger from another thread (audio, scheduler)
// asks for the work there, and triggers asked before it runs are one, the last. Each of
// the three sends its outputs with one fresh call id, except a load or paste that gives
// nothing, which sends nothing.
#include "base/CBitmapPool.h"
#include "engine/events/UiThreadRequest.h"
#include "engine/protocol/CInst.h"

#include <atomic>
#include <memory>

class CInstBitmapFile : public CInst, private IUiThreadRequestOwner {
public:
    CInstBitmapFile(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstBitmapFile() override;

    // Version 79 on: uint8 1 and the int32 pool position (-1 for none), or uint8 0 and
    // the stored image record. Earlier versions: the record alone.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

    bool WantsValueOnLink(int16_t) override { return false; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    // Out of the schematic the pooled bitmap is let go, its position remembered; put back,
    // the bitmap there is taken again. The same when a module holding it is taken out and
    // put back (the module passes it on as Unregister and Register).
    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;

    // UI thread. The file's image, shared with an equal pooled one; nothing sent when
    // the file is not there.
    void LoadFromFile(const CString& path);
    // UI thread. A pasted or dropped image: drawn as it is, stored once in the pool.
    void SetFromHBitmap(std::unique_ptr<Gdiplus::Bitmap> image);

    const CLMBitmap* GetPooled() const { return m_bitmap; }

private:
    enum Pending : int { kNothing, kLoad, kPaste, kClear };

    void RunUiRequest() override;
    void Paste();
    void Release();
    void LetGoOfPooled();
    void TakeBackPooled();
    void SendAll();
    CBitmapPool& Pool();

    CLMBitmap* m_bitmap = nullptr; // one use of a pooled bitmap
    int m_remembered = CBitmapPool::kNone;
    std::atomic<int> m_pending{kNothing};
    UiThreadRequest m_request{this};
};
