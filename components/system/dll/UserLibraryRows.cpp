/*
 * Turns typed row values into the pointer-wide argument slots of a library call and reads the
 * results back. The setters put a value into the input slot itself, or into a block the row owns
 * and the slot points at; the readers interpret what the library left in the output slots. m_rows,
 * m_inputs and m_outputs run in parallel and must change together. Frames that leave a row collect
 * in m_released until TakeReleased hands them over.
 */
#include "components/system/dll/UserLibraryRows.h"

#include "catalogue/types/ConnectorType.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int kRowTypes[] = {ctFloat, ctInt, ctString, ctFloatArray, ctIntArray,
                             ctStringArray, ctBoolean, ctBitmap, ctValue};

// A block count a library wrote beyond this is taken as a broken block.
constexpr int32_t kMaxOutputCount = 1 << 26;

// Puts the value's bytes at the start of a zeroed slot, so the rest is zero: a float fills 4 of
// the 8 bytes of a 64-bit slot.
template <class T> void* SlotWith(T value)
{
    static_assert(sizeof(T) <= sizeof(void*));
    void* slot = nullptr;
    std::memcpy(&slot, &value, sizeof value);
    return slot;
}

template <class T> T SlotAs(void* slot)
{
    T value{};
    std::memcpy(&value, &slot, sizeof value);
    return value;
}

int32_t BlockCount(const void* block)
{
    int32_t count = 0;
    std::memcpy(&count, block, sizeof count);
    return std::clamp(count, 0, kMaxOutputCount);
}

// A null slot gives null, while a count of 0 gives an empty vector. The cache lives in its Row,
// which sits on the heap, so the returned address outlasts the insertion of other rows.
template <class T, class Cache> Cache* ReadBlock(void* slot, Cache& cache)
{
    if (!slot)
        return nullptr;
    const int32_t count = BlockCount(slot);
    cache.resize(size_t(count));
    if (count > 0)
        std::memcpy(cache.data(), static_cast<const char*>(slot) + 4, size_t(count) * sizeof(T));
    return &cache;
}

// Copies bits, not numbers, so floats stay floats inside the int32 vector: {1.5f, 2.0f} becomes
// three cells, the first holding 2.
template <class T> void WriteBlock(std::vector<int32_t>& block, const std::vector<T>& values)
{
    static_assert(sizeof(T) == 4);
    block.resize(values.size() + 1);
    block[0] = int32_t(values.size());
    std::memcpy(block.data() + 1, values.data(), values.size() * 4);
}

} // namespace

std::span<const int> UserLibraryRows::RowTypes()
{
    return kRowTypes;
}

bool UserLibraryRows::IsRowType(int type)
{
    return std::find(std::begin(kRowTypes), std::end(kRowTypes), type) != std::end(kRowTypes);
}

int UserLibraryRows::Type(int row) const
{
    return row >= 0 && row < Count() ? m_rows[size_t(row)]->type : 0;
}

// The common gate of the setters and readers: null for a row out of range or of another type, so a
// slot is not read or written in the wrong form.
UserLibraryRows::Row* UserLibraryRows::RowOf(int row, int type)
{
    return row >= 0 && row < Count() && m_rows[size_t(row)]->type == type ? m_rows[size_t(row)].get() : nullptr;
}

const UserLibraryRows::Row* UserLibraryRows::RowOf(int row, int type) const
{
    return const_cast<UserLibraryRows*>(this)->RowOf(row, type);
}

void UserLibraryRows::Reset(std::span<const int> types)
{
    // Clear moves each row's Frame to m_released; erasing the rows alone would destroy the Frames
    // here and so post to the interpreter.
    for (int k = 0; k < Count(); ++k)
        Clear(k);
    m_rows.clear();
    for (int type : types) {
        m_rows.push_back(std::make_unique<Row>());
        m_rows.back()->type = type;
    }
    m_inputs.assign(types.size(), nullptr);
    m_outputs.assign(types.size(), nullptr);
}

void UserLibraryRows::Insert(int row, int type)
{
    // With 3 rows, row 9 becomes 3 and the new one is last, while -1 becomes 0. The insertions can
    // move the slot arrays, so pointers from Inputs and Outputs must be fetched anew.
    const size_t at = size_t(std::clamp(row, 0, Count()));
    auto added = std::make_unique<Row>();
    added->type = type;
    m_rows.insert(m_rows.begin() + ptrdiff_t(at), std::move(added));
    m_inputs.insert(m_inputs.begin() + ptrdiff_t(at), nullptr);
    m_outputs.insert(m_outputs.begin() + ptrdiff_t(at), nullptr);
}

