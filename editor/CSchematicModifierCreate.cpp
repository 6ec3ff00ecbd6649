// Putting new components into a module: one of a type at a point, how many of a type the
// shown module may still take, and a new module built around a set of components.
#include "editor/CSchematicModifier.h"

#include "base/RunMode.h"
#include "editor/IToolboxPlaceable.h"

#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CLink.h"
#include "engine/synth/CSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kModuleType = 1;
// Both boundary ids are also in kBoundaryTypes, so GetInsertCountForType offers them only inside a
// module. MakeModuleFrom creates them directly in its new module and does not consult that count.
constexpr int kModuleInputType = 138;
constexpr int kModuleOutputType = 139;

// Module inputs and outputs of every connector type exist only inside modules.
constexpr std::array kBoundaryTypes = {2,   3,   4,   5,   23,  24,  60,  61,  73,  74,  75,  76,  80,  81,
                                       82,  83,  91,  92,  112, 113, 114, 115, 122, 123, 135, 136, 138, 139,
                                       419};

// The types of which the engine holds one, in a slot the component fills when it is made
// and empties when it goes: one more fits while the slot is empty.
struct EngineSlotRule {
    int typeId;
    bool (*filled)(const CSynth&);
};
// The tests are plain function pointers, so the lambdas must not capture anything. Types 486 and
// 1019 ask the same question, so a voice manager in the engine closes both.
const EngineSlotRule kEngineSlotRules[] = {
    {6, [](const CSynth& s) { return s.HasHostMidiInput(); }},
    {158, [](const CSynth& s) { return s.GetAsioIn() != nullptr; }},
    {160, [](const CSynth& s) { return s.GetAsioOut() != nullptr; }},
    {169, [](const CSynth& s) { return s.GetDSoundOut() != nullptr; }},
    {552, [](const CSynth& s) { return s.GetDSoundIn() != nullptr; }},
    {486, [](const CSynth& s) { return s.HasVoiceManager(); }},
    {1019, [](const CSynth& s) { return s.HasVoiceManager(); }},
    {487, [](const CSynth& s) { return s.GetPluginOutput() != nullptr; }},
    {500, [](const CSynth& s) { return s.GetHostAudioIn() != nullptr; }},
    {1072, [](const CSynth& s) { return s.GetGoalProgress() != nullptr; }},
};

// The types of which a module holds one: one more fits inside a module while the rule
// finds room.
struct ModuleRule {
    int typeId;
    // The opposite sense of EngineSlotRule::filled: true here means that one more may go in.
    bool (*room)(const CInstCustom&);
};
// The last two entries can have room although a panel exists: 1191 and 1192 also pass while their
// prefab switch is on.
const ModuleRule kModuleRules[] = {
    {170, [](const CInstCustom& m) { return m.FindHelpComponent() == nullptr; }},
    {190, [](const CInstCustom& m) { return m.GetPresetManager() == nullptr; }},
    {453, [](const CInstCustom& m) { return m.FindInstanceByType(453) == nullptr; }},
    {607, [](const CInstCustom& m) { return m.FindInstanceByType(607) == nullptr; }},
    {1191, [](const CInstCustom& m) { return m.CountModuleGuis() == 0 || m.IsGuiPrefabOn(); }},
    {1192, [](const CInstCustom& m) { return !m.HasPropertiesGui() || m.IsPropertiesPrefabOn(); }},
};

// A zoom of 0, below 0 or not finite reads as 8, as the shown module's does.
float ZoomOf(const CInstCustom* module)
{
    // No module reads as 0 and so falls through to 8 as well. The result is always positive and
    // finite, which makes it usable as a factor and a divisor.
    const float zoom = module ? module->GetZoom() : 0.0f;
    return std::isfinite(zoom) && zoom > 0 ? zoom : 8.0f;
}

// The cast is only valid after IsModule has confirmed the type; other components give null, which
// callers treat as having no module.
CInstCustom* ModuleOf(const CInstHandle& handle)
{
    return handle.IsModule() ? static_cast<CInstCustom*>(handle.Get()) : nullptr;
}

} // namespace

