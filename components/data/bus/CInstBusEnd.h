#pragma once
// The bus end: a Bus on input 1 split again into one typed output per member name read
// from the String input 0. A value asked of output i goes up the bus as a request for
// member i's name; a trigger that comes down for a name leaves through that member's
// outputs. A stream member is copied in the compiled code from its own slot upstream
// into a 32-byte slot of the bus end, which its consumers read.
#include "components/shared/buses/BusMembers.h"

#include <vector>

class CInstBusEnd : public CInst {
public:
    CInstBusEnd(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;
    void SetSize(float width, float height) override;
    bool IsResizable() override { return true; }
    void UpdateOutputProperties(int16_t output) override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_BusTriggerId(CString bus, CallId id, int16_t input) override;
    void L2R_BusReLink(CString bus, CallId id, int16_t input) override;
    void L2R_BusOffsetChange(CallId id, CInst* source, CString bus, int16_t input) override;
    int L2R_BusGetInputType(CString bus, CallId id, int16_t input) override;
    void L2R_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list,
                                       int16_t input) override;
    bool L2R_StreamIsActive(CallId id, int16_t input) override;

    float R2L_GetFloat(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    Gdiplus::Pen* R2L_GetPen(CallId id, float scale, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    Gdiplus::ColorMatrix* R2L_GetColorMatrix(CallId id, int16_t output) override;
    void R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t output) override;
    void R2L_SetInOutType(CallId id, int type, int16_t output) override;
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t output) override;
    int R2L_InitSound(CallId id, PolySectionRecord* record, int16_t output) override;
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    int R2L_GetOffset(CallId id, int16_t output) override;
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer, int* codeLength,
                     int16_t output) override;

    const std::vector<CString>& Names() const { return m_names; }
    const std::vector<CConnectorOut*>& SpareOutputs() const { return m_members.Spares(); }
    int ScratchOffset() const { return m_scratchOffset; }

private:
    static constexpr unsigned kNameId = 20617;
    static constexpr unsigned kDescriptionId = 20616;
    static constexpr int16_t kNamesInput = 0;
    static constexpr int16_t kBusInput = 1;

    void ParseIfNeeded();
    void Parse();
    void Relabel();
    void RetypeMember(int member, CConnectorOut* out, int type);
    void OnNamesTrigger(CallId id);
    void FireMembers(CallId id);
    void PlaceOutputs();
    // Member i's name when output i serves a member, else null.
    const CString* MemberName(int16_t output);
    CConnectorIn* Bus() const;
    int StreamSlotsBefore(int output) const;

    CallId m_lastActiveId = CallId(-1);
    bool m_streamActive = false;
    std::vector<CallId> m_lastMemberIds;
    std::vector<CString> m_names;
    float m_outputX;
    CallId m_lastAllocId = CallId(-1);
    CallId m_lastTypeId = CallId(-1);
    int m_scratchOffset = 0;
    bool m_namesParsed = false;
    BusMemberConnectors<CConnectorOut> m_members;
};
