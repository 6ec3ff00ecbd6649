// A user library for the external-library component's tests. RecordRows keeps a copy of
// what a call passed (the row count, whether the arrays were null, each input slot's
// raw value) and answers every row from a script the test sets: for row k the output
// slot gets the script's value of that row, or, when the script has none, an echo of
// the input of the same type. DoubleFrames takes every row as a Value row: it records the
// same and each block's sample count, and doubles the samples in place. The test reads
// what was recorded through the accessors. DescribeSlots answers, in its first row, what
// each input slot held as this library reads it, so that a copy loaded from memory, whose
// record the test cannot reach, still tells what a call passed.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>

#define USER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kMaxRows = 16;

struct Record {
    int calls = 0;
    int count = -1;
    bool nullInputs = false;
    bool nullOutputs = false;
    void* inputs[kMaxRows] = {};
    int32_t blockCounts[kMaxRows] = {};
};
Record g_record;
void* g_script[kMaxRows] = {};
bool g_scripted[kMaxRows] = {};

} // namespace

namespace {

void Note(int count, void** inputs, void** outputs)
{
    ++g_record.calls;
    g_record.count = count;
    g_record.nullInputs = inputs == nullptr;
    g_record.nullOutputs = outputs == nullptr;
    for (int k = 0; k < count && k < kMaxRows; ++k)
        g_record.inputs[k] = inputs ? inputs[k] : nullptr;
}

} // namespace

USER_EXPORT void RecordRows(int count, void** inputs, void** outputs)
{
    Note(count, inputs, outputs);
    for (int k = 0; k < count && k < kMaxRows; ++k) {
        if (outputs)
            outputs[k] = g_scripted[k] ? g_script[k] : (inputs ? inputs[k] : nullptr);
    }
}

USER_EXPORT void DoubleFrames(int count, void** inputs, void** outputs)
{
    Note(count, inputs, outputs);
    for (int k = 0; k < count && k < kMaxRows && inputs; ++k) {
        auto* block = static_cast<int32_t*>(inputs[k]);
        g_record.blockCounts[k] = block ? block[0] : -1;
        if (!block)
            continue;
        auto* samples = reinterpret_cast<float*>(block + 1);
        for (int32_t i = 0; i < block[0]; ++i)
            samples[i] *= 2.0f;
    }
}

// Adds 1 to each of the first count Float rows, as a measure of the call itself.
USER_EXPORT void AddOne(int count, void** inputs, void** outputs)
{
    for (int k = 0; k < count; ++k) {
        float value = 0;
        std::memcpy(&value, &inputs[k], sizeof value);
        value += 1.0f;
        std::memcpy(&outputs[k], &value, sizeof value);
    }
}

USER_EXPORT int RecordedCalls() { return g_record.calls; }
USER_EXPORT int RecordedCount() { return g_record.count; }
USER_EXPORT bool RecordedNullArrays() { return g_record.nullInputs && g_record.nullOutputs; }
USER_EXPORT void* RecordedInput(int k) { return k >= 0 && k < kMaxRows ? g_record.inputs[k] : nullptr; }
// The sample count of row k's block in the last DoubleFrames call, -1 for a null slot.
USER_EXPORT int RecordedBlockCount(int k) { return k >= 0 && k < kMaxRows ? g_record.blockCounts[k] : 0; }
// The output slot of row k is value from the next call on.
USER_EXPORT void ScriptOutput(int k, void* value)
{
    if (k >= 0 && k < kMaxRows) {
        g_script[k] = value;
        g_scripted[k] = true;
    }
}
USER_EXPORT void ResetRecorder()
{
    g_record = Record{};
    for (int k = 0; k < kMaxRows; ++k) {
        g_script[k] = nullptr;
        g_scripted[k] = false;
    }
}

namespace {

// A fixed buffer and the C library only: the memory loader binds the C library's symbols.
struct Description {
    char text[4096] = {};
    size_t length = 0;

    template <class... Args> void Add(const char* format, Args... args)
    {
        const int n = std::snprintf(text + length, sizeof text - length, format, args...);
        if (n > 0)
            length = std::min(sizeof text - 1, length + size_t(n));
    }
};
Description g_description;

void AddWord(Description& d, const void* at)
{
    uint32_t word = 0;
    std::memcpy(&word, at, 4);
    d.Add(" %08x", unsigned(word));
}

// The whole slot, every byte of it, as one number.
void AddSlot(Description& d, void* slot)
{
    d.Add(" %0*llx", int(2 * sizeof slot), static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(slot)));
}

void AddText(Description& d, const void* slot)
{
    d.Add(" %s", slot ? static_cast<const char*>(slot) : "(null)");
}

void DescribeSlot(Description& d, char kind, void* slot)
{
    d.Add("%c", kind);
    switch (kind) {
    case 'f':
    case 'i': AddWord(d, &slot); break;
    case 'b': AddSlot(d, slot); break;
    case 's': AddText(d, slot); break;
    case 'F':
    case 'I': {
        const auto* block = static_cast<const int32_t*>(slot);
        d.Add(" %d", block ? int(block[0]) : -1);
        for (int32_t i = 0; block && i < block[0]; ++i)
            AddWord(d, block + 1 + i);
        break;
    }
    case 'S': {
        void** cells = static_cast<void**>(slot);
        if (!cells) {
            d.Add(" (null)");
            break;
        }
        AddSlot(d, cells[0]);
        int32_t count = 0;
        std::memcpy(&count, &cells[0], 4);
        for (int32_t i = 1; i <= count; ++i)
            AddText(d, cells[i]);
        break;
    }
    default: d.Add(" ?"); break;
    }
    d.Add("\n");
}

} // namespace

// Row 0 is a String row whose input names the kinds of the rows, one letter a row (its
// own first): f Float, i Int, b Boolean, s String, F FloatArray, I IntArray, S StringArray.
// Its output is the slot width, then a line for each later row: the kind, then for f and
// i the slot's first 4 bytes, for b the whole slot, for s the text, for F and I the count
// and each 4-byte value, for S the whole count cell and the texts.
USER_EXPORT void DescribeSlots(int count, void** inputs, void** outputs)
{
    if (count < 1 || !inputs || !outputs || !inputs[0])
        return;
    const char* kinds = static_cast<const char*>(inputs[0]);
    g_description = Description{};
    g_description.Add("slot %d\n", int(sizeof(void*)));
    for (int k = 1; k < count && kinds[k] != 0; ++k)
        DescribeSlot(g_description, kinds[k], inputs[k]);
    outputs[0] = g_description.text;
}
