/*
 * Builds device and channel lists from what the engine's DirectSound and ASIO end points hold at
 * the moment of the call. Nothing is kept between calls, and a null end point adds no rows. In the
 * combined playback list the DirectSound rows come first and the ASIO rows follow, so the count of
 * the first group is what Audio Select uses to split an index again.
 */
#include "devices/AudioDeviceListing.h"

#include "devices/AsioDriverHost.h"
#include "devices/CInstStreamAsioIn.h"
#include "devices/CInstStreamAsioOut.h"
#include "devices/CInstStreamDirectSoundIn.h"
#include "devices/CInstStreamDirectSoundOut.h"
#include "engine/protocol/EngineServices.h"

namespace {

// The name of the row that gives the selected device id; null when none does.
template <class EndPoint> const CString* SelectedDeviceName(const EndPoint* endPoint)
{
    if (!endPoint || endPoint->GetSelectedDeviceId() == -1)
        return nullptr;
    // The id and the row are separate values, so the row is checked against the list as well. The
    // pointer returned aims into the end point's own list and holds only while that list is
    // unchanged.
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

CInstAudioDeviceSelector* AsioSelectionTarget(IEngineServices& engine)
{
    // The input end point is preferred when both exist, so listing, toggling and reading back must
    // all ask here to mean the same rows.
    if (CInstStreamAsioIn* in = engine.GetAsioIn())
        return in;
    return engine.GetAsioOut();
}

bool HasAsioSelection(IEngineServices& engine)
{
    const CInstStreamAsioIn* in = engine.GetAsioIn();
    const CInstStreamAsioOut* out = engine.GetAsioOut();
    return (in && in->GetSelectedIndex() != -1) || (out && out->GetSelectedIndex() != -1);
}

AudioDeviceListing ListAudioDevices(IEngineServices& engine)
{
    AudioDeviceListing listing;
    if (const CInstStreamDirectSoundOut* out = engine.GetDSoundOut()) {
        listing.names = out->GetOptions();
        // Taken before the ASIO rows are appended: with 3 DirectSound rows, combined index 4 is
        // ASIO row 1.
        listing.directSoundCount = int(listing.names.size());
    }
    if (const CInstAudioDeviceSelector* asio = AsioSelectionTarget(engine))
        listing.names.insert(listing.names.end(), asio->GetOptions().begin(), asio->GetOptions().end());
    return listing;
}

std::vector<CString> ListCaptureDevices(IEngineServices& engine)
{
    const CInstStreamDirectSoundIn* in = engine.GetDSoundIn();
    return in ? in->GetOptions() : std::vector<CString>();
}

void ListDeviceChannels(IEngineServices& engine, std::vector<CString>& inputs, std::vector<CString>& outputs)
{
    inputs.clear();
    outputs.clear();
    const CString* playback = SelectedDeviceName(engine.GetDSoundOut());
    const CString* capture = SelectedDeviceName(engine.GetDSoundIn());
    if (playback)
        AddSides(outputs, *playback);
    if (capture)
        AddSides(inputs, *capture);
    // One DirectSound selection on either side is enough to leave ASIO out: with only a capture
    // device chosen, the outputs stay empty even if an ASIO driver is selected.
    if (playback || capture)
        return;
    const CInstStreamAsioOut* out = engine.GetAsioOut();
    if (out && out->GetSelectedIndex() != -1)
        AddAsioChannels(outputs, AsioGetOutputChannelCount(), AsioGetOutputChannelName);
    const CInstStreamAsioIn* in = engine.GetAsioIn();
    if (in && in->GetSelectedIndex() != -1)
        AddAsioChannels(inputs, AsioGetInputChannelCount(), AsioGetInputChannelName);
}
