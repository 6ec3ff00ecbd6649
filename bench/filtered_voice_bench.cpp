// The cost per sample of ST2's 16-voice subtractive patch (FilteredVoicePatch.h) run
// through the buffered output's per-sample loop; and, in the same run, the same maths as
// a plain C++ loop built with -O2. The figure is the ratio of the two.
#include "FilteredVoicePatch.h"

#include <benchmark/benchmark.h>

BENCHMARK(filtered_voice::RunCompiledPatch)->Name("CompiledPatch");
BENCHMARK(filtered_voice::RunPatchInCpp)->Name("SamePatchInCpp");