CInstHandle CSchematicModifier::CreatePrimitiveAt(const Gdiplus::PointF& point, int typeId,
                                                  const CInstHandle& parent)
{
    return CreateInTarget(point, 1.0f, parent, [typeId](CInstCustom* target, int x, int y, float zoom) {
        return target->CreateComponentAt(x, y, typeId, zoom);
    });
}

CInstHandle CSchematicModifier::CreateModuleEntryAt(const Gdiplus::PointF& point, IToolboxModuleEntry* entry,
                                                    const CInstHandle& parent)
{
    if (!entry)
        return {};
    return CreateInTarget(point, 2.0f, parent, [entry](CInstCustom* target, int x, int y, float zoom) {
        return entry->Instantiate(target, float(x), float(y), zoom);
    });
}

// The shared path of both creating methods: it picks the module, clamps the point, lets make build
// the component, lays the panel out and pulls the result back onto the canvas. An empty handle
// means that nothing was made.
CInstHandle CSchematicModifier::CreateInTarget(const Gdiplus::PointF& point, float minimumSquares,
                                               const CInstHandle& parent,
                                               const std::function<CInst*(CInstCustom*, int, int, float)>& make)
{
    // An empty parent means the shown module. A parent that is not a module does not fall back to
    // it: the target is null and nothing is created.
    CInstCustom* target = parent.IsEmpty() ? GetShownModule() : ModuleOf(parent);
    if (!target)
        return {};
    const float zt = ZoomOf(target);
    const float limit = kCanvasSquares * GetCurrentZoom();
    // The minimum is applied last and so wins over the canvas limit. With a target zoom of 8 and a
    // minimum of 2 squares, an x of -5 becomes 16, while a negative y becomes 0.
    const float x = std::max(std::min(point.X, limit), minimumSquares * zt);
    const float y = std::max(std::min(point.Y, limit), 0.0f);
    const CInstHandle created(make(target, int(x), int(y), zt));
    if (created.IsEmpty())
        return {};
    target->UpdatePanelLayout();
    // Back inside the canvas by what sticks out on the right or at the bottom.
    const Gdiplus::Rect r = created.GetRect();
    const int edge = int(kCanvasSquares);
    // Both amounts are 0 or negative, so the component only ever moves left or up: 3 squares past
    // the right edge give -3, and one that fits gives 0.
    const int dx = std::min(0, edge - r.GetRight()), dy = std::min(0, edge - r.GetBottom());
    if (dx != 0 || dy != 0)
        created.MoveBy(dx, dy);
    return created;
}

CInstHandle CSchematicModifier::CreateComponentAt(const Gdiplus::PointF& point, IToolboxPlaceable* item,
                                                  const CInstHandle& parent)
{
    if (!item)
        return {};
    // A module entry takes precedence; the component type id is only used for items without one.
    if (IToolboxModuleEntry* entry = item->GetModuleEntry())
        return CreateModuleEntryAt(point, entry, parent);
    return CreatePrimitiveAt(point, item->GetComponentTypeId(), parent);
}

// Places items one after another in the visible part of the canvas, starting at the insert
// position and leaving that position ready for the next call.
CInstHandle CSchematicModifier::PlaceToolboxItem(const RECT& visible, IToolboxPlaceable* item,
                                                 const CInstHandle& parent)
{
    const float z = GetCurrentZoom();
    const Gdiplus::PointF o = GetCurrentOrigin();
    const Gdiplus::RectF v(float(visible.left) + o.X, float(visible.top) + o.Y, float(visible.right - visible.left),
                           float(visible.bottom - visible.top));
    // Stored in squares and scaled only now, so the position holds its place on the canvas when
    // the zoom changes between two insertions.
    Gdiplus::PointF p(m_insertPos.X * z, m_insertPos.Y * z);
    // The column is settled before the row, because a new row may itself fall below the view and
    // must then be caught by the next test. At zoom 8 with the view at (0, 0) and 800 wide, (820,
    // 100) becomes (48, 180).
    if (p.X < v.X || p.X >= v.X + v.Width)
        p = Gdiplus::PointF(v.X + 6 * z, p.Y + 10 * z); // a new row
    if (p.Y < v.Y || p.Y >= v.Y + v.Height)
        p.Y = v.Y + 6 * z;
    const CInstHandle made = CreateComponentAt(p, item, parent);
    const float w = made.IsEmpty() ? 0.0f : made.GetScaledRect(z).Width;
    // Leaves a gap of 4 squares after the new component: at zoom 8, an x of 48 and a width of 80
    // give (48 + 80 + 32) / 8 = 20. When nothing was made the width counts as 0.
    m_insertPos = Gdiplus::PointF((p.X + w + 4 * z) / z, p.Y / z);
    return made;
}