void UserLibraryRows::Remove(int row)
{
    if (row < 0 || row >= Count())
        return;
    Clear(row);
    m_rows.erase(m_rows.begin() + row);
    m_inputs.erase(m_inputs.begin() + row);
    m_outputs.erase(m_outputs.begin() + row);
}

// Checks no range: its callers pass existing rows. The slots are nulled along with the blocks, so
// the input slot does not keep pointing at memory the row has let go.
void UserLibraryRows::Clear(int row)
{
    Row& r = *m_rows[size_t(row)];
    r.block.clear();
    r.bitmap.reset();
    r.previousBitmap.reset();
    r.bitmapBlock = nullptr;
    r.texts.clear();
    r.cells.clear();
    if (r.frame)
        m_released.push_back(std::move(r.frame));
    m_inputs[size_t(row)] = nullptr;
    m_outputs[size_t(row)] = nullptr;
}

void UserLibraryRows::SetType(int row, int type)
{
    if (row < 0 || row >= Count())
        return;
    Clear(row);
    m_rows[size_t(row)]->type = type;
}

void UserLibraryRows::ClearOutputs()
{
    std::fill(m_outputs.begin(), m_outputs.end(), nullptr);
}

void UserLibraryRows::SetFloat(int row, float value)
{
    if (RowOf(row, ctFloat))
        m_inputs[size_t(row)] = SlotWith(value);
}

void UserLibraryRows::SetInt(int row, int32_t value)
{
    if (RowOf(row, ctInt))
        m_inputs[size_t(row)] = SlotWith(value);
}

void UserLibraryRows::SetBoolean(int row, bool value)
{
    if (RowOf(row, ctBoolean))
        m_inputs[size_t(row)] = SlotWith(uint8_t(value ? 1 : 0));
}

void UserLibraryRows::SetString(int row, const CString& text)
{
    Row* r = RowOf(row, ctString);
    if (!r)
        return;
    // The slot points into the row's own copy, which lasts until the next SetString or Clear; an
    // empty text is passed as null.
    r->texts.assign(1, std::string(text.GetString()));
    m_inputs[size_t(row)] = text.IsEmpty() ? nullptr : r->texts.front().data();
}

void UserLibraryRows::SetFloatArray(int row, const std::vector<float>* values)
{
    if (Row* r = RowOf(row, ctFloatArray)) {
        // An absent and an empty array both leave the block empty and the slot null, so the
        // library gets no block with a count of 0.
        r->block.clear();
        if (values && !values->empty())
            WriteBlock(r->block, *values);
        m_inputs[size_t(row)] = r->block.empty() ? nullptr : r->block.data();
    }
}

void UserLibraryRows::SetIntArray(int row, const std::vector<int>* values)
{
    if (Row* r = RowOf(row, ctIntArray)) {
        r->block.clear();
        if (values && !values->empty())
            WriteBlock(r->block, *values);
        m_inputs[size_t(row)] = r->block.empty() ? nullptr : r->block.data();
    }
}

void UserLibraryRows::SetStringArray(int row, const std::vector<CString>* values)
{
    Row* r = RowOf(row, ctStringArray);
    if (!r)
        return;
    r->texts.clear();
    r->cells.clear();
    if (values && !values->empty()) {
        // Short strings usually keep their characters inside the string object, so a reallocation
        // would move them and leave the pointers in cells dangling. Reserving first keeps them in
        // place.
        r->texts.reserve(values->size());
        // The count takes a whole pointer-wide cell: the texts "a" and "" become the cells 2,
        // pointer, null.
        r->cells.push_back(SlotWith(int32_t(values->size())));
        for (const CString& text : *values) {
            r->texts.emplace_back(text.GetString());
            r->cells.push_back(text.IsEmpty() ? nullptr : r->texts.back().data());
        }
    }
    m_inputs[size_t(row)] = r->cells.empty() ? nullptr : r->cells.data();
}

