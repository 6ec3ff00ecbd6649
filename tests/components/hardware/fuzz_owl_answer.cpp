// Answer texts of any bytes, as a bridge may send them: the readings come in pairs, never
// more than the answer has pieces, and the value is one of them or 0.
#include "components/hardware/owl/OwlAnswer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string answer(reinterpret_cast<const char*>(data), size);
    const int selected = size > 0 ? int(int8_t(data[size - 1])) : 0;
    const OwlReadings readings = ParseOwlAnswer(answer, selected);
    const size_t commas = size_t(std::count(answer.begin(), answer.end(), ','));
    if (readings.ids.size() != readings.values.size() || 2 * readings.ids.size() > commas)
        std::abort();
    const bool found = std::find(readings.values.begin(), readings.values.end(), readings.value) != readings.values.end();
    if (readings.value != 0 && !found)
        std::abort();
    return 0;
}
