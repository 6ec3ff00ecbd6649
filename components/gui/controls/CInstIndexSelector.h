#pragma once
// Index Selector (408): one entry of a comma-separated list chosen by clicking its row on
// the body. Input 0 is the list, input 1 sorts it, input 2 chooses the entry with the text
// received; output 0 is the index and output 1 the text of the chosen entry. It keeps the
// properties part of a property control, stored after the option list's.
#include "components/shared/properties/CStoredProperties.h"
#include "components/shared/selector/CInstOptionSelector.h"

#include <optional>

class CInstIndexSelector : public CInstOptionSelector {
public:
    CInstIndexSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    // A row chosen by the user sends the index and then the text, and tells the
    // properties module; a stored choice sends nothing.
    void SelectOption(int index, bool byUser) override;
    // A click on the current row keeps it.
    void DeselectOption(int) override {}
    int GetRequiredRows() override;

    // The option selector's drawing, then the properties tab at the body's lower right
    // while the flag is on.
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    void OnAttach() override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

    // A trigger on any input reads the list again; only a change of the rows or of the
    // index goes on, once per call id.
    void L2R_TriggerId(CallId id, int16_t input) override;
    // Output 0: the index, 0 when none.
    int R2L_GetInt(CallId id, int16_t output) override;
    // Output 1: the chosen entry's text; property 3: the whole list joined by commas.
    CString R2L_GetString(CallId id, int16_t output) override;
    // The properties module sent an index: it is taken as it is and sent on.
    void PropertyChanged(CallId id, uint8_t) override;

    // Reads the list, sorting and choice inputs and rebuilds the rows; true when the rows
    // or the index changed.
    virtual bool RebuildOptions();

    bool IsPropertiesOn() const { return m_properties.IsOn(); }
    CPropertiesRelink* GetRelink() const { return m_properties.GetRelink(); }

    // A property control shown by the "Drop List" body: it reads the list on input 3 and
    // the index on input 0, which are sent in that order.
    bool IsPropertyControl() override { return true; }
    bool IsInPropertyMode() override { return IsPropertiesOn(); }
    CPropertiesRelink* GetPropertyPrefab() override { return GetRelink(); }
    void CreatePropertyPrefab() override;
    void KeepPropertyModule() override;
    void ResendPropertyValue() override;
    void DestroyPropertyPrefab() override;
    void SetData(CStateData* state) override;
    void OnRemove() override;
    void OnReinsert() override;
    void Register() override;
    void Unregister() override;

private:
    void SendOutputs(CallId id);
    // Input 3, then input 0 of the properties module, each with a fresh call id.
    void SendToProperties();
    void FixIndex();
    void ChooseReceivedText(CallId id);

    CallId m_lastCallId = CallId(-1);
    CStoredProperties m_properties;
    // The list text the rows were sorted from; none while they are not sorted, so an
    // unsorted list is split again at every rebuild.
    std::optional<CString> m_sortedText;
    bool m_changed = false;
};
