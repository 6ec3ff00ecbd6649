#pragma once
// The argument rows of a user library call: per row a pointer-wide input slot the
// component writes and an output slot the library writes, laid out as the library
// expects (see the table in CInstExternalDll.h). The rows own the blocks their input
// slots point at; output slots point at memory of the library, read on request into
// vectors the rows keep, refreshed in place. Not locked: the component holds its lock
// around every use.
//
// A Value row holds a Ruby Frame (HeldFrame) once the component gives it one; both its
// slots point at that Frame's buffer (int32 count, then the samples, changed in place)
// once a Frame reached the row, and are null before. Frames a row lets go of wait in the
// rows until the component takes them: freeing one posts to the interpreter, which the
// component does outside its lock.
#include "components/system/dll/HeldFrame.h"
#include "platform/gdiplus/Image.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class UserLibraryRows {
public:
    // The row types in the order the connector menu offers them.
    static std::span<const int> RowTypes();
    static bool IsRowType(int type);

    int Count() const { return int(m_rows.size()); }
    // The slot arrays as the library receives them: null while there are no rows.
    void** Inputs() { return m_inputs.empty() ? nullptr : m_inputs.data(); }
    void** Outputs() { return m_outputs.empty() ? nullptr : m_outputs.data(); }
    int Type(int row) const;

    // One zeroed row of each type, replacing all rows.
    void Reset(std::span<const int> types);
    // A zeroed row at that position (clamped to the ends); later rows move up.
    void Insert(int row, int type);
    // The row is cleared and later rows move down, keeping their own slots.
    void Remove(int row);
    // The row is cleared and takes the type.
    void SetType(int row, int type);
    // Every output slot becomes zero.
    void ClearOutputs();

    // Input slots; a value for a row of another type is ignored.
    void SetFloat(int row, float value);
    void SetInt(int row, int32_t value);
    void SetBoolean(int row, bool value);
    void SetString(int row, const CString& text);
    void SetFloatArray(int row, const std::vector<float>* values);
    void SetIntArray(int row, const std::vector<int>* values);
    void SetStringArray(int row, const std::vector<CString>* values);
    // The bitmap's pixels copied into a block: int32 width, height and bytes per pixel
    // (of its own pixel format; premultiplied 32-bit pixels are read straight), then the
    // rows without padding. Null for no bitmap, an empty one or a format below 8 bits.
    void SetBitmap(int row, Gdiplus::Bitmap* bitmap);

    // Value rows: how many have no Frame yet; the made Frames go to them in row order
    // (those left over stay in `made`).
    int CountRowsWanting() const;
    void GiveFrames(std::vector<std::unique_ptr<HeldFrame>>& made);
    // The row's Frame; null for a row of another type or without one.
    HeldFrame* FrameOf(int row);
    const HeldFrame* FrameOf(int row) const;
    // Both slots point at the Frame's buffer, or are null (detached).
    void AttachFrame(int row);
    void DetachFrame(int row);
    // Before a call: each attached Value row's count cell and both its slots as they were
    // (a library may have written over them).
    void PrepareFrames();
    // Whether the row's slots point at its Frame.
    bool HasFrameBlock(int row) const;
    // The Frames let go of since the last take.
    std::vector<std::unique_ptr<HeldFrame>> TakeReleased();

    // Output slots, neutral (0, false, empty, null) for a row of another type or out of
    // range; the arrays are null for a null slot and belong to the rows.
    float OutFloat(int row) const;
    int32_t OutInt(int row) const;
    bool OutBoolean(int row) const;
    CString OutString(int row) const;
    std::vector<float>* OutFloatArray(int row);
    std::vector<int>* OutIntArray(int row);
    std::vector<CString>* OutStringArray(int row);
    // A bitmap over the library's block, not copied: bytes per pixel 1 is 8-bit indexed,
    // 2 16-bit RGB 555, 3 24-bit RGB, any other 32-bit ARGB, the rows that many bytes
    // per pixel wide. Null for sizes that are not positive or a block over 2^31 - 1 bytes.
    Gdiplus::Bitmap* OutBitmap(int row);

private:
    struct Row {
        int type = 0;
        std::vector<int32_t> block;      // count, then the values (4 bytes each)
        std::vector<std::string> texts;  // a String row's text, a StringArray row's strings
        std::vector<void*> cells;        // a StringArray row's cells
        std::vector<float> floats;       // the last outputs read
        std::vector<int> ints;
        std::vector<CString> strings;
        // The bitmap over the block last read, and the one before it, which a reader on
        // another thread may still hold.
        std::unique_ptr<Gdiplus::Bitmap> bitmap;
        std::unique_ptr<Gdiplus::Bitmap> previousBitmap;
        const void* bitmapBlock = nullptr;
        int32_t bitmapShape[3] = {};
        std::unique_ptr<HeldFrame> frame;
    };

    Row* RowOf(int row, int type);
    const Row* RowOf(int row, int type) const;
    void Clear(int row);

    std::vector<std::unique_ptr<Row>> m_rows;
    std::vector<void*> m_inputs;
    std::vector<void*> m_outputs;
    std::vector<std::unique_ptr<HeldFrame>> m_released;
};
