/*
 * Holds one use of a pooled bitmap and swaps it on request. A trigger may come on any thread, so
 * it just notes the wanted action in m_pending and asks for a run; RunUiRequest then takes the
 * note on the UI thread and loads, pastes or clears. Each change goes through Release, which gives
 * the old use back to the pool before a new one is taken. Leaving the schematic trades the bitmap
 * for its pool position, and coming back trades it in again.
 */
#include "components/gui/bitmap/CInstBitmapFile.h"

#include "components/gui/bitmap/BitmapSteps.h"
#include "components/gui/draw/ImageEncoders.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/window/Clipboard.h"

using namespace Gdiplus;

namespace {

constexpr int16_t kPathInput = 0, kLoadInput = 1, kPasteInput = 2, kClearInput = 3;
constexpr int16_t kBitmapOutput = 0, kWidthOutput = 1, kHeightOutput = 2;
// Files before this version store the image itself.
constexpr int16_t kPoolReferenceVersion = 79;

} // namespace

CInstBitmapFile::CInstBitmapFile(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    RegisterForActivation();
}

CInstBitmapFile::~CInstBitmapFile()
{
    // Requests are switched off before the bitmap goes back, so that no late run works on a
    // component being destroyed.
    m_request.SetActive(false);
    Release();
    UnregisterForActivation();
}

CBitmapPool& CInstBitmapFile::Pool()
{
    IEngineServices* engine = Engine();
    return engine ? engine->GetBitmapPool() : GetProcessBitmapPool();
}

void CInstBitmapFile::Release()
{
    // Setting the pointer to null makes a second call harmless. The destructor counts on that when
    // the bitmap was already let go in OnRemove or Unregister.
    if (m_bitmap)
        Pool().ReleaseBitmap(m_bitmap);
    m_bitmap = nullptr;
}

void CInstBitmapFile::SendAll()
{
    const CallId id = NextTriggerId();
    for (int16_t output : {kBitmapOutput, kWidthOutput, kHeightOutput})
        bitmap_steps::Fire(*this, output, id);
}

void CInstBitmapFile::L2R_TriggerId(CallId, int16_t input)
{
    const Pending asked = input == kLoadInput ? kLoad : input == kPasteInput ? kPaste : input == kClearInput ? kClear : kNothing;
    if (asked == kNothing)
        return;
    // The action is stored before the request is made, because the run may start at once on
    // another thread. A load followed by a clear before the run leaves kClear, and the load is
    // never done.
    m_pending.store(asked, std::memory_order_release);
    m_request.Ask();
}

void CInstBitmapFile::RunUiRequest()
{
    // The exchange takes the action and resets it in one step: a trigger arriving during the work
    // is kept for the next run, and a run that finds kNothing does nothing. It pairs with the
    // release store in L2R_TriggerId.
    switch (m_pending.exchange(kNothing, std::memory_order_acq_rel)) {
    case kLoad: LoadFromFile(bitmap_steps::PullString(*this, kPathInput, NextTriggerId())); break;
    case kPaste: Paste(); break;
    case kClear:
        Release();
        SendAll();
        break;
    default: break;
    }
}

void CInstBitmapFile::LoadFromFile(const CString& path)
{
    // The old image is given up before the path is tried, so a load that finds no file leaves the
    // component empty.
    Release();
    m_bitmap = Pool().AddFromFile(path);
    if (m_bitmap)
        SendAll();
}

void CInstBitmapFile::Paste()
{
    IEngineServices* engine = Engine();
    if (!engine || !engine->GetView() || !Clipboard::Open())
        return;
    // A paste runs under the request's own mutex, often inside a click that holds the
    // panel's GUI mutex: a host releasing the plug-in meanwhile holds the UI lock and waits
    // for both, so the read must not give the UI lock away while it waits.
    ClipboardReadKeepsUiLock keep;
    std::optional<std::string> bytes;
    if (Clipboard::IsFormatAvailable(CF_BITMAP))
        bytes = Clipboard::Get(CF_BITMAP);
    // Closed before the early return and before decoding, so that the clipboard is freed on both
    // paths and not held during the slow part.
    Clipboard::Close();
    if (!bytes)
        return;
    std::unique_ptr<Bitmap> image = DecodeImage(reinterpret_cast<const BYTE*>(bytes->data()), bytes->size());
    if (HasImage(image.get()))
        SetFromHBitmap(std::move(image));
}

