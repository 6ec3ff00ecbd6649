/*
 * Reads and writes the captured panel layout and input order that outlive a properties module.
 * Load takes each field only if the file version has it and replaces the capture at the very end.
 * Save writes every field and both counts, so its output reads back only as version 157 or later.
 */
#include "components/data/CPropertiesRelink.h"

#include "engine/modules/CInstCustom.h"

namespace {

constexpr int16_t kLayoutVersion = 54;
constexpr int16_t kAreaSizeVersion = 55;
constexpr int16_t kOrderVersion = 58;
constexpr int16_t kCountsVersion = 61;
constexpr int16_t kEdgeFlagsVersion = 157;
constexpr int kPanelOwnerType = 17;
// The fewest bytes a stored layout entry or order takes.
constexpr ULONGLONG kLayoutEntryBytes = 16;
constexpr ULONGLONG kOrderBytes = 2;

// The sign is tested before the cast, since -1 as a ULONGLONG would be 18446744073709551615. The
// size check comes before the callers reserve memory for the count.
int ReadCount(CArchive& ar, ULONGLONG bytesEach)
{
    INT count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    ar.CheckCountFits(ULONGLONG(count), bytesEach);
    return count;
}

// An entry takes 16 bytes in version 54, 24 from 55 and 29 from 157, or 45 when the explicit area
// follows. Those last four floats are stored only after a nonzero flag; reading them regardless
// would eat into the next entry.
PanelLayoutEntry ReadEntry(CArchive& ar, int16_t fileVersion)
{
    PanelLayoutEntry entry;
    INT width = 0;
    INT height = 0;
    ar >> entry.x >> entry.y >> width >> height;
    entry.width = width;
    entry.height = height;
    entry.hasAreaSize = fileVersion >= kAreaSizeVersion;
    if (entry.hasAreaSize)
        ar >> entry.areaWidth >> entry.areaHeight;
    entry.hasEdgeFlags = fileVersion >= kEdgeFlagsVersion;
    if (entry.hasEdgeFlags) {
        for (uint8_t& edge : entry.edges)
            ar >> edge;
        BYTE explicitArea = 0;
        ar >> explicitArea;
        entry.hasExplicitArea = explicitArea != 0;
        if (entry.hasExplicitArea)
            for (float& value : entry.area)
                ar >> value;
    }
    return entry;
}

} // namespace

CPropertiesRelink::CPropertiesRelink(CInst* owner, CInstCustom* module, uint8_t ownerIndex)
    : m_module(module), m_owner(owner), m_ownerIndex(ownerIndex)
{
}

CPropertiesRelink::~CPropertiesRelink()
{
    delete m_module;
}

int CPropertiesRelink::ImpliedCount() const
{
    // Without an owner the count is two, as for an owner of another type.
    return m_owner && m_owner->GetTypeId() == kPanelOwnerType ? 1 : 2;
}

void CPropertiesRelink::Load(CArchive& ar, int16_t fileVersion)
{
    // Both lists are read into locals because any read may throw; the members change only once
    // nothing more can fail. A version 56 file gives a layout but an empty order, which replaces
    // an earlier one.
    std::vector<PanelLayoutEntry> layout;
    std::vector<int16_t> order;
    if (fileVersion >= kLayoutVersion) {
        const int count = fileVersion >= kCountsVersion ? ReadCount(ar, kLayoutEntryBytes) : ImpliedCount();
        layout.reserve(size_t(count));
        for (int k = 0; k < count; ++k)
            layout.push_back(ReadEntry(ar, fileVersion));
    }
    if (fileVersion >= kOrderVersion) {
        const int count = fileVersion >= kCountsVersion ? ReadCount(ar, kOrderBytes) : ImpliedCount();
        order.reserve(size_t(count));
        for (int k = 0; k < count; ++k) {
            SHORT position = 0;
            ar >> position;
            order.push_back(position);
        }
    }
    m_layoutEntries = std::move(layout);
    m_targetOrder = std::move(order);
}

void CPropertiesRelink::Save(CArchive& ar) const
{
    ar << INT(m_layoutEntries.size());
    for (const PanelLayoutEntry& entry : m_layoutEntries) {
        ar << entry.x << entry.y << INT(entry.width) << INT(entry.height) << entry.areaWidth
           << entry.areaHeight;
        for (uint8_t edge : entry.edges)
            ar << BYTE(edge);
        ar << BYTE(entry.hasExplicitArea ? 1 : 0);
        if (entry.hasExplicitArea)
            for (float value : entry.area)
                ar << value;
    }
    ar << INT(m_targetOrder.size());
    for (int16_t position : m_targetOrder)
        ar << SHORT(position);
}
