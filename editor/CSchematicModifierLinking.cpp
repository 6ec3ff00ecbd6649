// Which connectors may be linked, and the links the editor offers: auto-link beside a
// moved component, and "Link Selected".
#include "base/COptions.h"
#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "editor/CSchematicModifier.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "platform/win/KeyState.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool OneOf(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool Kind(int type, ConnectorTypeKind kind) { return ConnectorTypeIs(type, kind); }

// The connector types' own rules, read top down: the first that holds lets the pair link.
bool TypesMayLink(int o, int i)
{
    // A template end passes against any type here; CanLinkConnectors then narrows it with the list
    // of allowed types.
    if (o == i || o == ctTemplate || i == ctTemplate)
        return true;
    const std::initializer_list<int> plain = {ctString, ctFloat, ctInt, ctTrigger, ctBoolean};
    if (OneOf(o, plain) && OneOf(i, plain))
        return true;
    // One-way: a number may drive a stream input, but this rule does not let a stream output feed
    // a number.
    if (OneOf(o, {ctFloat, ctInt, ctBoolean, ctValue}) && Kind(i, ctkStream))
        return true;
    // This and the next two rules let a generic stream reach all three stream kinds, while poly
    // and mono reach their own kind or the generic one. None of them pairs a poly output with a
    // mono input.
    if (Kind(o, ctkGenericStream) && (Kind(i, ctkPoly) || Kind(i, ctkMono) || Kind(i, ctkGenericStream)))
        return true;
    if (Kind(o, ctkPoly) && (Kind(i, ctkPoly) || Kind(i, ctkGenericStream)))
        return true;
    if (Kind(o, ctkMono) && (Kind(i, ctkMono) || Kind(i, ctkGenericStream)))
        return true;
    // The following conversions have a direction too: ctMidi may feed ctString, for instance, but
    // ctString does not list ctMidi among its targets. Arrays and strings convert both ways
    // because each direction has its own entry.
    if (OneOf(o, {ctMidi, ctPoly, ctFloatArray, ctIntArray, ctPreset, ctStringArray}) && i == ctString)
        return true;
    if (OneOf(o, {ctFloatArray, ctIntArray, ctStringArray}) && OneOf(i, {ctFloat, ctInt, ctBoolean}))
        return true;
    if (o == ctString &&
        OneOf(i, {ctArea, ctColour, ctPen, ctFont, ctStringFormat, ctFloatArray, ctIntArray, ctStringArray}))
        return true;
    if (o == ctTrigger && !Kind(i, ctkStream) && !Kind(i, ctkMemory))
        return true;
    // Memory outputs are held back here, yet ctMem, ctMemStereo and ctMemMono still reach a
    // trigger through the last rule. A trigger output gets no such exception for memory inputs.
    if (i == ctTrigger && !Kind(o, ctkStream) && !Kind(o, ctkMemory))
        return true;
    return OneOf(o, {ctMem, ctMemStereo, ctMemMono}) && OneOf(i, {ctTrigger, ctMem, ctMemStereo, ctMemMono});
}

// A "Template" end that lists the types it may take links only to those.
bool TemplateAllows(const CInstHandle& handle, int index, int otherType)
{
    const std::vector<int> allowed = handle.GetAllowedConnectorTypes(index);
    // An empty list means no restriction, not that nothing is allowed.
    return allowed.empty() || std::find(allowed.begin(), allowed.end(), otherType) != allowed.end();
}

// The candidates' use of a connector: leaving from output index of a, or entering input
// index of b.
bool LeavesFrom(const std::vector<CLinkCandidate>& proposals, const CInstHandle& a, int index)
{
    return std::any_of(proposals.begin(), proposals.end(), [&](const CLinkCandidate& c) {
        return c.GetFrom() == a && c.GetFromConnector() == index;
    });
}

bool Enters(const std::vector<CLinkCandidate>& proposals, const CInstHandle& b, int input)
{
    return std::any_of(proposals.begin(), proposals.end(),
                       [&](const CLinkCandidate& c) { return c.GetTo() == b && c.GetToConnector() == input; });
}

// A connector a proposal may still use: not "Invisible", not linked, and (on a side of
// more than one connector) not used by another proposal.
bool IsFree(const CInstHandle& h, int index, int sideCount, bool usedByProposal)
{
    // The exemption for a side with a single connector lets a lone output fan out to several
    // components in one round of proposals. It does not extend to existing links: a connector
    // already linked is refused either way.
    return h.GetConnectorType(index) != ctInvisible && !(sideCount > 1 && usedByProposal) &&
           !h.IsConnectorLinked(index);
}

