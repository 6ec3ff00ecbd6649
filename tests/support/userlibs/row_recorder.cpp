// A user library for the external-library component's tests. RecordRows keeps a copy of
// what a call passed (the row count, whether the arrays were null, each input slot's
// raw value) and answers every row from a script the test sets: for row k the output
// slot gets the script's value of that row, or, when the script has none, an echo of
// the input of the same type. The test reads what was recorded through the accessors.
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
};
Record g_record;
void* g_script[kMaxRows] = {};
bool g_scripted[kMaxRows] = {};

} // namespace

USER_EXPORT void RecordRows(int count, void** inputs, void** outputs)
{
    ++g_record.calls;
    g_record.count = count;
    g_record.nullInputs = inputs == nullptr;
    g_record.nullOutputs = outputs == nullptr;
    for (int k = 0; k < count && k < kMaxRows; ++k) {
        g_record.inputs[k] = inputs ? inputs[k] : nullptr;
        if (outputs)
            outputs[k] = g_scripted[k] ? g_script[k] : (inputs ? inputs[k] : nullptr);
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
