#pragma once
// The small engine of the external-library component's tests, fuzz target and bench:
// the component's row, value sources and trigger probes, stored bodies made in code, and
// the recording test library (tests/support/userlibs/row_recorder.cpp) opened beside the
// component so a test can read what a call passed.
#include "catalogue/types/ConnectorType.h"
#include "components/system/dll/CInstExternalDll.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <dlfcn.h>

#include <string>
#include <vector>

inline constexpr int kExternalDllId = 1070;
// The test symbol's width: a 10-unit body between the connector columns.
inline constexpr float kExternalDllSymbolWidth = 12;

// The component's connectors in a test catalogue.
inline void DefineExternalDll(TestCatalogue& catalogue)
{
    catalogue.Define(kExternalDllId, {ctString, ctString, ctBoolean, ctTrigger, ctTrigger, ctValue},
                     {ctBoolean, ctBoolean, ctBoolean, ctInvisible, ctInvisible, ctInvisible})
        .SetBounds(Gdiplus::RectF(-1, 0, kExternalDllSymbolWidth, 15));
}

// One stored row: its connector type and name.
struct StoredRow {
    int type;
    const char* name = "";
};

struct ExternalDllBody {
    CString path;
    CString function;
    std::vector<StoredRow> rows;
    bool embed = false;
    std::vector<uint8_t> embedded;

    std::vector<BYTE> Bytes(bool withEmbedBlock = true) const
    {
        return ArchiveBytes([&](CArchive& ar) {
            ar << path << function << INT(rows.size());
            for (const StoredRow& row : rows)
                ar << SHORT(row.type) << CString(row.name);
            if (!withEmbedBlock)
                return;
            ar << BYTE(embed ? 1 : 0);
            if (embed) {
                ar << UINT(embedded.size());
                if (!embedded.empty())
                    ar.Write(embedded.data(), UINT(embedded.size()));
            }
        });
    }
};

// The component with its rows made removable as the editor's connector commands do.
class TestExternalDll : public CInstExternalDll {
public:
    using CInstExternalDll::CInstExternalDll;
    // Deletes input and output index (and their links), renumbers the rest, and tells
    // the component as the editor does.
    void RemoveRow(int index)
    {
        delete m_inputs[size_t(index)];
        m_inputs.erase(m_inputs.begin() + index);
        delete m_outputs[size_t(index)];
        m_outputs.erase(m_outputs.begin() + index);
        for (int i = index; i < GetInputCount(); ++i) {
            m_inputs[size_t(i)]->SetIndex(i);
            m_outputs[size_t(i)]->SetIndex(i);
        }
        OnInputRemoved(index);
    }
    // A row of that type (Float for 0) after the last, as the editor's add makes it.
    void AddRow(int type)
    {
        const int index = GetInputCount();
        auto* input = new CConnectorIn(this, index, 0, int16_t(2 * index + 3));
        auto* output = new CConnectorOut(this, index, 10, int16_t(2 * index + 3));
        input->SetType(type ? type : ctFloat);
        output->SetType(type ? type : ctFloat);
        m_inputs.push_back(input);
        m_outputs.push_back(output);
        OnInputInserted(index);
    }
};

// The recording library as the process has it loaded.
class RowRecorder {
public:
    explicit RowRecorder(const char* path) : m_handle(dlopen(path, RTLD_NOW)) { Reset(); }
    ~RowRecorder()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    RowRecorder(const RowRecorder&) = delete;
    RowRecorder& operator=(const RowRecorder&) = delete;

    bool Loaded() const { return m_handle != nullptr; }
    int Calls() { return Get<int (*)()>("RecordedCalls")(); }
    int Count() { return Get<int (*)()>("RecordedCount")(); }
    bool NullArrays() { return Get<bool (*)()>("RecordedNullArrays")(); }
    void* Input(int row) { return Get<void* (*)(int)>("RecordedInput")(row); }
    int BlockCount(int row) { return Get<int (*)(int)>("RecordedBlockCount")(row); }
    void Script(int row, void* value) { Get<void (*)(int, void*)>("ScriptOutput")(row, value); }
    void Reset() { if (m_handle) Get<void (*)()>("ResetRecorder")(); }
    void* Symbol(const char* name) { return m_handle ? dlsym(m_handle, name) : nullptr; }

private:
    template <class F> F Get(const char* name) { return reinterpret_cast<F>(dlsym(m_handle, name)); }
    void* m_handle;
};

class ExternalDllBench {
public:
    ExternalDllBench()
    {
        DefineExternalDll(m_bench.Catalogue());
        for (int type : {ctString, ctInt, ctFloat, ctBoolean, ctFloatArray, ctIntArray, ctStringArray, ctBitmap})
            m_bench.Catalogue().Define(kSourceBase + type, {}, {type});
        m_bench.Catalogue().Define(kProbeId, {ctTrigger}, {ctTrigger});
    }

    EngineBench& Bench() { return m_bench; }
    TestExternalDll* Make(int16_t x = 0, int16_t y = 0)
    {
        return m_bench.Make<TestExternalDll>(kExternalDllId, nullptr, x, y);
    }
    // A component loaded from the body (at the current file version unless given).
    TestExternalDll* Load(const ExternalDllBody& body, int16_t version = 170)
    {
        TestExternalDll* component = Make();
        LoadBody(component, body.Bytes(version > 134), version);
        return component;
    }
    static void LoadBody(CInst* component, const std::vector<BYTE>& bytes, int16_t version)
    {
        ReadArchive(bytes, [&](CArchive& ar) { component->LoadBin(ar, version); });
    }
    static std::vector<BYTE> SaveBody(CInst* component)
    {
        return ArchiveBytes([&](CArchive& ar) { component->SaveBin(ar); });
    }

    CLink* Connect(CInst* from, int output, CInst* to, int input)
    {
        CLink* link = Link(from, output, to, input);
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
        return link;
    }
    CValueInst* Feed(CInst* component, int input, int type)
    {
        CValueInst* source = m_bench.Make<CValueInst>(kSourceBase + type);
        Connect(source, 0, component, input);
        return source;
    }
    CProbeInst* Probe(CInst* component, int output)
    {
        CProbeInst* probe = m_bench.Make<CProbeInst>(kProbeId);
        Connect(component, output, probe, 0);
        probe->triggers.clear(); // the trigger the link itself gave
        return probe;
    }
    CallId NewId() { return m_bench.Top()->NextTriggerId(); }
    void Trigger(CInst* component, int input) { component->L2R_TriggerId(NewId(), int16_t(input)); }

private:
    static constexpr int kSourceBase = 9000;
    static constexpr int kProbeId = 9200;
    EngineBench m_bench;
};