// The answer is -1 for no limit, 0 for no more, or else how many may still be added.
int CSchematicModifier::GetInsertCount(IToolboxPlaceable* item) const
{
    if (!item)
        return 0;
    const int mode = GetRunMode();
    // In the FL Studio modes module entries are judged by name: the three listed need the engine
    // to have no voice manager yet, and others are unlimited. In other modes a module entry is
    // counted by its type id like any item.
    if (item->GetModuleEntry() && (mode == kRunModeFLStudio || mode == kRunModeFLStudioAlt)) {
        static const char* const kVoiceModules[] = {"Voices", "Multi Sample", "Multi Sample Advanced"};
        const CString name = item->GetName();
        for (const char* voices : kVoiceModules)
            if (name == voices)
                return m_engine && !m_engine->HasVoiceManager() ? 1 : 0;
        return -1;
    }
    return GetInsertCountForType(item->GetComponentTypeId());
}

int CSchematicModifier::GetInsertCountForType(int typeId) const
{
    if (!m_engine)
        return 0;
    const CInstCustom* shown = GetShownModule();
    // False both in the top module and when no module is shown. When it is true, shown is not
    // null, which the module rules below rely on before dereferencing it.
    const bool inside = shown && shown != m_engine->GetTopModule();
    if (std::find(kBoundaryTypes.begin(), kBoundaryTypes.end(), typeId) != kBoundaryTypes.end())
        return inside ? -1 : 0;
    for (const EngineSlotRule& rule : kEngineSlotRules)
        if (rule.typeId == typeId)
            return rule.filled(*m_engine) ? 0 : 1;
    for (const ModuleRule& rule : kModuleRules)
        if (rule.typeId == typeId)
            return inside && rule.room(*shown) ? 1 : 0;
    return -1;
}

bool CSchematicModifier::CanInsertType(int typeId) const
{
    const int count = GetInsertCountForType(typeId);
    // The -1 must be tested by itself, because as a number it would read as less than none.
    return count == -1 || count > 0;
}

namespace {

bool InSet(CInst* component, const std::vector<CInstHandle>& handles)
{
    return CInstHandle(component).IndexIn(handles) >= 0;
}

} // namespace