void UserLibraryRows::SetBitmap(int row, Gdiplus::Bitmap* bitmap)
{
    Row* r = RowOf(row, ctBitmap);
    if (!r)
        return;
    r->block.clear();
    // Nulled first, so each early return below leaves the slot null instead of pointing at the
    // cleared block.
    m_inputs[size_t(row)] = nullptr;
    if (!bitmap)
        return;
    const Gdiplus::PixelFormat own = bitmap->GetPixelFormat();
    const Gdiplus::PixelFormat format = own == Gdiplus::PixelFormat32bppPARGB ? Gdiplus::PixelFormat32bppARGB : own;
    // Whole bytes only: formats of 1 or 4 bits give 0 here and are turned away by the rowBytes
    // test.
    const uint64_t bytesPerPixel = Gdiplus::GetPixelFormatSize(format) / 8;
    const uint64_t width = bitmap->GetWidth(), height = bitmap->GetHeight();
    const uint64_t rowBytes = width * bytesPerPixel;
    if (rowBytes == 0 || height == 0 || rowBytes * height > uint64_t(INT32_MAX) - 12)
        return;
    Gdiplus::BitmapData data;
    if (bitmap->LockBits(nullptr, Gdiplus::ImageLockModeRead, format, &data) != Gdiplus::Ok)
        return;
    // Three header cells, then the bytes rounded up to whole cells: 5 x 3 pixels of 3 bytes are 45
    // bytes, so 12 cells and 15 in all.
    r->block.assign(3 + size_t((rowBytes * height + 3) / 4), 0);
    r->block[0] = int32_t(width);
    r->block[1] = int32_t(height);
    r->block[2] = int32_t(bytesPerPixel);
    auto* pixels = reinterpret_cast<char*>(r->block.data() + 3);
    // Stride may include padding, or be negative for bottom-up images, so the rows are copied one
    // by one from Scan0.
    for (uint64_t y = 0; y < height; ++y)
        std::memcpy(pixels + y * rowBytes, static_cast<const char*>(data.Scan0) + int64_t(y) * data.Stride, rowBytes);
    bitmap->UnlockBits(&data);
    m_inputs[size_t(row)] = r->block.data();
}

int UserLibraryRows::CountRowsWanting() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(),
                             [](const std::unique_ptr<Row>& r) { return r->type == ctValue && !r->frame; }));
}

// Does not rely on an earlier CountRowsWanting: with too few Frames the later rows stay without
// one. Frames are taken from the back, so the last in the vector goes to the first waiting row.
void UserLibraryRows::GiveFrames(std::vector<std::unique_ptr<HeldFrame>>& made)
{
    for (const std::unique_ptr<Row>& r : m_rows) {
        if (made.empty())
            return;
        if (r->type == ctValue && !r->frame) {
            r->frame = std::move(made.back());
            made.pop_back();
        }
    }
}

HeldFrame* UserLibraryRows::FrameOf(int row)
{
    Row* r = RowOf(row, ctValue);
    return r ? r->frame.get() : nullptr;
}

const HeldFrame* UserLibraryRows::FrameOf(int row) const
{
    const Row* r = RowOf(row, ctValue);
    return r ? r->frame.get() : nullptr;
}

void UserLibraryRows::AttachFrame(int row)
{
    HeldFrame* frame = FrameOf(row);
    void* block = frame ? frame->Block() : nullptr;
    m_inputs[size_t(row)] = block;
    m_outputs[size_t(row)] = block;
}

void UserLibraryRows::DetachFrame(int row)
{
    if (RowOf(row, ctValue)) {
        m_inputs[size_t(row)] = nullptr;
        m_outputs[size_t(row)] = nullptr;
    }
}

bool UserLibraryRows::HasFrameBlock(int row) const
{
    return RowOf(row, ctValue) && m_inputs[size_t(row)] != nullptr;
}

// The Frame's own count replaces what the block's first cell holds. Call this after ClearOutputs,
// which would null the output slots set here.
void UserLibraryRows::PrepareFrames()
{
    for (int k = 0; k < Count(); ++k) {
        if (!HasFrameBlock(k))
            continue;
        HeldFrame& frame = *m_rows[size_t(k)]->frame;
        const int32_t count = frame.Count();
        std::memcpy(frame.Block(), &count, sizeof count);
        m_inputs[size_t(k)] = frame.Block();
        m_outputs[size_t(k)] = frame.Block();
    }
}

std::vector<std::unique_ptr<HeldFrame>> UserLibraryRows::TakeReleased()
{
    return std::exchange(m_released, {});
}

float UserLibraryRows::OutFloat(int row) const
{
    return RowOf(row, ctFloat) ? SlotAs<float>(m_outputs[size_t(row)]) : 0.0f;
}

int32_t UserLibraryRows::OutInt(int row) const
{
    return RowOf(row, ctInt) ? SlotAs<int32_t>(m_outputs[size_t(row)]) : 0;
}

