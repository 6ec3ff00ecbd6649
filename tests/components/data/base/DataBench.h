#pragma once
// The small engine the data component tests share: the type-generic components' rows
// (every connector not yet typed), value sources and sinks of every data type, and a
// trigger probe.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/InstClassEntry.h"
#include "engine/synth/CEngineRegistry.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <initializer_list>
#include <vector>

// The version the current build writes.
constexpr int16_t kCurrentVersion = 157;

class DataBench {
public:
    DataBench()
    {
        for (int id : {1171, 1042, 1043, 1044, 1045, 1046, 1047, 1170, 1194, 1199})
            m_bench.Catalogue().Define(id, {ctTemplate, ctTemplate}, {ctTemplate});
        for (int id : {1048, 1049, 1050, 1051, 1052})
            m_bench.Catalogue().Define(id, {ctTemplate, ctTemplate}, {ctBoolean});
        m_bench.Catalogue().Define(1060, {ctTemplate, ctBoolean}, {ctTemplate});
        m_bench.Catalogue().Define(1172, {ctTemplate}, {ctInt});
        for (int id : {1166, 1168, 1056, 1169})
            m_bench.Catalogue().Define(id, {ctTemplate}, {ctTemplate});
        m_bench.Catalogue().Define(1058, {ctTemplate}, {ctTemplate});
        m_bench.Catalogue().Define(1054, {ctTemplate, ctTemplate}, {ctTemplate});
        m_bench.Catalogue().Define(1053, {ctTemplate, ctTrigger}, {ctTemplate});
        m_bench.Catalogue().Define(1057, {ctTemplate, ctTemplate, ctBoolean}, {ctTemplate});
        for (int type : {ctString, ctFloat, ctInt, ctBoolean, ctFloatArray, ctIntArray,
                         ctStringArray, ctColour, ctArea, ctPen, ctFont, ctStringFormat,
                         ctBitmap}) {
            m_bench.Catalogue().Define(kSourceBase + type, {}, {type});
            m_bench.Catalogue().Define(kSinkBase + type, {type}, {});
        }
        m_bench.Catalogue().Define(kProbeId, {ctTrigger}, {ctTrigger});
    }

    EngineBench& Bench() { return m_bench; }

    template <class T> T* Make(int typeId) { return m_bench.Make<T>(typeId); }
    CInst* Make(InstCreateFunc create, int typeId)
    {
        CInst* component = create(typeId, &m_bench.Synth(), m_bench.Top(), 0, 0);
        m_bench.Top()->GetContents().AddComponent(component);
        return component;
    }
    // A link as the editor makes it: both ends hear that their links changed.
    CLink* Connect(CInst* from, int output, CInst* to, int input)
    {
        CLink* link = Link(from, output, to, input);
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
        return link;
    }
    // A source of a data type linked to an input; it records the call ids of its pulls.
    CValueInst* Feed(CInst* component, int input, int type)
    {
        CValueInst* source = Source(type);
        Connect(source, 0, component, input);
        return source;
    }
    // A source of a data type, not yet linked.
    CValueInst* Source(int type)
    {
        CValueInst* source = Make<CValueInst>(kSourceBase + type);
        source->recordPullIds = true;
        return source;
    }
    CInst* Sink(CInst* component, int output, int type)
    {
        CInst* sink = Make<CInst>(kSinkBase + type);
        Connect(component, output, sink, 0);
        return sink;
    }
    CProbeInst* Probe(CInst* component, int output = 0)
    {
        CProbeInst* probe = Make<CProbeInst>(kProbeId);
        Connect(component, output, probe, 0);
        return probe;
    }
    // A component's own stored body, after the common record.
    static std::vector<BYTE> SaveBody(CInst* component)
    {
        return ArchiveBytes([&](CArchive& ar) { component->SaveBin(ar); });
    }
    // Loads a body; answers the bytes it left unread.
    static ULONGLONG LoadBody(CInst* component, const std::vector<BYTE>& bytes, int16_t version)
    {
        ULONGLONG left = 0;
        ReadArchive(bytes, [&](CArchive& ar) {
            component->LoadBin(ar, version);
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

inline std::vector<int> ConnectorTypes(CInst* component)
{
    std::vector<int> types;
    for (int i = 0; i < component->GetInputCount(); ++i)
        types.push_back(component->GetInputConnector(int16_t(i))->GetType());
    for (int j = 0; j < component->GetOutputCount(); ++j)
        types.push_back(component->GetOutputConnector(int16_t(j))->GetType());
    return types;
}
