#pragma once
// The assembler texts of the device input end points, for either target (1 = 32-bit
// x86, 2 = x86-64): what the ASIO input and the DirectSound input run once per sample
// to copy their device buffers into their outputs. Each is joined from fixed pieces and
// the numbers that size the buffers.
#include "platform/mfc/CString.h"

namespace device_code {

inline constexpr int kTarget32 = 1;
inline constexpr int kTarget64 = 2;

inline constexpr int kAsioChannels = 32;
inline constexpr int kAsioChannelFrames = 32768;
inline constexpr int kAsioChannelBytes = kAsioChannelFrames * 4; // one channel buffer
inline constexpr int kDirectSoundRingFloats = 16384;              // interleaved stereo

// Sample [counter] of every channel into all four lanes of that channel's output, then
// the counter advanced and wrapped at the block length. Binds p_counter, p_bufferSize,
// p_buffer (the first channel buffer) and p_outputsByteSize.
CString AsioInputCodeText(int target);

// Left and right of the frame at the counter into all lanes of out0 and out1, then the
// counter advanced by a frame and masked to the ring. Binds p_counter and p_buffer.
CString DirectSoundInputCodeText(int target);

} // namespace device_code
