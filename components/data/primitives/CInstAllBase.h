#pragma once
// The base of the type-generic components: connectors without a data type of their own
// that settle together on one row of the class's table of type combinations, from what is
// linked to them and from the types the user fixed. One class so serves a whole family of
// single-type components; it persists the settled types and the fixed lists.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"

#include <cstdint>
#include <span>
#include <vector>

class CArchive;

// A class's combinations: rows of one type code per input, then one per output. The
// order decides ties. Tables are constant data of their class.
struct TypeCombinationTable {
    const int* cells = nullptr;
    int rows = 0;
    int width = 0;

    // The type at position k of a row; not yet typed (20) past the row's end.
    int At(int row, int k) const;
};

template <size_t Rows, size_t Width>
constexpr TypeCombinationTable MakeTypeTable(const int (&cells)[Rows][Width])
{
    return {&cells[0][0], int(Rows), int(Width)};
}

// The types an older type id of a class presets and fixes on its inputs (0: none), and
// whether the component then still reads its stored connector types.
struct LegacyTypePreset {
    int typeId;
    int inputTypes[2];
    bool loadsTypes;
};

class CInstAllBase : public CInst {
public:
    CInstAllBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    virtual TypeCombinationTable GetTypeCombinations() const = 0;
    // After the connector types changed.
    virtual void OnTypesChanged(CallId) {}
    // Sends a trigger through output 0, when there is one. Inline and not virtual, so a
    // trigger passes a component of the family in one frame.
    void FireOutput(CallId id)
    {
        if (CConnectorOut* out = GetOutputConnector(0))
            out->L2R_TriggerId(id);
    }

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void UpdateInputProperties(int16_t input) override;
    void UpdateOutputProperties(int16_t output) override;
    void SetInputType(int index, int type) override;
    void SetOutputType(int index, int type) override;
    std::vector<int> GetAllowedInputTypes(int16_t index) override;
    std::vector<int> GetAllowedOutputTypes(int16_t index) override;
    // The connector set-up of other components does not apply: types come from the table.
    // What the component holds is settled into a combination, without adopting linked
    // types, so one made in the editor or in code (its preset types fixed, the rest not
    // yet typed) answers at once; after a load, which settled already, nothing changes.
    void OnAttach() override;
    // The family's connectors are its plain lists: final and inline, so the lookups on
    // every trigger and value request are no virtual calls.
    CConnectorIn* GetInputConnector(int16_t index) final { return At(m_inputs, index); }
    CConnectorOut* GetOutputConnector(int16_t index) final { return At(m_outputs, index); }

    // Builds the wanted type of every connector (adopting linked types when asked) and
    // settles on a combination; true when any connector type changed.
    bool AdaptConnectorTypes(bool adopt, int cause);
    // cause: the position (input i is i, output j is inputs + j) the user chose, or -1.
    bool SelectTypeCombination(const std::vector<int>& desired, int cause);

    const std::vector<int>& GetFixedInputs() const { return m_fixedInputs; }
    const std::vector<int>& GetFixedOutputs() const { return m_fixedOutputs; }

protected:
    // The stored connector types in the form of the file version, then settled without
    // adopting linked types. A count the bytes left cannot hold fails the load.
    void LoadConnectorTypes(CArchive& ar, int16_t fileVersion);
    // The same for classes that stored no connector types up to a version; older bodies
    // only settle the current types.
    void LoadConnectorTypesAfter(CArchive& ar, int16_t fileVersion, int16_t lastVersionWithout);
    // The preset of the older id the component was made under, if the list has one.
    void ApplyLegacyPreset(int createdTypeId, std::span<const LegacyTypePreset> presets);
    void FixInputType(int index, int type);

    int InputType(int index)
    {
        CConnectorIn* c = GetInputConnector(int16_t(index));
        return c ? c->GetType() : 0;
    }
    int OutputType(int index)
    {
        CConnectorOut* c = GetOutputConnector(int16_t(index));
        return c ? c->GetType() : 0;
    }
    // True when the output exists and has the type.
    bool OutputIs(int16_t output, int type)
    {
        CConnectorOut* c = GetOutputConnector(output);
        return c && c->GetType() == type;
    }

    // When false, a load reads no connector types and only settles the current ones.
    bool m_loadsTypes = true;

private:
    template <class T> static T* At(const std::vector<T*>& list, int16_t index)
    {
        return (index >= 0 && size_t(index) < list.size()) ? list[size_t(index)] : nullptr;
    }
    std::vector<int> AllowedTypesAt(int position) const;
    bool IsAllowedAt(int position, int type) const;
    void ReadFullTypeBlock(CArchive& ar);
    void ReadShortTypeBlock(CArchive& ar);
    void UpdateConnectorProperties(CConnectorBase* connector, bool fixed);
    // Settles the types the connectors hold, adopting none; OnTypesChanged when any moved.
    void SettleHeldTypes();
    void ChooseType(CConnectorBase* connector, int position, int type,
                    bool (CInst::*settable)(int), std::vector<int>& fixed, int index);

    std::vector<int> m_fixedInputs;
    std::vector<int> m_fixedOutputs;
};
