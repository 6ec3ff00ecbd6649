// The text of a 300-variable telemetry record (floats, int arrays, bit fields and a
// text), against printing the same values with snprintf alone: the price of the
// escaping and the checks of the header over plain formatting, per record.
#include "components/system/info/TelemetryText.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kVariables = 300;

// Each variable's offset points into bytes, so the two vectors belong together and must come from
// the same MakeRecord call.
struct Record {
    std::vector<TelemetryVariable> variables;
    std::vector<uint8_t> bytes;
};

Record MakeRecord()
{
    Record record;
    int32_t offset = 0;
    for (int i = 0; i < kVariables; ++i) {
        TelemetryVariable variable;
        const int kind = i % 4;
        variable.type = int32_t(kind == 0 ? TelemetryType::float32 : kind == 1 ? TelemetryType::int32
                                : kind == 2 ? TelemetryType::bitField : TelemetryType::float64);
        // The int32 case of the snprintf baseline copies 12 bytes and prints three numbers, so it
        // depends on this count being 3.
        variable.count = kind == 1 ? 3 : 1;
        variable.offset = offset;
        std::snprintf(variable.name, sizeof(variable.name), "Variable%03d", i);
        // Values are packed without padding: a round of four kinds takes 4 + 12 + 4 + 8 = 28
        // bytes, 2100 for the record. The first double sits at offset 20, not a multiple of 8,
        // which is why readers use memcpy.
        offset += variable.count * (kind == 3 ? 8 : 4);
        record.variables.push_back(variable);
    }
    record.bytes.assign(size_t(offset), 0);
    // Every four bytes get a float's bits whatever the variable's type, so the int array at offset
    // 4 starts with the bits of 1.48 and a double is made of two floats.
    for (size_t i = 0; i + 4 <= record.bytes.size(); i += 4) {
        const float value = float(i) * 0.37f;
        std::memcpy(record.bytes.data() + i, &value, 4);
    }
    return record;
}

void BM_TelemetryText(benchmark::State& state)
{
    const Record record = MakeRecord();
    for (auto _ : state) {
        std::string text = FormatTelemetryRecord(record.variables, record.bytes);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_TelemetryText);

void BM_SnprintfOfTheValues(benchmark::State& state)
{
    const Record record = MakeRecord();
    std::string text;
    // The longest number is the last double, about 6.6e20 on a little-endian machine; its 21
    // digits, two decimals and the name fit easily.
    char line[128];
    for (auto _ : state) {
        // The string is reused across iterations, so once it has grown, appending normally needs
        // no further allocation, while FormatTelemetryRecord returns a new string each time.
        text.clear();
        for (const TelemetryVariable& v : record.variables) {
            const uint8_t* at = record.bytes.data() + v.offset;
            int32_t ints[3];
            float f;
            double d;
            switch (TelemetryType(v.type)) {
            case TelemetryType::float32:
                std::memcpy(&f, at, 4);
                std::snprintf(line, sizeof(line), "\"%s\"=>%0.2f,\r\n", v.name, double(f));
                break;
            case TelemetryType::int32:
                std::memcpy(ints, at, 12);
                std::snprintf(line, sizeof(line), "\"%s\"=>[%d, %d, %d],\r\n", v.name, ints[0], ints[1], ints[2]);
                break;
            case TelemetryType::bitField:
                std::memcpy(ints, at, 4);
                std::snprintf(line, sizeof(line), "\"%s\"=>0x%08x,\r\n", v.name, unsigned(ints[0]));
                break;
            // Only float64 is left for this branch, since MakeRecord produces just the four kinds.
            default:
                std::memcpy(&d, at, 8);
                std::snprintf(line, sizeof(line), "\"%s\"=>%0.2f,\r\n", v.name, d);
                break;
            }
            text += line;
        }
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_SnprintfOfTheValues);

} // namespace
