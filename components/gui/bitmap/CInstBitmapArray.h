#pragma once
// Arrays of images, stored with the schematic in the format of input 3 ("none": not at all).
// Inputs: 1 Int index, 2 Trigger store at index, 3 String format, 4 Trigger clear; input 0
// gives what is stored: a file path (CInstBitmapArray) or a bitmap (CInstBitmapArray2).
// Outputs: 0 Bitmap array, 1 Trigger. A store grows the array with empty entries up to
// the index and fires 0 and 1; an index below 0 or above kLargestIndex is refused
// (nothing changes, nothing is sent). A clear sends nothing.
// Stored: int32 count, then per entry uint8 0 (empty, or "none"), or uint8 1 and the
// image record. Loaded arrays hold only the stored images, in order, without gaps.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Image.h"

#include <memory>
#include <optional>
#include <vector>

class CInstBitmapArrayBase : public CInst {
public:
    using CInst::CInst;
    ~CInstBitmapArrayBase() override;

    static constexpr int kLargestIndex = 65535;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    BitmapArray* R2L_GetBitmapArray(CallId id, int16_t output) override;

protected:
    // The image to store at the index (null: an empty entry); nothing when there is
    // nothing to store and the array stays as it was.
    struct Stored {
        std::unique_ptr<Gdiplus::Bitmap> image;
    };
    virtual std::optional<Stored> TakeStored() = 0;

private:
    void Clear();

    BitmapArray m_images; // owned; entries may be null
};

// Input 0 String path: a store decodes the file (one there and not a folder); a file that
// holds no image stores a failed image; a missing one changes nothing but still fires.
class CInstBitmapArray : public CInstBitmapArrayBase {
public:
    using CInstBitmapArrayBase::CInstBitmapArrayBase;

protected:
    std::optional<Stored> TakeStored() override;

private:
    std::vector<BYTE> m_scratch; // the PNG bytes of the last file loaded
};

// Input 0 Bitmap: a store keeps a premultiplied copy of it, or an empty entry without one.
class CInstBitmapArray2 : public CInstBitmapArrayBase {
public:
    using CInstBitmapArrayBase::CInstBitmapArrayBase;

protected:
    std::optional<Stored> TakeStored() override;
};
