#pragma once
// The process-wide ASIO layer: at most one driver open per process, whichever engine uses
// it. A driver is one of the audio back end's devices (JACK clients with audio ports, our
// own streams left out); the list is taken at first use and kept, as the drivers' own
// indexes are what schematics store. The back end calls back on its own thread for every
// period; the layer copies the period into float buffers made at open, hands them to the
// engine that receives blocks and copies the outputs back. Periods longer than the
// buffers run in slices.
//
// Every operation but the period callback runs on our UI thread. Closing marks the
// stream silent first and only then stops it, so a close never waits on a callback
// that waits on the closer.
#include "devices/audio/AudioBackend.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

class IAudioDeviceClient;
class IAsioInputEndPoint;
class IAsioOutputEndPoint;

constexpr int kAsioMaxChannels = 32;
// The longest block handed to the engine at once.
constexpr int kAsioMaxSliceFrames = 32768;

std::vector<CString> AsioGetDriverNames();
// Opens the driver, reads its channels, sizes and rate and opens its stream (not
// started). Each failure shows its message and leaves no driver open.
bool AsioOpenDriver(int index, void* window);
// Starts the stream unless the stopped flag is set; false without a driver or when the
// start fails (with its message).
bool AsioStart();
void AsioStop();
void AsioRestart();
void AsioCloseDriver();
bool AsioIsDriverOpen();
int AsioGetCurrentDriver(); // -1 when none is open
int AsioGetInputChannelCount();
int AsioGetOutputChannelCount();
CString AsioGetInputChannelName(int channel);
CString AsioGetOutputChannelName(int channel);
// The driver's sizes in frames while a driver is open, else 0.
int AsioGetMinBufferSize();
int AsioGetMaxBufferSize();
int AsioGetPreferredBufferSize();
int AsioGetBufferGranularity();
// The server runs at one rate: only that one succeeds. True without a driver.
bool AsioSetSampleRate(int rate);
float AsioGetSampleRateF();
void AsioShowControlPanel();
// The engine the blocks go to (null: silence).
void AsioSetBlockClient(IAudioDeviceClient* client);
IAudioDeviceClient* AsioGetBlockClient();
// The ASIO end points of the engine the blocks go to (null: none); the block callback
// reads them.
void AsioSetActiveEndPoints(IAsioInputEndPoint* in, IAsioOutputEndPoint* out);
IAsioInputEndPoint* AsioGetActiveInput();
IAsioOutputEndPoint* AsioGetActiveOutput();

// For tests: closes the driver, forgets the list and the stopped flag and takes this
// back end (null: RtAudio on JACK); the next use lists its devices.
void AsioDevices_ResetForTests(std::unique_ptr<IAudioBackend> backend);
