#pragma once
// The first loop of a WAV file's "smpl" chunk, as an SFZ region takes it: the start and
// the end one past the last looped frame. Every size is checked against the RIFF end and
// the file's end, and the loop record is read only when the chunk holds it; the loop
// count the chunk claims is not trusted beyond "at least one".
#include "components/system/waves/AudioByteSource.h"

#include <cstdint>
#include <optional>

struct SampleLoop {
    int32_t start = 0;
    int32_t end = 0; // one past the last frame of the loop
};

std::optional<SampleLoop> ReadSampleLoop(IAudioByteSource& source);
// Nothing for a file that does not open.
std::optional<SampleLoop> ReadSampleLoopFile(const CString& path);
