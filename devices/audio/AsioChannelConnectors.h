#pragma once
// The channel connectors of the ASIO end points: one Mono connector per channel of the
// open driver on one side of the component (the input's outputs, the output's inputs).
// A refresh follows the driver's channel count: missing connectors come back from the
// spare pool or are made, unlinked ones at the end go to the pool, and a connector that
// still has links stays, untyped and named "*not applicable", so no stored link loses
// its end when a driver with fewer channels opens (or none). Connector k stands at
// y 3 + 2k. The pooled connectors belong to this helper; the live ones to the
// component's connector list.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The most channels an ASIO end point carries each way.
constexpr int kAsioMaxChannelConnectors = 32;

inline constexpr const char kAsioNoChannelName[] = "*not applicable";

// A stored channel-connector count: outside 0..32 the load fails with the archive's
// error rather than making connectors no refresh would ever keep.
inline int ReadAsioChannelCount(CArchive& ar)
{
    INT count = 0;
    ar >> count;
    if (count < 0 || count > kAsioMaxChannelConnectors)
        throw CArchiveException(CArchiveException::badIndex);
    return count;
}

template <class Connector> class AsioChannelConnectors {
public:
    AsioChannelConnectors(CInst* owner, std::vector<Connector*>& live, int16_t x)
        : m_owner(owner), m_live(live), m_x(x)
    {
    }
    AsioChannelConnectors(const AsioChannelConnectors&) = delete;
    AsioChannelConnectors& operator=(const AsioChannelConnectors&) = delete;
    ~AsioChannelConnectors()
    {
        for (Connector* spare : m_spares)
            delete spare;
    }

    static int16_t PositionY(int index) { return int16_t(3 + 2 * index); }

    int SpareCount() const { return int(m_spares.size()); }

    // A stored count: Mono connectors until the side has that many, so stored links find
    // their ends before any driver is known.
    void GrowTo(int count)
    {
        count = std::clamp(count, 0, kAsioMaxChannelConnectors);
        while (int(m_live.size()) < count)
            Add();
    }

    // The driver's channel count (capped at 32) and nameOf(channel) for each channel.
    template <class NameOf> void Refresh(int channels, NameOf&& nameOf)
    {
        const int count = std::clamp(channels, 0, kAsioMaxChannelConnectors);
        GrowTo(count);
        while (int(m_live.size()) > count && m_live.back()->GetLinkCount() == 0) {
            m_spares.push_back(m_live.back());
            m_live.pop_back();
        }
        for (size_t k = 0; k < m_live.size(); ++k) {
            const bool used = int(k) < count;
            m_live[k]->SetType(used ? ctMono : ctTemplate);
            m_live[k]->SetName(used ? CString(nameOf(int(k))) : CString(kAsioNoChannelName));
        }
    }

private:
    // The lowest-index spare comes back first: it was the last one pooled.
    void Add()
    {
        const int index = int(m_live.size());
        Connector* connector = nullptr;
        if (!m_spares.empty()) {
            connector = m_spares.back();
            m_spares.pop_back();
            connector->SetIndex(index);
            connector->SetOffsets(m_x, PositionY(index));
        } else {
            connector = new Connector(m_owner, index, m_x, PositionY(index));
        }
        connector->SetType(ctMono);
        m_live.push_back(connector);
    }

    CInst* m_owner;
    std::vector<Connector*>& m_live;
    int16_t m_x;
    std::vector<Connector*> m_spares;
};
