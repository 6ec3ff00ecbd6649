// A user library for the external-library component's tests. RecordRows keeps a copy of
// what a call passed (the row count, whether the arrays were null, each input slot's
// raw value) and answers every row from a script the test sets: for row k the output
// slot gets the script's value of that row, or, when the script has none, an echo of
// the input of the same type. DoubleFrames takes every row as a Value row: it records the
// same and each block's sample count, and doubles the samples in place. The test reads
// what was recorded through the accessors.
#include <cstdint>
#include <cstring>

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
