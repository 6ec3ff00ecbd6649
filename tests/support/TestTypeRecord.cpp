/*
 * Keeps connector lists for test types and answers the process's type lookups and instance
 * creation from them. The hooks TestCatalogue installs are static functions without an object, so
 * they reach its tables through g_active. Both try the ids defined here first and hand forwarded
 * ids to the hooks that were installed before.
 */
#include "tests/support/TestTypeRecord.h"

#include "catalogue/types/CInOutSymbol.h"
#include "engine/protocol/CInst.h"

namespace {

// Null outside a catalogue's lifetime, and Lookup and Create then answer null.
TestCatalogue* g_active = nullptr;

// With two entries, indexes 0 and 1 give a pointer into the list, while -1 and 2 give null, which
// the getters turn into a null symbol, an empty name or a zero offset.
template <class T> const T* EntryAt(const std::vector<T>& list, int index)
{
    return (index >= 0 && size_t(index) < list.size()) ? &list[size_t(index)] : nullptr;
}

std::vector<TestConnectorEntry> Entries(std::initializer_list<int> types)
{
    std::vector<TestConnectorEntry> entries;
    for (int type : types)
        entries.push_back({type, CString(), 0, 0});
    return entries;
}

} // namespace

// Bounds are 6 by 4 at the origin until SetBounds replaces them.
TestTypeRecord::TestTypeRecord(int typeId, std::vector<TestConnectorEntry> inputs,
                               std::vector<TestConnectorEntry> outputs)
    : m_typeId(typeId), m_bounds(0, 0, 6, 4), m_inputs(std::move(inputs)),
      m_outputs(std::move(outputs))
{
}

CInOutSymbol* TestTypeRecord::GetInputSymbol(int index) const
{
    const TestConnectorEntry* entry = EntryAt(m_inputs, index);
    return entry ? GetInOutSymbol(entry->type) : nullptr;
}

CInOutSymbol* TestTypeRecord::GetOutputSymbol(int index) const
{
    const TestConnectorEntry* entry = EntryAt(m_outputs, index);
    return entry ? GetInOutSymbol(entry->type) : nullptr;
}

CString TestTypeRecord::GetInputName(int index) const
{
    const TestConnectorEntry* entry = EntryAt(m_inputs, index);
    return entry ? entry->name : CString();
}

CString TestTypeRecord::GetOutputName(int index) const
{
    const TestConnectorEntry* entry = EntryAt(m_outputs, index);
    return entry ? entry->name : CString();
}

Gdiplus::PointF TestTypeRecord::GetInputOffset(int index) const
{
    const TestConnectorEntry* entry = EntryAt(m_inputs, index);
    return entry ? Gdiplus::PointF(entry->x, entry->y) : Gdiplus::PointF();
}

Gdiplus::PointF TestTypeRecord::GetOutputOffset(int index) const
{
    const TestConnectorEntry* entry = EntryAt(m_outputs, index);
    return entry ? Gdiplus::PointF(entry->x, entry->y) : Gdiplus::PointF();
}

// Returns the record itself, so calls can be chained onto Define.
TestTypeRecord& TestTypeRecord::SetBounds(const Gdiplus::RectF& bounds)
{
    m_bounds = bounds;
    return *this;
}

TestTypeRecord& TestTypeRecord::SetFlags(DWORD flags)
{
    m_flags = flags;
    return *this;
}

TestCatalogue::TestCatalogue()
{
    // Set before the hooks go in, so neither can run without its tables.
    g_active = this;
    m_previousLookup = SetTypeRecordLookup(&TestCatalogue::Lookup);
    m_previousFactory = SetInstFactory(&TestCatalogue::Create);
}

TestCatalogue::~TestCatalogue()
{
    // The hooks are put back before the records die with the members, as Lookup hands out bare
    // pointers to them.
    SetTypeRecordLookup(m_previousLookup);
    SetInstFactory(m_previousFactory);
    g_active = nullptr;
}

TestTypeRecord& TestCatalogue::Define(int typeId, std::initializer_list<int> inputs,
                                      std::initializer_list<int> outputs)
{
    return Define(typeId, Entries(inputs), Entries(outputs));
}

TestTypeRecord& TestCatalogue::Define(int typeId, std::vector<TestConnectorEntry> inputs,
                                      std::vector<TestConnectorEntry> outputs)
{
    auto record = std::make_unique<TestTypeRecord>(typeId, std::move(inputs), std::move(outputs));
    // Taken before the move; the record stays at its heap address, so the reference holds until
    // the same id is defined again or the catalogue ends.
    TestTypeRecord& result = *record;
    m_records[typeId] = std::move(record);
    return result;
}

const ITypeRecord* TestCatalogue::Lookup(int typeId)
{
    if (!g_active)
        return nullptr;
    auto it = g_active->m_records.find(typeId);
    if (it != g_active->m_records.end())
        return it->second.get();
    if (g_active->m_forwarded.count(typeId) && g_active->m_previousLookup)
        return g_active->m_previousLookup(typeId);
    return nullptr;
}

CInst* TestCatalogue::Create(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    if (!g_active)
        return nullptr;
    // A forwarded id may carry another (an older id made as the current component).
    if (!g_active->m_records.count(typeId) && g_active->m_forwarded.count(typeId))
        return g_active->m_previousFactory ? g_active->m_previousFactory(typeId, synth, parent, x, y)
                                           : nullptr;
    // Forwarded ids have already returned, so only ids in m_records pass; a creator registered
    // without a Define is not reached.
    if (!Lookup(typeId))
        return nullptr;
    auto it = g_active->m_creators.find(typeId);
    if (it != g_active->m_creators.end())
        return it->second(typeId, synth, parent, x, y);
    // Positions are cut to 16 bits here, whereas a creator gets the full ints.
    return new CInst(typeId, synth, parent, int16_t(x), int16_t(y));
}
