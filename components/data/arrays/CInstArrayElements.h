#pragma once
// The array builder and the array splitter: an array made of, or split into, one value per
// element connector. The element side grows as it is linked, always ending in one free
// connector (engine/protocol/SpareConnectors.h); the element type (String, Float or Int)
// follows the links unless the user fixed it.
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/SpareConnectors.h"

#include <type_traits>
#include <vector>

// Element connectors 0 to 255: a link names its connector by a byte.
constexpr int kMaxArrayElementConnectors = 256;

// What both share; Element is the element side's connector class.
template <class Element> class CInstArrayElements : public CInst {
public:
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;
    bool IsInputTypeSettable(int) override { return true; }
    bool IsOutputTypeSettable(int) override { return true; }

    bool IsTypeFixed() const { return m_typeFixed; }
    int ElementType() const { return m_elementType; }
    int ElementCount() const { return int(m_elements.size()); }
    int ParkedCount() const { return m_spares.ParkedCount(); }

protected:
    // The element side is the inputs (at x 0) for the builder, the outputs (at x 6) for
    // the splitter.
    CInstArrayElements(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    // The element type the array side's link gives, and the one an element's links give.
    virtual int ArraySideElementType() = 0;
    virtual int ElementLinkType(Element* element) = 0;
    virtual void Fire(CallId id) = 0;
    virtual CConnectorBase* ArrayConnector() const = 0;

    void OnElementLinksChanged();
    void InferElementType();
    void SetElementType(int index, int type);
    void SetArrayType(int index, int type);
    Element* ElementForLink(int index);
    // The element connectors that carry values: all but the free last one.
    int ValueCount() const;

    std::vector<Element*>& m_elements;
    bool m_typeFixed = false;
    int m_elementType = ctTemplate;
    CallId m_lastCallId = CallId(-1);

private:
    static constexpr bool kBuilder = std::is_same_v<Element, CConnectorIn>;
    std::vector<Element*>& Side();
    void ApplyType(int type);
    void ReadBody(CArchive& ar, int16_t fileVersion, int& count, int& type);

    SpareConnectors<Element> m_spares;
};

class CInstAllArrayBuilder : public CInstArrayElements<CConnectorIn> {
public:
    CInstAllArrayBuilder(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void UpdateInputProperties(int16_t input) override;
    void UpdateOutputProperties(int16_t output) override;
    void SetInputType(int index, int type) override;
    void SetOutputType(int index, int type) override;
    std::vector<int> GetAllowedInputTypes(int16_t) override;
    std::vector<int> GetAllowedOutputTypes(int16_t) override;
    CConnectorIn* GetInputConnector(int16_t index) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;

private:
    int ArraySideElementType() override;
    int ElementLinkType(CConnectorIn* element) override;
    void Fire(CallId id) override;
    CConnectorBase* ArrayConnector() const override;

    std::vector<CString> m_strings;
    std::vector<float> m_floats;
    std::vector<int> m_ints;
};

class CInstAllArraySplit : public CInstArrayElements<CConnectorOut> {
public:
    CInstAllArraySplit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void UpdateInputProperties(int16_t input) override;
    void UpdateOutputProperties(int16_t output) override;
    void SetInputType(int index, int type) override;
    void SetOutputType(int index, int type) override;
    std::vector<int> GetAllowedInputTypes(int16_t) override;
    std::vector<int> GetAllowedOutputTypes(int16_t) override;
    CConnectorOut* GetOutputConnector(int16_t index) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;

private:
    int ArraySideElementType() override;
    int ElementLinkType(CConnectorOut* element) override;
    void Fire(CallId id) override;
    CConnectorBase* ArrayConnector() const override;
};
