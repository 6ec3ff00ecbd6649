#include "engine/modules/CInstDeprecated.h"

#include "engine/protocol/services/EngineServices.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/modules/ModuleResources.h"
#include "engine/protocol/CConnectorIn.h"
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Several retired ids may share one resource: 120, 121 and 124 all map to 4537.
struct RetiredResource {
    int16_t retiredId;
    uint16_t resourceId;
};

// Sorted by retired id; an id not listed maps to the placeholder module.
constexpr std::array<RetiredResource, 75> kRetiredResources{{
    {7, 4549},    {13, 4517},   {26, 4553},   {28, 4515},   {34, 4552},   {45, 4518},
    {46, 4519},   {47, 4523},   {48, 4553},   {49, 4529},   {50, 4501},   {51, 4564},
    {52, 4565},   {68, 4530},   {71, 4502},   {79, 4523},   {120, 4537},  {121, 4537},
    {124, 4537},  {141, 4567},  {146, 4556},  {156, 4527},  {159, 4514},  {163, 4562},
    {175, 4531},  {176, 4532},  {177, 4535},  {178, 4561},  {179, 4520},  {183, 4528},
    {184, 4507},  {185, 4509},  {186, 4508},  {191, 4526},  {192, 4525},  {204, 4550},
    {217, 4515},  {260, 4533},  {276, 4566},  {279, 4534},  {284, 4524},  {341, 4540},
    {342, 4541},  {349, 4542},  {363, 4545},  {368, 4521},  {377, 4512},  {379, 4543},
    {427, 4568},  {442, 4551},  {452, 4544},  {461, 4516},  {471, 4513},  {479, 4557},
    {480, 4558},  {482, 4511},  {491, 4510},  {503, 4560},  {504, 4559},  {519, 4522},
    {527, 4538},  {528, 4546},  {540, 4536},  {560, 4539},  {581, 4503},  {582, 4504},
    {591, 4554},  {601, 4563},  {608, 4546},  {621, 4538},  {640, 4505},  {644, 4506},
    {657, 4548},  {660, 4547},  {1190, 4555},
}};
constexpr uint16_t kPlaceholderResource = 4500;

// Retired ids whose replacement is attached after a schematic load.
constexpr int kPanelRetiredId = 146;
constexpr int kFftTriggerRetiredId = 178;
// The input of 146's replacement that carries the panel's area.
constexpr int16_t kPanelAreaInput = 1;

} // namespace

// The ids listed here must have a component of the returned type inside their replacement module,
// or loading their data throws.
int CInstDeprecated::InnerReaderType(int retiredId)
{
    switch (retiredId) {
    case 146: return 1191;
    case 479: return 1195;
    case 480: return 1196;
    case 503: return 1197;
    case 504: return 1198;
    default: return 0;
    }
}

namespace {

// Reads and drops the bytes in chunks of at most 256, so the count never sizes a buffer: 600 bytes
// go as 256, 256 and 88.
void SkipBytes(CArchive& ar, ULONGLONG count)
{
    ar.CheckCountFits(count, 1);
    BYTE scratch[256];
    while (count > 0) {
        const UINT chunk = UINT(std::min<ULONGLONG>(count, sizeof scratch));
        ar.Read(scratch, chunk);
        count -= chunk;
    }
}

// An int32 count, then that many entries of bytesEach bytes; nothing for a count of 0
// or below.
void SkipCounted(CArchive& ar, ULONGLONG bytesEach)
{
    INT count = 0;
    ar >> count;
    if (count > 0)
        SkipBytes(ar, ULONGLONG(count) * bytesEach);
}

} // namespace

