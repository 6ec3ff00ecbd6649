#pragma once
// The small engine the routing component tests share: the multiplexer, selector and
// matrix rows with their connectors at y 3 + 2k, value sources and sinks of every type,
// stream sources that answer a fixed data offset, and a trigger probe.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <vector>

// A stream producer whose output lives at a fixed data offset.
class COffsetSource : public CInst {
public:
    using CInst::CInst;
    int R2L_GetOffset(CallId, int16_t) override { return offset; }
    int offset = 0;
};

class LogicBench {
public:
    static constexpr int kMultiplexer = 149;
    static constexpr int kSelector = 137;
    static constexpr int kOldSelector = 444;
    static constexpr int kMatrix = 541;

    LogicBench()
    {
        for (int id : {kMultiplexer, kSelector, kOldSelector})
            m_bench.Catalogue().Define(id, {{ctInt, "", 0, 3}, {ctTemplate, "", 0, 5}},
                                       {{ctTemplate, "", 6, 3}});
        m_bench.Catalogue().Define(kMatrix, {{ctString, "", 0, 3}, {ctTemplate, "", 0, 5}},
                                   {{ctTemplate, "", 6, 3}});
        for (int type = 1; type < kConnectorTypeCount; ++type) {
            m_bench.Catalogue().Define(kSourceBase + type, {}, {type});
            m_bench.Catalogue().Define(kSinkBase + type, {type}, {});
        }
        m_bench.Catalogue().Define(kProbeId, {ctTemplate}, {});
    }

    EngineBench& Bench() { return m_bench; }
    template <class T> T* Make(int typeId) { return m_bench.Make<T>(typeId); }

    // A link as the editor makes it: both ends hear that their links changed.
    CLink* Connect(CInst* from, int output, CInst* to, int input)
    {
        CLink* link = Link(from, output, to, input);
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
        return link;
    }
    static void Disconnect(CLink* link)
    {
        CConnectorOut* start = link->GetStart();
        CConnectorIn* end = link->GetEnd();
        link->Destroy();
        start->OnLinksChanged();
        end->OnLinksChanged();
    }
    CValueInst* Feed(CInst* component, int input, int type)
    {
        CValueInst* source = Make<CValueInst>(kSourceBase + type);
        Connect(source, 0, component, input);
        return source;
    }
    COffsetSource* StreamFeed(CInst* component, int input, int type, int offset)
    {
        COffsetSource* source = Make<COffsetSource>(kSourceBase + type);
        source->offset = offset;
        Connect(source, 0, component, input);
        return source;
    }
    CInst* Sink(CInst* component, int output, int type)
    {
        CInst* sink = Make<CInst>(kSinkBase + type);
        Connect(component, output, sink, 0);
        return sink;
    }
    CProbeInst* Probe(CInst* component, int output)
    {
        CProbeInst* probe = Make<CProbeInst>(kProbeId);
        Connect(component, output, probe, 0);
        return probe;
    }
    // Loads a component's own body; answers the bytes it left unread.
    static ULONGLONG LoadBody(CInst* component, const std::vector<BYTE>& bytes)
    {
        ULONGLONG left = 0;
        ReadArchive(bytes, [&](CArchive& ar) {
            component->LoadBin(ar, 157);
            left = ar.GetBytesLeft();
        });
        return left;
    }
    CallId NewId() { return m_bench.Top()->NextTriggerId(); }

private:
    static constexpr int kSourceBase = 9000;
    static constexpr int kSinkBase = 9100;
    static constexpr int kProbeId = 9200;
    EngineBench m_bench;
};
