#pragma once
// The compiled code a device input contributes to the schematic's audio code: a clone of
// the image its text assembled into (once per process, cached under the component's
// class name) and the answers of the compile walks, each once per call id. The device
// inputs are option selectors, not stream components, so they carry this beside their
// selector base. Without an engine there is no image and every walk adds nothing.
//
// Threads: loading takes the engine lock; the walks run inside an output end point's
// recompilation, which holds it.
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/image/CVarFeed.h"
#include "engine/protocol/ProtocolTypes.h"

#include <memory>
#include <vector>

struct CodeBuffer;

class DeviceInputCode {
public:
    explicit DeviceInputCode(CInst* owner) : m_owner(owner) {}

    // A clone of the image cached under key, assembling text into the cache first when
    // the key holds none. Nothing without an engine.
    void Load(const CString& key, const CString& text);
    CCodeImage* Image() const { return m_image.get(); }

    // Every variable in image order takes the running offset, which grows by its size;
    // answers the offset given to `remembered` (-1 when the image has none, or when the
    // call id was seen and nothing moved).
    int AllocateAll(CallId id, int* nextOffset, const char* remembered);
    // Output i first takes the next 16 bytes as the variable "out<i>", then every other
    // variable the running offset in image order; offsets receives the outputs' offsets.
    void AllocateOutputsFirst(CallId id, int* nextOffset, int outputs, std::vector<int>& offsets);
    // Sections 1 to 3 of the image, once per call id and section; section 0 adds nothing.
    void Compile(CallId id, int section, CodeBuffer* buffer, int* codeLength);
    // Once per call id every variable writes its four lanes into the process's data.
    void InitData(CallId id, CSoundProcess* process);
    // The variables forget the data block they were initialised in.
    void ForgetData();

private:
    class VarOwner final : public IVarOwner {
    public:
        explicit VarOwner(CInst* owner) : m_owner(owner) {}
        uint32_t NextTriggerId() override;

    private:
        CInst* m_owner;
    };

    CInst* m_owner;
    std::unique_ptr<CCodeImage> m_image;
    VarOwner m_varOwner{m_owner};
    CallId m_offsetsId = CallId(-1);
    CallId m_initDataId = CallId(-1);
    CallId m_compileIds[kCodeImageSectionCount] = {CallId(-1), CallId(-1), CallId(-1), CallId(-1)};
};
