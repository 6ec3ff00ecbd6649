#pragma once
// The spare-connector scheme of components with a growing number of inputs or outputs:
// one side of the component always ends in exactly one unlinked connector of type 20
// (Template) after the last linked one. Linking the spare makes the next spare; unlinked
// connectors at the end are parked, not deleted, and come back when the side grows
// again. Connector k stands at y 3 + 2k; the parked ones belong to this helper, which
// deletes them with itself (the live ones belong to the component's connector list).
//
// Two return orders are in use:
// - FromEnd (multiplexer, selector): parked in descending index order; growing brings
//   every parked connector back whenever any is parked.
// - FromFront (modulation matrix): parked in ascending index order; only a forced
//   growth brings them all back, otherwise the lowest one returns as the new spare.
// Either way a connector comes back with the index it had.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/mfc/CArchive.h"

#include <cstdint>
#include <vector>

enum class SpareOrder { FromEnd, FromFront };

// The highest connector index whose position y 3 + 2k still fits a signed 16-bit offset.
constexpr int kMaxSpareConnectorIndex = 16382;

// A stored connector count: below 0 or beyond the index limit it fails the load with the
// archive's error instead of making connectors nobody can place.
inline int ReadSpareCount(CArchive& ar)
{
    INT count = 0;
    ar >> count;
    if (count < 0 || count > kMaxSpareConnectorIndex)
        throw CArchiveException(CArchiveException::badIndex);
    return count;
}

template <class Connector> class SpareConnectors {
public:
    // live: the component's own connector list of that side; x: the side's x position;
    // minimum: the count below which trimming stops (fixed connectors plus one);
    // maxIndex: the highest index the side may reach.
    SpareConnectors(CInst* owner, std::vector<Connector*>& live, int16_t x, int minimum,
                    SpareOrder order, int maxIndex = kMaxSpareConnectorIndex)
        : m_owner(owner), m_live(live), m_x(x), m_minimum(minimum), m_order(order),
          m_maxIndex(maxIndex)
    {
    }
    SpareConnectors(const SpareConnectors&) = delete;
    SpareConnectors& operator=(const SpareConnectors&) = delete;
    ~SpareConnectors()
    {
        for (Connector* parked : m_parked)
            delete parked;
    }

    static int16_t PositionY(int index) { return int16_t(3 + 2 * index); }

    int ParkedCount() const { return int(m_parked.size()); }

    // `count` new connectors of type 20 at the end of the side (a stored count), each at
    // its index and position.
    void Append(int count)
    {
        for (int k = 0; k < count && Append(); ++k) {
        }
    }

    // A new connector of type 20 at the end of the side; false at the index limit.
    bool Append()
    {
        const int index = int(m_live.size());
        if (index > m_maxIndex)
            return false;
        Connector* added = new Connector(m_owner, index, m_x, PositionY(index));
        added->SetType(ctTemplate);
        m_live.push_back(added);
        return true;
    }

    // Makes sure the side ends in a spare: the last connector, when it has links (or
    // when forced), takes `type` and a new one follows; parked connectors return in the
    // order of the scheme.
    void Ensure(int type, bool force)
    {
        if (m_live.empty())
            return;
        if (m_parked.empty()) {
            if (force || LastHasLinks()) {
                m_live.back()->SetType(type);
                Append();
            }
            return;
        }
        if (m_order == SpareOrder::FromEnd) {
            while (!m_parked.empty()) {
                Connector* back = m_parked.back();
                m_parked.pop_back();
                Return(back, type);
            }
            return;
        }
        if (force) {
            for (Connector* parked : m_parked)
                Return(parked, type);
            m_parked.clear();
        }
        if ((force || LastHasLinks()) && !m_parked.empty()) {
            Connector* front = m_parked.front();
            m_parked.erase(m_parked.begin());
            Return(front, ctTemplate);
        }
    }

    // Parks the unlinked connectors at the end, keeping one spare, and gives the spare
    // type 20.
    void Trim()
    {
        while (int(m_live.size()) >= m_minimum && !LinkedAt(m_live.size() - 1) &&
               !LinkedAt(m_live.size() - 2)) {
            Connector* last = m_live.back();
            m_live.pop_back();
            if (m_order == SpareOrder::FromEnd)
                m_parked.push_back(last);
            else
                m_parked.insert(m_parked.begin(), last);
        }
        if (!m_live.empty())
            m_live.back()->SetType(ctTemplate);
    }

    // The connector a stored link names: while the index is at or beyond the spare the
    // side grows (forced); null beyond the index limit or when the side cannot reach it.
    Connector* ForLink(int index, int type)
    {
        if (index < 0 || index > m_maxIndex)
            return nullptr;
        while (index >= int(m_live.size()) - 1) {
            const size_t before = m_live.size();
            Ensure(type, true);
            if (m_live.size() == before)
                break;
        }
        return index < int(m_live.size()) ? m_live[size_t(index)] : nullptr;
    }

private:
    bool LastHasLinks() const { return LinkedAt(m_live.size() - 1); }
    bool LinkedAt(size_t position) const
    {
        return position < m_live.size() && m_live[position]->GetLinkCount() > 0;
    }
    void Return(Connector* connector, int type)
    {
        const int index = int(m_live.size());
        connector->SetIndex(index);
        connector->SetOffsets(m_x, PositionY(index));
        connector->SetType(type);
        m_live.push_back(connector);
    }

    CInst* m_owner;
    std::vector<Connector*>& m_live;
    int16_t m_x;
    int m_minimum;
    SpareOrder m_order;
    int m_maxIndex;
    std::vector<Connector*> m_parked;
};