// The proposals for each component in order, one list after the other.
template <class Propose>
std::vector<CLinkCandidate> Concatenated(const std::vector<CInstHandle>& components, Propose propose)
{
    std::vector<CLinkCandidate> proposals;
    for (const CInstHandle& h : components) {
        // Each component is asked on its own, without sight of what was proposed for the ones
        // before it.
        const std::vector<CLinkCandidate> one = propose(h);
        proposals.insert(proposals.end(), one.begin(), one.end());
    }
    return proposals;
}

} // namespace

bool CSchematicModifier::CanLinkConnectors(const CInstHandle& out, int outIndex, const CInstHandle& in,
                                           int inIndex) const
{
    // Only an output feeds, and only an input is fed, whatever the keys.
    if (!out.IsOutputIndex(outIndex) || !in.IsValidInputIndex(inIndex))
        return false;
    // A negative key state means that Shift is held. It waives the type, template and poly checks
    // below, which is why the direction test has to stand above it.
    if (GetKeyState(VK_SHIFT) < 0)
        return true;
    const int o = out.GetOutputType(outIndex), i = in.GetInputType(inIndex);
    if (!TypesMayLink(o, i))
        return false;
    // The allowed list is consulted only when the other end has a concrete type; two template ends
    // are not narrowed by either list.
    if (o == ctTemplate && i != ctTemplate && !TemplateAllows(out, outIndex, i))
        return false;
    if (i == ctTemplate && o != ctTemplate && !TemplateAllows(in, inIndex, o))
        return false;
    // Comes last, since it can still refuse a pair whose types are compatible.
    return !out.WouldMixPolyEndPoints(outIndex, in, inIndex);
}

// The first point must lie on an output and the second on an input. A miss at either point gives
// false, as does a link that already joins the two unless allowExisting is set.
bool CSchematicModifier::CanLinkAt(const Gdiplus::PointF& from, const Gdiplus::PointF& to, bool allowExisting) const
{
    CInstHandle a, b;
    int output = -1, input = -1;
    if (!HitTestConnector(from, &a, &output) || output < 0 || !HitTestConnector(to, &b, &input) || input < 0)
        return false;
    if (!allowExisting && b.FindLink(input, a, output))
        return false;
    return CanLinkConnectors(a, output, b, input);
}

// Gives one candidate at most: the search stops at the first match, going by neighbour, then by
// input of x, then by output of the neighbour. The order in which neighbours are collected
// therefore decides between several matches.
std::vector<CLinkCandidate> CSchematicModifier::ProposeInputLink(const CInstHandle& x) const
{
    CInstCustom* module = GetShownModule();
    if (!module || x.GetInputCount() == 0)
        return {};
    std::vector<CInst*> left;
    module->GetContents().CollectLeftNeighbours(x.Get(), left, GetOptions().autoLinkProximity);
    const float z = GetCurrentZoom();
    for (CInst* neighbour : left) {
        const CInstHandle l(neighbour);
        const int firstOutput = l.GetInputCount(), end = l.GetConnectorCount();
        for (int i = 0; i < x.GetInputCount(); ++i) {
            const float level = x.GetConnectorHitRect(i, z).Y;
            for (int j = firstOutput; j < end; ++j) {
                // The heights are compared exactly, so only connectors in line with each other
                // qualify and the link would run straight. Both rectangles are taken at the same
                // zoom, which keeps the comparison meaningful. Pairs already linked are passed
                // over, so a later connector can still be offered.
                if (l.GetConnectorHitRect(j, z).Y == level && !x.FindLink(i, l, j) && CanLinkConnectors(l, j, x, i))
                    return {CLinkCandidate(l, j, x, i)};
            }
        }
    }
    return {};
}

std::vector<CLinkCandidate> CSchematicModifier::ProposeOutputLink(const CInstHandle& x) const
{
    CInstCustom* module = GetShownModule();
    if (!module || x.GetOutputCount() == 0)
        return {};
    std::vector<CInst*> right;
    module->GetContents().CollectRightNeighbours(x.Get(), right, GetOptions().autoLinkProximity);
    const float z = GetCurrentZoom();
    for (CInst* neighbour : right) {
        const CInstHandle r(neighbour);
        // The mirror of ProposeInputLink: here x supplies the output, so its indices start after
        // its inputs, while those of the neighbour start at 0.
        for (int i = x.GetInputCount(); i < x.GetConnectorCount(); ++i) {
            const float level = x.GetConnectorHitRect(i, z).Y;
            for (int j = 0; j < r.GetInputCount(); ++j) {
                if (r.GetConnectorHitRect(j, z).Y == level && !r.FindLink(j, x, i) && CanLinkConnectors(x, i, r, j))
                    return {CLinkCandidate(x, i, r, j)};
            }
        }
    }
    return {};
}

