// Random bytes as the stored body of a Ruby component: the first two bytes choose the
// file version. "ADV Ruby Interpreter On" is off, so no fuzzed code ever runs.
#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "ruby/component/CInstRubyEdit.h"
#include "tests/support/EngineBench.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int16_t version = int16_t(data[0] | (data[1] << 8));
    const std::vector<BYTE> body(data + 2, data + size);
    ScopedEngineSettings settings;
    GetOptions().rubyInterpreterOn = false;
    EngineBench bench;
    bench.Catalogue().Define(CInstRubyEdit::kTypeId, {ctString}, {ctString});
    auto* component = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    try {
        ReadArchive(body, [&](CArchive& ar) { component->LoadBin(ar, version); });
        ArchiveBytes([&](CArchive& ar) { component->SaveBin(ar); });
    } catch (const std::exception&) {
        // Archive exceptions derive from it too: every failure is an expected outcome.
    }
    return 0;
}
