/*
 * Parses an SFZ text on the load trigger and turns its regions into parallel arrays, which
 * consumers pull by bus name. LoadInstrument empties the old arrays, fills them again when the
 * parse succeeds, and then fires both outputs, so a consumer asking during the firing sees the
 * finished state. The getters hand out pointers to the members themselves, so a later load changes
 * what those pointers show.
 */
#include "components/system/waves/CInstSFZ.h"

#include "base/CParsePath.h"
#include "base/Files.h"
#include "components/shared/samples/WaveData.h"
#include "components/system/waves/SfzParser.h"
#include "engine/protocol/CConnectorIn.h"
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <iterator>

namespace {

// The values are connector positions, so their order has to match the component's inputs; the same
// goes for the outputs below.
enum Input : int16_t { inFile, inLoad };
enum Output : int16_t { outStatus, outInstrument };
enum Status : int32_t { stRead, stNotOpened, stNotParsed };

// What the body holds; older schematics store nothing.
constexpr INT kBodyMarker = 1897;
constexpr int16_t kFirstVersionWithBody = 111;

// The index of the name in the table, or -1.
template <size_t N>
int IndexOf(const std::array<const char*, N>& names, const CString& name)
{
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const char* entry) { return name == entry; });
    return found == names.end() ? -1 : int(std::distance(names.begin(), found));
}

} // namespace

CInstSFZ::CInstSFZ(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

int CInstSFZ::R2L_GetInt(CallId, int16_t)
{
    return m_status;
}

std::vector<int>* CInstSFZ::R2L_BusGetIntArray(CString bus, CallId, int16_t)
{
    const int index = IndexOf(kSfzIntBusNames, bus);
    // The position in the name table doubles as the index into m_ints, and BuildArrays fills
    // m_ints by the same index from the region. The name table and the region's values must
    // therefore keep one order.
    return index < 0 ? nullptr : &m_ints[size_t(index)];
}

std::vector<float>* CInstSFZ::R2L_BusGetFloatArray(CString bus, CallId, int16_t)
{
    const int index = IndexOf(kSfzFloatBusNames, bus);
    return index < 0 ? nullptr : &m_floats[size_t(index)];
}

std::vector<CString>* CInstSFZ::R2L_BusGetStringArray(CString bus, CallId, int16_t)
{
    return bus == "sample" ? &m_samples : nullptr;
}

void CInstSFZ::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == inLoad)
        LoadInstrument(id);
}

void CInstSFZ::Reset()
{
    m_status = stRead;
    m_samples.clear();
    for (std::vector<int>& values : m_ints)
        values.clear();
    for (std::vector<float>& values : m_floats)
        values.clear();
}

void CInstSFZ::BuildArrays(const std::vector<SfzRegion>& regions)
{
    // Each region appends one entry to every array, so index i means the same region in all of
    // them.
    for (const SfzRegion& region : regions) {
        m_samples.push_back(region.sample);
        for (size_t i = 0; i < m_ints.size(); ++i)
            m_ints[i].push_back(region.ints[i]);
        for (size_t i = 0; i < m_floats.size(); ++i)
            m_floats[i].push_back(region.floats[i]);
    }
}

void CInstSFZ::LoadInstrument(CallId id)
{
    CConnectorIn* file = GetInputConnector(inFile);
    m_path = file ? file->R2L_GetString(id) : CString();
    m_folder = CParsePath(m_path).GetFolder();
    // Runs before the file is read: a failed load leaves empty arrays, not the previous
    // instrument. It also sets the status to stRead, which the two failure branches overwrite.
    Reset();
    CString text;
    if (!ReadTextFile(m_path, text)) {
        m_status = stNotOpened;
    } else {
        SfzRegion group;
        std::vector<SfzRegion> regions;
        const SfzParser parser(m_folder, &ReadSampleLoopFile);
        if (parser.Parse(std::string_view(text.GetString(), size_t(text.GetLength())), group, regions))
            BuildArrays(regions);
        else
            m_status = stNotParsed;
    }
    // Fires after a failure too, so consumers learn the new status and drop the arrays that were
    // emptied.
    FireOutput(*this, outStatus, NextTriggerId());
    FireOutput(*this, outInstrument, NextTriggerId());
}

void CInstSFZ::LoadBin(CArchive& ar, int16_t fileVersion)
{
    if (fileVersion >= kFirstVersionWithBody) {
        INT marker = 0;
        // The marker is read to move the archive past it; its value is not checked.
        ar >> marker;
    }
}

void CInstSFZ::SaveBin(CArchive& ar)
{
    ar << kBodyMarker;
}
