#pragma once
// Small component type descriptors for tests: the connectors of a type id, installed as
// the process's type catalogue for the lifetime of a TestCatalogue.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/ITypeRecord.h"

#include <initializer_list>
#include <map>
#include <set>
#include <memory>
#include <vector>

struct TestConnectorEntry {
    int type = 0;
    CString name;
    float x = 0;
    float y = 0;
};

class TestTypeRecord : public ITypeRecord {
public:
    TestTypeRecord(int typeId, std::vector<TestConnectorEntry> inputs,
                   std::vector<TestConnectorEntry> outputs);

    int GetTypeId() const override { return m_typeId; }
    Gdiplus::RectF GetBounds() const override { return m_bounds; }
    DWORD GetFlags() const override { return m_flags; }
    int GetInputCount() const override { return int(m_inputs.size()); }
    int GetOutputCount() const override { return int(m_outputs.size()); }
    CInOutSymbol* GetInputSymbol(int index) const override;
    CInOutSymbol* GetOutputSymbol(int index) const override;
    CString GetInputName(int index) const override;
    CString GetOutputName(int index) const override;
    Gdiplus::PointF GetInputOffset(int index) const override;
    Gdiplus::PointF GetOutputOffset(int index) const override;
    void DrawGlyphs(Gdiplus::Graphics*, float, float, float, bool) const override {}

    TestTypeRecord& SetBounds(const Gdiplus::RectF& bounds);
    TestTypeRecord& SetFlags(DWORD flags);

private:
    int m_typeId;
    Gdiplus::RectF m_bounds;
    DWORD m_flags = 0;
    std::vector<TestConnectorEntry> m_inputs;
    std::vector<TestConnectorEntry> m_outputs;
};

// While it lives, the type records and component classes defined in it are the
// process's catalogue and factory. One at a time.
class TestCatalogue {
public:
    using Creator = CInst* (*)(int typeId, CSynth* synth, CInstCustom* parent, int x, int y);

    TestCatalogue();
    ~TestCatalogue();
    TestCatalogue(const TestCatalogue&) = delete;
    TestCatalogue& operator=(const TestCatalogue&) = delete;

    // A type whose connectors have these types (unnamed, at offset 0).
    TestTypeRecord& Define(int typeId, std::initializer_list<int> inputs,
                           std::initializer_list<int> outputs);
    TestTypeRecord& Define(int typeId, std::vector<TestConnectorEntry> inputs,
                           std::vector<TestConnectorEntry> outputs);
    // The create function the factory calls for a type id.
    void RegisterCreate(int typeId, Creator create) { m_creators[typeId] = create; }
    // The class the factory creates for a type id (plain CInst when none is given).
    template <class T> void Register(int typeId)
    {
        m_creators[typeId] = [](int id, CSynth* synth, CInstCustom* parent, int x, int y) -> CInst* {
            return new T(id, synth, parent, int16_t(x), int16_t(y));
        };
    }

    // Type ids the catalogue and the factory installed before this one answer, with the
    // classes the whole build registers (ids defined here still come from here).
    void ForwardToInstalled(std::initializer_list<int> typeIds)
    {
        m_forwarded.insert(typeIds.begin(), typeIds.end());
    }

private:
    static const ITypeRecord* Lookup(int typeId);
    static CInst* Create(int typeId, CSynth* synth, CInstCustom* parent, int x, int y);

    std::map<int, std::unique_ptr<TestTypeRecord>> m_records;
    std::map<int, Creator> m_creators;
    std::set<int> m_forwarded;
    TypeRecordLookup m_previousLookup;
    InstCreateByIdFunc m_previousFactory;
};
