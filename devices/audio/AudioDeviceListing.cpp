/*
 * Builds the device and channel lists from the rows that the engine's end points already hold,
 * without asking the audio back ends for devices. The engine's interfaces are first cast to the
 * concrete end points, and a missing one simply adds nothing. Only the ASIO channel names come
 * from elsewhere, from the driver that is open now.
 */
#include "devices/audio/AudioDeviceListing.h"

#include "devices/audio/AsioDriverHost.h"
#include "devices/audio/CInstStreamAsioIn.h"
#include "devices/audio/CInstStreamAsioOut.h"
#include "devices/audio/CInstStreamDirectSoundIn.h"
#include "devices/audio/CInstStreamDirectSoundOut.h"
#include "engine/protocol/services/EngineServices.h"

namespace {

// The name of the row that gives the selected device id; null when none does.
template <class EndPoint> const CString* SelectedDeviceName(const EndPoint* endPoint)
{
    // An id can be set while no row stands for it, so the row is checked as well. The pointer
    // returned leads into the end point's own list and holds only until that list changes.
    if (!endPoint || endPoint->GetSelectedDeviceId() == -1)
        return nullptr;
    const int row = endPoint->GetSelectedIndex();
    const std::vector<CString>& rows = endPoint->GetOptions();
    return row >= 0 && row < int(rows.size()) ? &rows[size_t(row)] : nullptr;
}

// The names are data: "%s" in a device's name stays as it is.
void AddSides(std::vector<CString>& list, const CString& name)
{
    list.push_back(name + " - Left");
    list.push_back(name + " - Right");
}

void AddAsioChannels(std::vector<CString>& list, int count, CString (*name)(int))
{
    for (int channel = 0; channel < count; ++channel)
        list.push_back(name(channel));
}

} // namespace

// The cast gives null both when the engine has no end point and when it has one of another class;
// the three functions below work the same way.
CInstStreamAsioIn* EngineAsioIn(IEngineServices& engine)
{
    return dynamic_cast<CInstStreamAsioIn*>(engine.GetAsioIn());
}

CInstStreamAsioOut* EngineAsioOut(IEngineServices& engine)
{
    return dynamic_cast<CInstStreamAsioOut*>(engine.GetAsioOut());
}

CInstStreamDirectSoundIn* EngineDSoundIn(IEngineServices& engine)
{
    return dynamic_cast<CInstStreamDirectSoundIn*>(engine.GetDSoundIn());
}

CInstStreamDirectSoundOut* EngineDSoundOut(IEngineServices& engine)
{
    return dynamic_cast<CInstStreamDirectSoundOut*>(engine.GetDSoundOut());
}

CInstAudioDeviceSelector* AsioSelectionTarget(IEngineServices& engine)
{
    if (CInstStreamAsioIn* in = EngineAsioIn(engine))
        return in;
    return EngineAsioOut(engine);
}

bool HasAsioSelection(IEngineServices& engine)
{
    const CInstStreamAsioIn* in = EngineAsioIn(engine);
    const CInstStreamAsioOut* out = EngineAsioOut(engine);
    return (in && in->GetSelectedIndex() != -1) || (out && out->GetSelectedIndex() != -1);
}

AudioDeviceListing ListAudioDevices(IEngineServices& engine)
{
    AudioDeviceListing listing;
    if (const CInstStreamDirectSoundOut* out = EngineDSoundOut(engine)) {
        listing.names = out->GetOptions();
        // The count is taken before the ASIO rows are appended, as it is the offset between the
        // two parts. With 3 DirectSound rows, index 4 is row 1 of the ASIO end point.
        listing.directSoundCount = int(listing.names.size());
    }
    if (const CInstAudioDeviceSelector* asio = AsioSelectionTarget(engine))
        listing.names.insert(listing.names.end(), asio->GetOptions().begin(), asio->GetOptions().end());
    return listing;
}

std::vector<CString> ListCaptureDevices(IEngineServices& engine)
{
    const CInstStreamDirectSoundIn* in = EngineDSoundIn(engine);
    return in ? in->GetOptions() : std::vector<CString>();
}

void ListDeviceChannels(IEngineServices& engine, std::vector<CString>& inputs, std::vector<CString>& outputs)
{
    inputs.clear();
    outputs.clear();
    const CString* playback = SelectedDeviceName(EngineDSoundOut(engine));
    const CString* capture = SelectedDeviceName(EngineDSoundIn(engine));
    if (playback)
        AddSides(outputs, *playback);
    if (capture)
        AddSides(inputs, *capture);
    // One selected DirectSound side is enough to leave out ASIO: with only a playback device
    // selected, the inputs stay empty.
    if (playback || capture)
        return;
    const CInstStreamAsioOut* out = EngineAsioOut(engine);
    // A selected row only decides whether the side is listed; the names are those of the open
    // driver, whichever row that is.
    if (out && out->GetSelectedIndex() != -1)
        AddAsioChannels(outputs, AsioGetOutputChannelCount(), AsioGetOutputChannelName);
    const CInstStreamAsioIn* in = EngineAsioIn(engine);
    if (in && in->GetSelectedIndex() != -1)
        AddAsioChannels(inputs, AsioGetInputChannelCount(), AsioGetInputChannelName);
}