// Builds the module from copies: it creates an empty module over the set, clones the components
// into it, then rebuilds each link that crossed the border through a boundary component inside and
// a port outside. The originals are not removed here. The parent is taken from the first handle,
// so the set is expected to share it.
CInstHandle CSchematicModifier::MakeModuleFrom(const std::vector<CInstHandle>& handles)
{
    if (handles.empty())
        return {};
    const CInstHandle parent = handles.front().GetParent();
    const float a = ZoomOf(ModuleOf(parent));
    const Gdiplus::RectF b = GetBoundsOf(handles, false, false, false);
    // The new module starts 4 squares left of the middle of the set: at zoom 8, bounds with X 80
    // and width 240 give 80 + 120 - 32 = 168.
    const CInstHandle made = CreatePrimitiveAt(Gdiplus::PointF(b.X + b.Width / 2 - 4 * a, b.Y), kModuleType, parent);
    CInstCustom* module = ModuleOf(made);
    if (!module)
        return made;
    const std::vector<CInstHandle> copies = CInstHandle::CloneAllInto(handles, made);
    // Brings the top left corner of the copies to 20 squares across and 3 down, leaving space on
    // the left for the inputs. The move is cut to whole squares, so the bounds are measured again
    // afterwards.
    MoveComponents(copies, 20 * a - b.X, 3 * a - b.Y);

    const Gdiplus::RectF g = GetBoundsOf(copies, false, false, false);
    // Inputs stand 16 squares left of the copies but never closer than 1 square to the edge;
    // outputs stand 10 squares to the right, at most at square 1000. At zoom 8, copies at 160 put
    // the inputs at 32.
    const int inputX = int(std::max(a, g.X - 16 * a));
    const int outputX = int(std::min(g.X + g.Width + 10 * a, 1000 * a));
    int nextInput = made.GetInputCount(), nextOutput = made.GetOutputCount();
    auto copyOf = [&](CInst* original) {
        // Relies on copies being parallel to handles: the index of an original in one list finds
        // its copy in the other. An original outside the set gives an empty handle.
        const int at = CInstHandle(original).IndexIn(handles);
        return at >= 0 && size_t(at) < copies.size() ? copies[size_t(at)] : CInstHandle();
    };

    // The loop compares neighbours only, so it depends on the links of one group standing next to
    // each other in this list.
    const std::vector<CLink*> crossing = CInstHandle::CollectBoundaryLinks(handles, true);
    for (size_t i = 0; i < crossing.size();) {
        CInstHandle start, end;
        CInstHandle::GetLinkEnds(crossing[i], start, end);
        // A crossing link has one end in the set, so testing the far end is enough to tell its
        // direction.
        const bool incoming = InSet(end.Get(), handles);
        // The group: the links of one outside output coming in, or of one outside input
        // going out.
        size_t last = i + 1;
        for (; last < crossing.size(); ++last) {
            CInstHandle s, e;
            CInstHandle::GetLinkEnds(crossing[last], s, e);
            const bool same = incoming ? (s == start && crossing[last]->GetStartConnectorNumber() ==
                                                            crossing[i]->GetStartConnectorNumber())
                                       : (e == end && crossing[last]->GetEndIndex() == crossing[i]->GetEndIndex());
            if (!same || InSet(e.Get(), handles) != incoming)
                break;
        }
        if (incoming) {
            // Also sets the height, 4 squares for each port: port 0 is placed at 4 squares and
            // port 2 at 12.
            const int port = nextInput++;
            const CInstHandle boundary(
                module->CreateComponentAt(inputX, int(4 * a * float(port + 1)), kModuleInputType, a));
            for (size_t k = i; k < last; ++k) {
                CInstHandle s, e;
                CInstHandle::GetLinkEnds(crossing[k], s, e);
                // The index equal to the input count is the first output of the boundary
                // component. The original end ordinal is passed on so that the link asks for the
                // same place among those entering that input.
                boundary.CreateLink(boundary.GetInputCount(), copyOf(e.Get()), crossing[k]->GetEndIndex(), true, -1,
                                    crossing[k]->GetEndOrdinal());
            }
            // One outer link serves the whole group: an outside output that fed three components
            // in the set now feeds one port, with three links behind it.
            start.CreateLink(crossing[i]->GetStartConnectorNumber(), made, port, true, -1, -1);
        } else {
            const int port = nextOutput++;
            const CInstHandle boundary(
                module->CreateComponentAt(outputX, int(4 * a * float(port + 1)), kModuleOutputType, a));
            for (size_t k = i; k < last; ++k) {
                CInstHandle s, e;
                CInstHandle::GetLinkEnds(crossing[k], s, e);
                copyOf(s.Get()).CreateLink(crossing[k]->GetStartConnectorNumber(), boundary, 0, true,
                                           crossing[k]->GetStartOrdinal(), -1);
            }
            // Outputs are numbered after the inputs, so the port is offset by the input count. It
            // is read at this point because incoming groups handled earlier may have added inputs.
            made.CreateLink(made.GetInputCount() + port, end, crossing[i]->GetEndIndex(), true, -1, -1);
        }
        i = last;
    }
    module->SetSize(float(module->GetPanelWidth() + 2), 0);
    return made;
}
