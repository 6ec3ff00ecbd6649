#pragma once
// An owning pointer to an interface: it holds one reference and releases it.
#include "platform/vst3/FUnknown.h"

#include <utility>

namespace vst3 {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(const ComPtr& other) : m_ptr(other.m_ptr)
    {
        if (m_ptr)
            m_ptr->addRef();
    }
    ComPtr(ComPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    ~ComPtr() { reset(); }

    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_ptr, other.m_ptr);
        return *this;
    }

    // Takes over a reference the caller already holds (a new object's, or one that
    // queryInterface or a factory handed out).
    static ComPtr Adopt(T* ptr)
    {
        ComPtr result;
        result.m_ptr = ptr;
        return result;
    }
    // Adds a reference of its own.
    static ComPtr Share(T* ptr)
    {
        if (ptr)
            ptr->addRef();
        return Adopt(ptr);
    }

    // The interface I of object, or null when it does not answer it.
    template <class I>
    ComPtr<I> As() const
    {
        void* obj = nullptr;
        if (!m_ptr || m_ptr->queryInterface(I::iid.data(), &obj) != kResultOk)
            return ComPtr<I>();
        return ComPtr<I>::Adopt(static_cast<I*>(obj));
    }

    void reset()
    {
        if (T* ptr = std::exchange(m_ptr, nullptr))
            ptr->release();
    }
    // Gives the reference up to the caller.
    T* detach() { return std::exchange(m_ptr, nullptr); }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    T* m_ptr = nullptr;
};

} // namespace vst3