CInstDeprecated::CInstDeprecated(int retiredTypeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstDeprecated(retiredTypeId, synth, parent, x, y,
                      FindModuleResource(ResourceForRetiredId(retiredTypeId)))
{
}

CInstDeprecated::CInstDeprecated(int retiredTypeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                                 std::span<const unsigned char> resourceBytes)
    : CInstCustom(1, synth, parent, x, y), m_retiredTypeId(int16_t(retiredTypeId))
{
    LoadModuleFromResourceBytes(*this, ResourceForRetiredId(retiredTypeId), resourceBytes);
    // Loading the resource may leave the module at another position, so it moves by the
    // difference: from 10 to a requested 50 is a move of 40.
    MoveBy(x - GetX(), y - GetY());
    if (m_retiredTypeId == kPanelRetiredId || m_retiredTypeId == kFftTriggerRetiredId)
        TrackNewInstance();
}

uint16_t CInstDeprecated::ResourceForRetiredId(int retiredTypeId)
{
    // The binary search needs the table sorted. Id 160 stops at the entry for 163, which is not
    // equal, so it gets the placeholder.
    const auto it = std::lower_bound(kRetiredResources.begin(), kRetiredResources.end(), retiredTypeId,
                                     [](const RetiredResource& e, int id) { return e.retiredId < id; });
    return it != kRetiredResources.end() && it->retiredId == retiredTypeId ? it->resourceId
                                                                            : kPlaceholderResource;
}

void CInstDeprecated::Load(CArchive& ar, int16_t fileVersion)
{
    // Taken before the common record is read, because that read replaces the name.
    const CString builtInName = GetName();
    CInst::Load(ar, fileVersion);
    if (GetName().IsEmpty())
        SetName(builtInName);
    LoadRetiredData(ar, fileVersion);
}

// Must consume exactly the bytes the retired type wrote, since the next record is read from where
// this stops.
void CInstDeprecated::LoadRetiredData(CArchive& ar, int16_t fileVersion)
{
    switch (m_retiredTypeId) {
    case 26:
    case 48:
    case 51: SkipBytes(ar, 8); return;
    case 50: SkipBytes(ar, 24); return;
    case 71: SkipBytes(ar, 12); return;
    // Two counted lists in a row: counts of 3 and 0 take 4 + 12 + 4 = 20 bytes.
    case 120:
        SkipCounted(ar, 4);
        SkipCounted(ar, 4);
        return;
    case 156: SkipCounted(ar, 8); return;
    default: break;
    }
    const int innerType = InnerReaderType(m_retiredTypeId);
    // No inner reader means nothing more is read from the archive.
    if (innerType == 0)
        return;
    CInst* inner = FindInner(innerType);
    // Without the inner component nobody can read its data, and the stream would fall
    // out of step.
    if (!inner)
        throw ModuleResourceError(ResourceForRetiredId(m_retiredTypeId),
                                  "lacks the component that reads the retired type's data");
    inner->LoadBin(ar, fileVersion);
}

// Null is handled differently by the callers: loading throws, while the steps after attaching are
// skipped.
CInst* CInstDeprecated::FindInner(int typeId)
{
    std::vector<CInst*> found;
    ForwardToContents(found, typeId);
    return found.empty() ? nullptr : found.front();
}

void CInstDeprecated::OnAttach()
{
    CInstCustom::OnAttach();
    IEngineServices* engine = Engine();
    // Without an engine there is no call id to pass on, so both steps below are left out.
    if (!engine)
        return;
    if (m_retiredTypeId == kPanelRetiredId) {
        AttachPanel(engine->NextCallId());
    } else if (m_retiredTypeId == kFftTriggerRetiredId) {
        if (CInst* fft = FindInner(1195))
            fft->L2R_TriggerId(engine->NextCallId(), 2);
    }
}

void CInstDeprecated::AttachPanel(CallId id)
{
    auto* panel = dynamic_cast<CInstModuleGui*>(FindInner(1191));
    CConnectorIn* areaInput = GetInputConnector(kPanelAreaInput);
    if (!panel || !areaInput)
        return;
    const Gdiplus::RectF* area = areaInput->R2L_GetArea(id);
    // With no area supplied, the panel keeps the size it was loaded with.
    if (!area)
        return;
    // The face is the area with room for the frame: two units across, one above and below.
    panel->ResizeInPlace(area->Width + 4.0f, area->Height + 2.0f, id);
    panel->RenderPanelBitmap(GetZoom(), nullptr);
}
