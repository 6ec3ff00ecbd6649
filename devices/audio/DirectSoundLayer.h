#pragma once
// The process-wide DirectSound layer: one stream of interleaved 16-bit stereo in blocks of
// 256 frames, handed to the engine that receives blocks. Every operation runs on our UI
// thread; the block callback runs on the back end's thread, never waits and allocates
// nothing. While paused, or without an engine, the stream keeps running and plays
// silence.
#include "devices/audio/AudioBackend.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

class IAudioDeviceClient;

constexpr int kDirectSoundBlockFrames = 256;

// Negative ids mean the default devices. True when open (also when it was already).
bool DSoundOpen(int inputDevice, int outputDevice, int sampleRate);
void DSoundClose();
bool DSoundIsOpen();
void DSoundPause();
void DSoundResume();
double DSoundGetSampleRate(); // 0 when closed
// The devices with at least one input (output) channel, in id order.
void DSoundListInputDevices(std::vector<CString>& names, std::vector<int>& ids);
void DSoundListOutputDevices(std::vector<CString>& names, std::vector<int>& ids);
void DSoundSetBlockClient(IAudioDeviceClient* client);
IAudioDeviceClient* DSoundGetBlockClient();

// For tests: closes the stream, forgets the device list and takes this back end (null:
// PulseAudio, ALSA or JACK, whichever offers a device first).
void DSoundDevices_ResetForTests(std::unique_ptr<IAudioBackend> backend);