bool UserLibraryRows::OutBoolean(int row) const
{
    // Only the first byte counts, as a library written for a one-byte flag sets it.
    return RowOf(row, ctBoolean) && SlotAs<uint8_t>(m_outputs[size_t(row)]) != 0;
}

CString UserLibraryRows::OutString(int row) const
{
    if (!RowOf(row, ctString) || !m_outputs[size_t(row)])
        return CString();
    return CString(static_cast<const char*>(m_outputs[size_t(row)]));
}

std::vector<float>* UserLibraryRows::OutFloatArray(int row)
{
    Row* r = RowOf(row, ctFloatArray);
    return r ? ReadBlock<float>(m_outputs[size_t(row)], r->floats) : nullptr;
}

std::vector<int>* UserLibraryRows::OutIntArray(int row)
{
    Row* r = RowOf(row, ctIntArray);
    return r ? ReadBlock<int32_t>(m_outputs[size_t(row)], r->ints) : nullptr;
}

std::vector<CString>* UserLibraryRows::OutStringArray(int row)
{
    Row* r = RowOf(row, ctStringArray);
    void* slot = r ? m_outputs[size_t(row)] : nullptr;
    if (!slot)
        return nullptr;
    // Cell 0 holds the count and text i sits in cell i + 1, as in SetStringArray; a null cell
    // reads as an empty text.
    void* const* cells = static_cast<void* const*>(slot);
    const int32_t count = BlockCount(slot);
    r->strings.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const char* text = static_cast<const char*>(cells[i + 1]);
        r->strings[size_t(i)] = text ? CString(text) : CString();
    }
    return &r->strings;
}

Gdiplus::Bitmap* UserLibraryRows::OutBitmap(int row)
{
    Row* r = RowOf(row, ctBitmap);
    void* slot = r ? m_outputs[size_t(row)] : nullptr;
    if (!slot)
        return nullptr;
    int32_t shape[3] = {};
    std::memcpy(shape, slot, sizeof shape);
    const auto [width, height, bytesPerPixel] = shape;
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0 ||
        int64_t(width) * bytesPerPixel * height > int64_t(INT32_MAX) - 12)
        return nullptr;
    const Gdiplus::PixelFormat format = bytesPerPixel == 1   ? Gdiplus::PixelFormat8bppIndexed
                                        : bytesPerPixel == 2 ? Gdiplus::PixelFormat16bppRGB555
                                        : bytesPerPixel == 3 ? Gdiplus::PixelFormat24bppRGB
                                                             : Gdiplus::PixelFormat32bppARGB;
    BYTE* pixels = static_cast<BYTE*>(slot) + sizeof shape;
    const INT stride = width * bytesPerPixel;
    // 32-bit rows are wrapped as they are, so the library's changes show at once. The
    // drawing library takes other formats (and rows not a multiple of 4 bytes long) only
    // in its own rows: those are copied in at every read.
    const bool wrapped = format == Gdiplus::PixelFormat32bppARGB && stride % 4 == 0;
    // The bitmap is reused only while the block's address and shape both match, as a wrapped one
    // keeps the address, size and stride it was made with.
    const bool same = r->bitmap && r->bitmapBlock == slot && std::memcmp(r->bitmapShape, shape, sizeof shape) == 0;
    if (!same) {
        auto made = wrapped ? std::make_unique<Gdiplus::Bitmap>(width, height, stride, format, pixels)
                            : std::make_unique<Gdiplus::Bitmap>(width, height, format);
        // The new bitmap is checked before anything is replaced, so a failure keeps the earlier
        // one in the row.
        if (made->GetLastStatus() != Gdiplus::Ok)
            return nullptr;
        r->previousBitmap = std::move(r->bitmap);
        r->bitmap = std::move(made);
        r->bitmapBlock = slot;
        std::memcpy(r->bitmapShape, shape, sizeof shape);
    }
    if (!wrapped) {
        Gdiplus::BitmapData data;
        if (r->bitmap->LockBits(nullptr, Gdiplus::ImageLockModeWrite, format, &data) != Gdiplus::Ok)
            return nullptr;
        // Row length in the bitmap's format, without padding: 5 pixels of 3 bytes copy 15 bytes,
        // though the locked row is 16 long.
        const size_t rowBytes = size_t(width) * Gdiplus::GetPixelFormatSize(format) / 8;
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(static_cast<BYTE*>(data.Scan0) + int64_t(y) * data.Stride, pixels + int64_t(y) * stride, rowBytes);
        r->bitmap->UnlockBits(&data);
    }
    return r->bitmap.get();
}
