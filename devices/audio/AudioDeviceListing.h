#pragma once
// What the audio device selection components list, read from their engine's device end
// points: the rows a selection toggles are the end points' own rows, so an index always
// names the row it selects, whatever devices came or went since the rows were made.
#include "platform/mfc/CString.h"

#include <vector>

class CInstAudioDeviceSelector;
class CInstStreamAsioIn;
class CInstStreamAsioOut;
class CInstStreamDirectSoundIn;
class CInstStreamDirectSoundOut;
class IEngineServices;

// The engine's end points as the components they are (the engine knows them only by
// their device interfaces); null without one.
CInstStreamAsioIn* EngineAsioIn(IEngineServices& engine);
CInstStreamAsioOut* EngineAsioOut(IEngineServices& engine);
CInstStreamDirectSoundIn* EngineDSoundIn(IEngineServices& engine);
CInstStreamDirectSoundOut* EngineDSoundOut(IEngineServices& engine);

struct AudioDeviceListing {
    std::vector<CString> names;
    // Indexes below it are the DirectSound output's rows; the rest the ASIO drivers.
    int directSoundCount = 0;
};

// The DirectSound output's rows, then the ASIO end point's (none without the end points).
AudioDeviceListing ListAudioDevices(IEngineServices& engine);
// The DirectSound input's rows.
std::vector<CString> ListCaptureDevices(IEngineServices& engine);
// The channel names of the selected devices: a selected DirectSound device gives its two
// sides ("<name> - Left", "<name> - Right") and hides every ASIO name; otherwise the open
// ASIO driver's channels for each ASIO end point with a selected row.
void ListDeviceChannels(IEngineServices& engine, std::vector<CString>& inputs, std::vector<CString>& outputs);
// The ASIO end point whose rows a selection addresses: the input, else the output.
CInstAudioDeviceSelector* AsioSelectionTarget(IEngineServices& engine);
// Whether either ASIO end point has a row selected.
bool HasAsioSelection(IEngineServices& engine);
