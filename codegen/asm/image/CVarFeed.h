#pragma once
// What a variable of compiled code asks of the component that runs the code and of the
// input connector bound to it. The stream components adapt their own component and
// connector objects to these two interfaces; the variables keep nothing else of them.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class CVar;

// A memory block as a memory connector hands it out.
struct AsmMemBlock {
    void* data = nullptr;
    int64_t byteSize = 0;
    int64_t channelCount = 0;
};

// The component that owns the code.
class IVarOwner {
public:
    virtual ~IVarOwner() = default;
    // A fresh call id for a pull through the connectors.
    virtual uint32_t NextTriggerId() = 0;
};

// The input connector that feeds a variable. A getter answers false when the connector
// has nothing for the call; what it hands out stays valid until the next call.
class IVarFeed {
public:
    virtual ~IVarFeed() = default;
    // The connector's type (ctMem, ctFloatArray, ctIntArray, ctMemArray ...).
    virtual int GetConnectorType() const = 0;
    virtual bool GetMem(uint32_t callId, AsmMemBlock& block) = 0;
    virtual bool GetFloatArray(uint32_t callId, std::span<const float>& values) = 0;
    virtual bool GetIntArray(uint32_t callId, std::span<const int32_t>& values) = 0;
    // A list of blocks; a null entry is an absent block.
    virtual bool GetMemArray(uint32_t callId, std::vector<const AsmMemBlock*>& blocks) = 0;
    // A refresh of what the variable mirrors: under the lock the audio thread's code runs
    // with, `prepare` (memory the variable owns), then `store` for the variable's slot in
    // every data block its code runs on (the main block, or every sounding voice block),
    // so that no block keeps what the refresh replaced. False, having run nothing, when
    // the feed reaches no engine: the variable then writes its last slot itself.
    virtual bool StoreInEveryBlock(const CVar& /*var*/, const std::function<void()>& /*prepare*/,
                                   const std::function<void(uint8_t* slot)>& /*store*/)
    {
        return false;
    }
};
