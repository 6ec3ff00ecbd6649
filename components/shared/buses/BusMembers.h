#pragma once
// What the bus group and the bus end share: the member names read from input 0, the
// member connectors kept in step with them (a spare list in ascending index order, so
// that a shrunk list grows back onto the same connectors), the stream kinds a member
// slot is kept for, and the tag text of the schematic body.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"

#include <algorithm>
#include <functional>
#include <vector>

// A stored member count is one byte, and a link names its connector by a byte: members
// beyond this have no connector and are answered like a name no member has.
constexpr int kMaxBusMembers = 255;

// The label of a connector that outlived its member, and the text its tag shows.
inline constexpr const char* kNotApplicable = "*not applicable";
inline constexpr const char* kNotApplicableTag = "*n/a";

// The comma-separated names, trimmed; CR LF separates too; empty pieces stay members.
std::vector<CString> ParseBusNames(const CString& text);

// Every stream type: a bus end keeps a 32-byte slot for such an output.
bool IsBusStreamType(int type);
// Poly, Mono, Mono4 and Stream.
bool IsFloatStreamType(int type);

// The column of the member connectors the catalogue gives: its width less 2.
float CatalogueBusColumn(const CInst& component);
// The stored column (files of version 91 on), raised to the catalogue's when smaller.
float ReadBusColumn(CArchive& ar, int16_t fileVersion, float catalogueColumn);
// The column as far as it can stand: not below the catalogue's (which a column that is not
// a number takes too), nor past what a connector's offset can hold.
float HeldBusColumn(float column, float catalogueColumn);
// The column a resize asks for: the width less 2, held.
inline float ResizedBusColumn(float width, float catalogueColumn)
{
    return HeldBusColumn(width - 2.0f, catalogueColumn);
}

// The tag text that fits: prefixes with "..." are measured until one is too wide;
// `tooWide` answers whether a text would not fit.
CString ShortenTagText(const CString& text, const std::function<bool(const CString&)>& tooWide);

// The member connectors of one side: live ones in the component's own list from
// `first` on, the rest parked here (owned).
template <class Connector> class BusMemberConnectors {
public:
    BusMemberConnectors(CInst* owner, std::vector<Connector*>& live, int first)
        : m_owner(owner), m_live(live), m_first(first)
    {
    }
    BusMemberConnectors(const BusMemberConnectors&) = delete;
    BusMemberConnectors& operator=(const BusMemberConnectors&) = delete;
    ~BusMemberConnectors()
    {
        for (Connector* parked : m_spare)
            delete parked;
    }

    int Count() const { return std::max(0, int(m_live.size()) - m_first); }
    const std::vector<Connector*>& Spares() const { return m_spare; }

    // Brings back the parked connectors that have links again, then reuses parked ones
    // and makes new ones until there is one per name (at most kMaxBusMembers).
    void Synchronise(int names, int16_t x, const std::function<int(Connector*)>& linkedType)
    {
        const int wanted = std::min(names, kMaxBusMembers);
        auto lastLinked = std::find_if(m_spare.rbegin(), m_spare.rend(),
                                       [](Connector* c) { return c->GetLinkCount() > 0; });
        if (lastLinked != m_spare.rend()) {
            const size_t upTo = size_t(m_spare.rend() - lastLinked);
            for (size_t k = 0; k < upTo; ++k)
                Append(m_spare[k], x, linkedType(m_spare[k]));
            m_spare.erase(m_spare.begin(), m_spare.begin() + long(upTo));
        }
        while (Count() < wanted && !m_spare.empty()) {
            Connector* reused = m_spare.front();
            m_spare.erase(m_spare.begin());
            Append(reused, x, ctTemplate);
        }
        while (Count() < wanted)
            Append(new Connector(m_owner, int(m_live.size()), x, 0), x, ctTemplate);
    }

    // Parks unlinked connectors from the end while there are more than names.
    void Trim(int names)
    {
        while (Count() > names && m_live.back()->GetLinkCount() == 0) {
            m_spare.insert(m_spare.begin(), m_live.back());
            m_live.pop_back();
        }
    }

    // `count` new members of type 20 (a stored count), within the cap.
    void AppendStored(int count, int16_t x)
    {
        for (int k = 0; k < count && Count() < kMaxBusMembers; ++k)
            Append(new Connector(m_owner, int(m_live.size()), x, 0), x, ctTemplate);
    }

    // The parked connector at that position, or null.
    Connector* Spare(int position) const
    {
        return position >= 0 && position < int(m_spare.size()) ? m_spare[size_t(position)] : nullptr;
    }

private:
    void Append(Connector* connector, int16_t x, int type)
    {
        const int index = int(m_live.size());
        connector->SetIndex(index);
        connector->SetOffsets(x, int16_t(3 + 2 * index));
        connector->SetType(type);
        m_live.push_back(connector);
    }

    CInst* m_owner;
    std::vector<Connector*>& m_live;
    int m_first;
    std::vector<Connector*> m_spare;
};

namespace Gdiplus {
class Graphics;
}

// One member tag of the schematic body: a grey bar with a half-circle end, the text in
// white, shortened to fit.
struct BusTag {
    Gdiplus::RectF rect; // grid units, relative to the component
    CString text;
    bool roundRight;     // the group's tags end round on the right, the end's on the left
};

// The body `width` wide and 2 x max(inputs, outputs) + 3 high with the type's name as the
// title, the tags, the connectors and the caption.
void DrawBusBody(CInst& component, const CString& title, float width, const std::vector<BusTag>& tags,
                 Gdiplus::Graphics* graphics, float x, float y, float zoom);
// x - 1, y, width + 2 wide, 2 x max(inputs + 1, outputs + 1, minimumRows) + 1 high.
Gdiplus::RectF* BusBounds(CInst& component, float width, int minimumRows, Gdiplus::RectF* out, float zoom);