void CInstBitmapFile::SetFromHBitmap(std::unique_ptr<Bitmap> image)
{
    // Wrapping comes first: when it fails, the current image is still in place and nothing is
    // sent.
    std::unique_ptr<CLMBitmap> wrapped = CLMBitmap::FromDrawing(std::move(image));
    if (!wrapped)
        return;
    Release();
    // The pool takes ownership of the released pointer. Keep the one it returns, which may be an
    // equal bitmap that was already there.
    m_bitmap = Pool().Add(wrapped.release());
    SendAll();
}

Bitmap* CInstBitmapFile::R2L_GetBitmap(CallId, int16_t output)
{
    return output == kBitmapOutput && m_bitmap ? m_bitmap->GetDrawingImage() : nullptr;
}

int CInstBitmapFile::R2L_GetInt(CallId, int16_t output)
{
    if (!m_bitmap)
        return 0;
    return output == kWidthOutput ? m_bitmap->GetWidth() : output == kHeightOutput ? m_bitmap->GetHeight() : 0;
}

// Twice without a take-back in between (a module taken out, then deleted) keeps the
// first position.
void CInstBitmapFile::LetGoOfPooled()
{
    m_request.SetActive(false);
    // The position is looked up before Release, while the component's use still keeps the bitmap
    // in the pool.
    if (m_bitmap)
        m_remembered = Pool().IndexOf(m_bitmap);
    Release();
}

void CInstBitmapFile::TakeBackPooled()
{
    // The position is spent once: after the reset a second call takes no further use. Without a
    // remembered position the current bitmap stays, and just the request is switched on again.
    if (m_remembered != CBitmapPool::kNone) {
        Release();
        m_bitmap = Pool().GetAt(m_remembered);
        m_remembered = CBitmapPool::kNone;
    }
    m_request.SetActive(true);
}

void CInstBitmapFile::OnRemove()
{
    LetGoOfPooled();
    UnregisterForActivation();
    CInst::OnRemove();
}

void CInstBitmapFile::OnReinsert()
{
    CInst::OnReinsert();
    RegisterForActivation();
    TakeBackPooled();
}

void CInstBitmapFile::Unregister()
{
    LetGoOfPooled();
    CInst::Unregister();
}

void CInstBitmapFile::Register()
{
    CInst::Register();
    TakeBackPooled();
}

void CInstBitmapFile::SaveBin(CArchive& ar)
{
    IEngineServices* engine = Engine();
    // A bare position means something only next to the pool it points into, so without the
    // engine's permission the image itself is written.
    if (engine && engine->AllowsBitmapPoolReferences()) {
        ar << BYTE(1) << INT(Pool().IndexOf(m_bitmap));
        return;
    }
    ar << BYTE(0);
    bitmap_steps::SaveImage(ar, m_bitmap ? m_bitmap->GetStoredImage() : nullptr, CString("png"));
}

void CInstBitmapFile::LoadBin(CArchive& ar, int16_t fileVersion)
{
    Release();
    // A version 78 file has no flag byte and starts with the image record, so reading one there
    // would shift everything after it. From 79 on, a flag of 0 leads to the same record.
    if (fileVersion >= kPoolReferenceVersion) {
        BYTE referenced = 0;
        ar >> referenced;
        if (referenced != 0) {
            INT position = CBitmapPool::kNone;
            ar >> position;
            m_bitmap = position < 0 ? nullptr : Pool().GetAt(position);
            return;
        }
    }
    std::unique_ptr<Bitmap> decoded = bitmap_steps::LoadImage(ar);
    if (!HasImage(decoded.get()))
        return;
    m_bitmap = Pool().Add(CLMBitmap::FromStored(std::move(decoded)).release());
}
