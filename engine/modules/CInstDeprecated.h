#pragma once
// A component of a retired type: it becomes a module built from the built-in module
// resource that does the retired component's job, and keeps the retired type id. It is
// a module (type 1), so a schematic saved after loading stores the replacement module.
// Loading still consumes the data the retired type stored after the common record, so
// the rest of an old schematic stays in step.
#include "engine/modules/CInstCustom.h"

#include <span>

class CInstDeprecated : public CInstCustom {
public:
    // Throws ModuleResourceError while the resource of the retired id has no body.
    CInstDeprecated(int retiredTypeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // The same from the bytes of a resource that is not in the built-in table.
    CInstDeprecated(int retiredTypeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                    std::span<const unsigned char> resourceBytes);

    // The built-in module resource that replaces a retired type id.
    static uint16_t ResourceForRetiredId(int retiredTypeId);
    // The type of the inner component that reads what the retired type stored; 0 for none.
    static int InnerReaderType(int retiredTypeId);

    int16_t GetRetiredTypeId() const { return m_retiredTypeId; }

    // The common record (an empty stored name keeps the built-in module's name), then
    // the retired type's own data.
    void Load(CArchive& ar, int16_t fileVersion) override;
    void OnAttach() override;

private:
    void LoadRetiredData(CArchive& ar, int16_t fileVersion);
    // The inner front panel takes its size from the area at input 1 and is rendered.
    void AttachPanel(CallId id);
    // The first component of the type inside, depth first; null without one.
    CInst* FindInner(int typeId);

    int16_t m_retiredTypeId;
};
