#pragma once
// The receiving end of a wireless link: one output connector ("Link") inside a module,
// fed without a drawn link by the matching Wireless Outs above it (its sources: same
// connector type code, same name, compared byte for byte). Components inside link from
// its output as from any producer; whatever they ask upstream is answered by the
// sources' input connectors: by the first source, by every source, or merged when there
// are several (numbers summed, booleans OR-ed, strings joined, arrays element by
// element, streams summed by generated code).
//
// Relinking keeps the relation symmetric: this input is among the targets of each of its
// sources. While a module around it is removed, the input leaves the target lists of its
// sources but keeps its own list, so that putting the module back restores the links.
#include "engine/protocol/CInst.h"
#include "engine/protocol/ProtocolForwarding.h"

#include <memory>

class CInstWirelessOut;

class CInstWirelessIn : public ComponentForwarding<CInstWirelessIn, CInst> {
public:
    static constexpr int kTypeId = 402;
    static constexpr int16_t kNewOrderKey = 20000;

    // 188 and 203 are earlier fixed variants (View and Preset) built as 402.
    CInstWirelessIn(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // Unless the engine is closing: leaves its sources and its module's activation list.
    ~CInstWirelessIn() override;

    // The output type, the typing state and the order key; read outside a schematic load
    // (pasted, imported, cloned) the key is raised by 10000.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    // A copy of a generic input is generic again, a float-stream kind becomes Stream;
    // its order key is raised by 30000.
    CInst* Clone(CInstCustom* target) override;
    // Out of the target lists of its sources; the sources are kept.
    void Unregister() override;
    // Back into the target list of each source it still matches, at its order key.
    void Register() override;
    // Pushes the current value down once the schematic is attached.
    void Attach() override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    void UpdateOutputProperties(int16_t output) override;
    bool IsTemplateOutput(int16_t output) override;
    void SetOutputType(int index, int type) override;
    bool IsWirelessIn() override { return true; }
    bool IsStreamOutput(int16_t output) override;
    bool IsStreamBooleanOutput(int16_t output) override;
    bool IsStreamDoubleOutput(int16_t output) override;
    bool OutputTakesLinkedType(int16_t) override { return true; }
    std::vector<int> GetAllowedOutputTypes(int16_t output) override;
    void L2R_ReLinkAll(CallId id, int16_t input) override;
    // A consumer below names a concrete stream type: mapped to this input's stream kind
    // and passed to every source, once per call id.
    void R2L_SetInOutType(CallId id, int type, int16_t index) override;

    // ---- Upstream, answered by the sources -------------------------------------------
    // Every upstream request that crosses wireless links goes to the input of every
    // source, or, with an answer, of the first source (ComponentForwarding).
    // These go to the first source only.
    void R2L_BusGetNames(CallId id, BusNameList* names, int16_t) override;
    void R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list,
                                       int16_t) override;
    // Every source in order.
    void R2L_SetMouseCapture(CallId id, CLink* via, int16_t) override;
    // Merged over the sources.
    bool R2L_GetBoolean(CallId id, int16_t) override;
    int R2L_GetInt(CallId id, int16_t) override;
    float R2L_GetFloat(CallId id, int16_t) override;
    CString R2L_GetString(CallId id, int16_t) override;
    float R2L_BusGetFloat(CString bus, CallId id, int16_t) override;
    int R2L_BusGetInt(CString bus, CallId id, int16_t) override;
    bool R2L_BusGetBoolean(CString bus, CallId id, int16_t) override;
    CString R2L_BusGetString(CString bus, CallId id, int16_t) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t) override;
    std::vector<int>* R2L_BusGetIntArray(CString bus, CallId id, int16_t) override;
    std::vector<float>* R2L_BusGetFloatArray(CString bus, CallId id, int16_t) override;
    std::vector<CString>* R2L_BusGetStringArray(CString bus, CallId id, int16_t) override;
    // The engine's mouse panel wins, else the first answer.
    CSchematicControlArea* R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom,
                                          int16_t) override;
    // Stream code (engine/wireless/CInstWirelessInStream.cpp): with several sources the input
    // keeps a 16-byte slot and sums the sources into it.
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t) override;
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                     int* codeLength, int16_t) override;
    int R2L_GetOffset(CallId id, int16_t) override;
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t) override;
    int R2L_InitSound(CallId id, PolySectionRecord* record, int16_t) override;
    // Bus members: with one source transparent; with several each member the sources
    // report gets a 32-byte slot of its own, which holds their sum.
    void R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator, int16_t) override;
    int R2L_BusGetOffset(CString bus, CallId id, int16_t) override;
    void R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                        int* codeLength, int16_t) override;

    // ---- Sources ---------------------------------------------------------------------------
    // The output's type code equals type and the name equals name (byte for byte).
    bool Matches(int type, const CString& name) const;
    // While the engine loads a schematic: appended without a test; otherwise only when it
    // matches the Wireless Out. Whether it was appended.
    bool AddSource(CInstWirelessOut* source);
    // Every occurrence.
    void RemoveSource(CInstWirelessOut* source);
    void AppendSources(std::vector<CInstWirelessOut*>& list) const;
    const std::vector<CInstWirelessOut*>& GetSources() const { return m_sources; }
    bool IsFirstTarget() const { return m_orderKey == 0; }
    int16_t GetOrderKey() const { return m_orderKey; }
    void SetOrderKey(int16_t key) { m_orderKey = key; }
    // Raises the key, wrapping as a signed 16-bit value.
    void AddToOrderKey(int amount) { m_orderKey = int16_t(uint16_t(m_orderKey) + uint16_t(amount)); }
    bool GetCountingMark() const { return m_countingMark; }
    uint8_t GetFlags() const { return m_flags; }
    int GetCreationId() const { return m_creationId; }
    // The output's type; 0 without output.
    int OutputType() const;

private:
    friend class ComponentForwarding<CInstWirelessIn, CInst>;
    static constexpr ProtocolReach kUpstreamLevel = ProtocolReach::WIRELESS;
    static constexpr ProtocolReach kDownstreamLevel = ProtocolReach::NOWHERE;
    template <class Result, class Ask, class Neutral>
    Result PassUpstream(int16_t, const char*, Ask ask, Neutral neutral);

    struct Merge;
    Merge& MergeRecord();
    bool IsLiveSource(CInstWirelessOut* source);
    CConnectorIn* SourceInput(size_t position) const;
    CConnectorIn* FirstSourceInput() const { return SourceInput(0); }
    template <class F> void ForEachSource(F f) const;
    template <class T, class F> std::vector<T>* MergeArrays(std::unique_ptr<std::vector<T>>& buffer, F ask);
    bool CarriesPlainStream() const;
    void AnnounceGenericStream();

    int16_t m_creationId;
    std::unique_ptr<Merge> m_merge;
    CallId m_relinkCallId = CallId(-1);
    std::vector<CInstWirelessOut*> m_sources;
    uint8_t m_flags = 0;
    bool m_countingMark = false;
    int16_t m_orderKey = kNewOrderKey;
    // Type announcements pass once per call id, so that a chain of wireless links that
    // loops back cannot announce without end.
    CallId m_typeCallId = CallId(-1);
};

extern template class ComponentForwarding<CInstWirelessIn, CInst>;
