/*
 * Builds a small engine in which a wave component can be wired up and driven without a whole
 * program. The constructor registers the component types together with helper types for sources
 * and probes, so Make, Feed and Probe find their rows ready. A test makes a component, feeds its
 * inputs, attaches probes to its outputs and then fires a trigger input. The free functions at the
 * end produce input files and expected sample values.
 */
#pragma once
// The small engine the wave component tests share: the three components' rows, value
// sources for their inputs, trigger probes on their outputs, and sample files.
#include "catalogue/types/ConnectorType.h"
#include "components/system/waves/CInstWaveFileArray.h"
#include "components/system/waves/CInstWaveLoad.h"
#include "components/system/waves/CInstWaveSave.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CMemBlock.h"
#include "tests/components/system/waves/AudioFiles.h"
#include "tests/components/system/waves/WaveBytes.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <map>
#include <vector>

inline constexpr int kWaveLoadId = 340;
inline constexpr int kWaveFileArrayId = 364;
inline constexpr int kWaveSaveId = 539;

class WaveBench {
public:
    WaveBench()
    {
        // The first list holds the input types, the second the output types. A position in a list
        // is the index that Connect, Feed, Probe and Trigger take: input 3 here is the ctInt one.
        m_bench.Catalogue().Define(kWaveLoadId, {ctString, ctTrigger, ctTrigger, ctInt},
                                   {ctMem, ctInt, ctInt, ctInt, ctInt});
        m_bench.Catalogue().Define(kWaveFileArrayId,
                                   {ctInt, ctTrigger, ctTrigger, ctInt, ctString, ctTrigger,
                                    ctBoolean, ctTrigger, ctBoolean},
                                   {ctMemArray, ctIntArray, ctIntArray, ctInt});
        m_bench.Catalogue().Define(kWaveSaveId, {ctMem, ctTrigger, ctString, ctInt, ctString},
                                   {ctTrigger, ctTrigger});
        // One source type per kind of value, with a single output and no inputs; its id is the
        // base plus the connector type, which Feed computes again.
        for (int type : {ctString, ctInt, ctBoolean})
            m_bench.Catalogue().Define(kSourceBase + type, {}, {type});
        m_bench.Catalogue().Define(kProbeId, {ctTrigger}, {ctTrigger});
    }

    EngineBench& Bench() { return m_bench; }
    CSynth& Synth() { return m_bench.Synth(); }
    template <class T> T* Make(int typeId) { return m_bench.Make<T>(typeId); }

    // Both ends are told of the change once the link exists, so each can react to the finished
    // connection.
    CLink* Connect(CInst* from, int output, CInst* to, int input)
    {
        CLink* link = Link(from, output, to, input);
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
        return link;
    }
    // Only ctString, ctInt and ctBoolean have a source row. The source is returned so that the
    // test can set its value, also after linking.
    CValueInst* Feed(CInst* component, int input, int type)
    {
        CValueInst* source = Make<CValueInst>(kSourceBase + type);
        Connect(source, 0, component, input);
        return source;
    }
    CProbeInst* Probe(CInst* component, int output)
    {
        CProbeInst* probe = Make<CProbeInst>(kProbeId);
        Connect(component, output, probe, 0);
        return probe;
    }
    CallId NewId() { return m_bench.Top()->NextTriggerId(); }
    // Each call takes a fresh id from the top container, so two triggers in a row count as
    // separate calls.
    void Trigger(CInst* component, int input) { component->L2R_TriggerId(NewId(), int16_t(input)); }

    static std::vector<BYTE> SaveBody(CInst* component)
    {
        return ArchiveBytes([&](CArchive& ar) { component->SaveBin(ar); });
    }
    // The version is the caller's choice, so a body can be read as any format version a test wants
    // to cover.
    static void LoadBody(CInst* component, const std::vector<BYTE>& bytes, int16_t version)
    {
        ReadArchive(bytes, [&](CArchive& ar) { component->LoadBin(ar, version); });
    }

private:
    static constexpr int kSourceBase = 9000;
    static constexpr int kProbeId = 9200;
    EngineBench m_bench;
};

// The samples of a block.
inline std::vector<float> BlockSamples(const CMemBlock* block)
{
    // No block gives no samples, so a null block and an empty one look alike here. The size is in
    // bytes: 12 bytes make three floats, copied so that they outlast the block.
    if (!block)
        return {};
    const auto* data = reinterpret_cast<const float*>(block->GetData());
    return std::vector<float>(data, data + block->GetSize() / 4);
}

// A 16-bit WAV file of the interleaved values.
inline std::string WriteWave16(const TempAudioFolder& folder, const std::string& name,
                               uint16_t channels, std::initializer_list<int16_t> values,
                               uint32_t rate = 44100)
{
    using namespace WaveBytes;
    // The values are interleaved: with two channels, {1, 2, 3, 4} is two frames. Format fields not
    // named here keep their defaults.
    return folder.Write(name, Riff({Chunk("fmt ", FormatBody(Format{.channels = channels, .rate = rate})),
                                    Chunk("data", Samples16(values))}));
}

// Scales a 16-bit sample to the float range: 16384 gives 0.5 and -32768 gives -1. Dividing by a
// power of two is exact here, so results can be compared for equality.
inline float S16(int v)
{
    return float(v) / 32768.0f;
}