std::vector<CLinkCandidate> CSchematicModifier::ProposeInputLinks(const std::vector<CInstHandle>& components) const
{
    return Concatenated(components, [this](const CInstHandle& h) { return ProposeInputLink(h); });
}

std::vector<CLinkCandidate> CSchematicModifier::ProposeOutputLinks(const std::vector<CInstHandle>& components) const
{
    return Concatenated(components, [this](const CInstHandle& h) { return ProposeOutputLink(h); });
}

// Lists the links entering the components before those leaving them. Neither pass sees the results
// of the other.
std::vector<CLinkCandidate> CSchematicModifier::ProposeAutoLinks(const std::vector<CInstHandle>& components) const
{
    std::vector<CLinkCandidate> proposals = ProposeInputLinks(components);
    const std::vector<CLinkCandidate> outputs = ProposeOutputLinks(components);
    proposals.insert(proposals.end(), outputs.begin(), outputs.end());
    return proposals;
}

std::vector<CLinkCandidate> CSchematicModifier::ProposeLinkSelected() const
{
    std::vector<CInstHandle> s = m_selection;
    // Sorts a copy, so the selection keeps its own order. The scan below needs components of one
    // column to be adjacent and columns to follow from left to right. The rectangles are gathered
    // after the sort because they share its indices.
    std::stable_sort(s.begin(), s.end(), &CInstHandle::LessByPosition);
    std::vector<Gdiplus::Rect> rects;
    rects.reserve(s.size());
    for (const CInstHandle& h : s)
        rects.push_back(h.GetRect());
    std::vector<CLinkCandidate> proposals;
    // The list built so far goes into each search, so a connector taken by one pair is not handed
    // out again on a side with several connectors.
    const auto tryPair = [&](size_t a, size_t b) {
        CLinkCandidate found;
        if (FindFreeConnectorPair(s[a], s[b], proposals, &found))
            proposals.push_back(found);
    };
    // Each component looks for the first later one lying wholly to its right and takes that X as
    // its target column. With A at 0, B and C at 20 and D at 40, each 10 wide, A is paired with B
    // and C, the scan stops at D, and D is left to B and C.
    for (size_t a = 0; a < s.size(); ++a) {
        const Gdiplus::Rect& ra = rects[a];
        bool columnSet = false;
        int column = 0;
        for (size_t b = a + 1; b < s.size(); ++b) {
            const Gdiplus::Rect& rb = rects[b];
            if (!columnSet) {
                // Strictly less, so a component that overlaps or just touches the right edge does
                // not open the target column and is skipped.
                if (ra.X + ra.Width < rb.X) {
                    tryPair(a, b);
                    column = rb.X;
                    columnSet = true;
                }
                continue;
            }
            if (rb.X != column)
                break;
            // A component with another stacked under it in its own column feeds only the
            // first of the next column.
            const Gdiplus::Rect& under = rects[a + 1];
            if (under.X < ra.X + ra.Width && under.X + under.Width < rb.X)
                break;
            tryPair(a, b);
        }
    }
    return proposals;
}

// Takes the lowest free output of a and the lowest free input of b. It compares no types and does
// not call CanLinkConnectors; only IsFree decides.
bool CSchematicModifier::FindFreeConnectorPair(const CInstHandle& a, const CInstHandle& b,
                                               const std::vector<CLinkCandidate>& proposals, CLinkCandidate* found)
{
    if (a.GetOutputCount() == 0 || b.GetInputCount() == 0)
        return false;
    for (int i = a.GetInputCount(); i < a.GetConnectorCount(); ++i) {
        if (!IsFree(a, i, a.GetOutputCount(), LeavesFrom(proposals, a, i)))
            continue;
        for (int j = 0; j < b.GetInputCount(); ++j) {
            if (!IsFree(b, j, b.GetInputCount(), Enters(proposals, b, j)))
                continue;
            // The result pointer may be null, in which case the call only answers whether a free
            // pair exists.
            if (found)
                *found = CLinkCandidate(a, i, b, j);
            return true;
        }
    }
    return false;
}
