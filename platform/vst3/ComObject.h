#pragma once
// The reference counting and interface lookup every object of ours that crosses the
// interface boundary shares. A class lists the interfaces it implements:
//
//     class Gain : public vst3::ComObject<vst3::IComponent, vst3::IAudioProcessor> { ... };
//
// queryInterface then answers each listed interface and every interface it extends
// (IComponent also answers IPluginBase), FUnknown through the first listed interface,
// and whatever QueryOther adds. An object starts with one reference, its creator's, and
// deletes itself when the last one is released.
#include "platform/vst3/FUnknown.h"

#include <atomic>
#include <type_traits>

namespace vst3 {

// Whether id names Interface or an interface it extends.
template <class Interface>
bool InterfaceChainHas(const char* id)
{
    if (SameUid(id, Interface::iid.data()))
        return true;
    if constexpr (!std::is_void_v<typename Interface::Base>)
        return InterfaceChainHas<typename Interface::Base>(id);
    else
        return false;
}

template <class First, class... Rest>
class ComObject : public First, public Rest... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    tresult queryInterface(const TUID id, void** obj) override
    {
        if (!obj)
            return kInvalidArgument;
        *obj = nullptr;
        void* found = Find<First, Rest...>(id);
        if (!found)
            found = QueryOther(id);
        if (!found)
            return kNoInterface;
        addRef();
        *obj = found;
        return kResultOk;
    }

    uint32 addRef() override { return m_references.fetch_add(1, std::memory_order_relaxed) + 1; }

    uint32 release() override
    {
        const uint32 left = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

    // For diagnostics and tests only: the count may change at once on other threads.
    uint32 ReferenceCount() const { return m_references.load(std::memory_order_relaxed); }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

    // Further interfaces an object answers (an interface of a member, say): the pointer
    // for id without a reference added, or null.
    virtual void* QueryOther(const char* /*id*/) { return nullptr; }

private:
    template <class Interface, class... More>
    void* Find(const char* id)
    {
        if (InterfaceChainHas<Interface>(id))
            return static_cast<Interface*>(this);
        if constexpr (sizeof...(More) > 0)
            return Find<More...>(id);
        else
            return nullptr;
    }

    std::atomic<uint32> m_references{1};
};

} // namespace vst3
