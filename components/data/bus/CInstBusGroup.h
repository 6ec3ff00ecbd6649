#pragma once
// The bus group: named member inputs (1 upwards, one per name read from the String input
// 0) gathered onto one Bus output. Nothing travels in the bus itself: a member trigger
// goes down as the member's name, and the consumer at the other end pulls the value back
// up by name; stream compilation, data offsets and sound init reach the members the same
// way.
#include "components/shared/buses/BusMembers.h"

#include <vector>

class CInstBusGroup : public CInst {
public:
    CInstBusGroup(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;
    void SetSize(float width, float height) override;
    bool IsResizable() override { return true; }
    void UpdateInputProperties(int16_t input) override;
    void UpdateOutputProperties(int16_t output) override;
    CConnectorIn* GetInput(int index) override;

    // Downstream, arriving at an input.
    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_ReLink(CallId id, int16_t input) override;
    void L2R_OffsetChange(CallId id, CInst* source, int16_t input) override;
    void L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t input) override;
    bool L2R_StreamIsActive(CallId id, int16_t input) override;

    // Upstream, asked of the Bus output by member name.
    float R2L_BusGetFloat(CString bus, CallId id, int16_t output) override;
    int R2L_BusGetInt(CString bus, CallId id, int16_t output) override;
    bool R2L_BusGetBoolean(CString bus, CallId id, int16_t output) override;
    CString R2L_BusGetString(CString bus, CallId id, int16_t output) override;
    Gdiplus::RectF* R2L_BusGetArea(CString bus, CallId id, int16_t output) override;
    Gdiplus::ARGB* R2L_BusGetColor(CString bus, CallId id, int16_t output) override;
    Gdiplus::Pen* R2L_BusGetPen(CString bus, CallId id, float scale, int16_t output) override;
    std::vector<int>* R2L_BusGetIntArray(CString bus, CallId id, int16_t output) override;
    std::vector<float>* R2L_BusGetFloatArray(CString bus, CallId id, int16_t output) override;
    std::vector<CString>* R2L_BusGetStringArray(CString bus, CallId id, int16_t output) override;
    Gdiplus::ColorMatrix* R2L_BusGetColorMatrix(CString bus, CallId id, int16_t output) override;
    int R2L_BusGetOffset(CString bus, CallId id, int16_t output) override;
    void R2L_BusGetNames(CallId id, BusNameList* names, int16_t output) override;
    void R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator, int16_t output) override;
    void R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                        int* codeLength, int16_t output) override;
    void R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list,
                                       int16_t output) override;
    void R2L_BusInitData(CString bus, CallId id, void* data, int16_t output) override;
    void R2L_BusInitSound(CString bus, CallId id, PolySectionRecord* record, int16_t output) override;
    void R2L_BusSetInOutType(CString bus, CallId id, int type, int16_t output) override;

    const std::vector<CString>& Names() const { return m_names; }
    const std::vector<CConnectorIn*>& SpareInputs() const { return m_members.Spares(); }
    float OutputColumn() const { return m_outputX; }

private:
    static constexpr unsigned kNameId = 20619;
    static constexpr unsigned kDescriptionId = 20618;

    void ParseIfNeeded();
    void Parse();
    void Reshape(bool trim);
    void Relabel();
    void OnNamesTrigger();
    void PlaceOutputs();
    int MemberCount() const;
    // The input of member i, or null beyond the connectors.
    CConnectorIn* MemberInput(int member) const;
    // The input of the first member with that name, or null.
    CConnectorIn* FirstNamed(const CString& bus);
    // Every member input with that name (every one when `allWhenEmpty` and the name is
    // empty), with its member index.
    template <class Each> void ForNamed(const CString& bus, bool allWhenEmpty, Each each);

    std::vector<CString> m_names;
    std::vector<bool> m_initByName;
    float m_outputX;
    CallId m_lastInitId = CallId(-1);
    bool m_namesParsed = false;
    CallId m_lastRelinkId = CallId(-1);
    BusMemberConnectors<CConnectorIn> m_members;
};
