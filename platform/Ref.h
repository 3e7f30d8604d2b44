#pragma once

#include <cstdint>
#include <utility>

namespace platform {

// The reference count of a platform object (surface, clipper, device): made holding one reference,
// deleted by the Release that drops the last one.
template <class Derived>
class RefCounted {
public:
    uint32_t AddRef() { return ++m_refs; }
    uint32_t Release()
    {
        const uint32_t refs = --m_refs;
        if (refs == 0)
            delete static_cast<Derived*>(this);
        return refs;
    }

protected:
    RefCounted() = default;
    ~RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

private:
    uint32_t m_refs = 1;
};

// A counted reference to a platform object. The holder of a Ref owns one reference; Reset() releases
// it and leaves the Ref empty.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* adopted) : m_p(adopted) {}
    Ref(const Ref& other) : m_p(other.m_p) { if (m_p) m_p->AddRef(); }
    Ref(Ref&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~Ref() { Reset(); }

    Ref& operator=(Ref other) noexcept { std::swap(m_p, other.m_p); return *this; }

    void Reset() { if (m_p) std::exchange(m_p, nullptr)->Release(); }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // For out-parameters: releases what is held and hands out the slot for a new reference.
    T** Put() { Reset(); return &m_p; }

private:
    T* m_p = nullptr;
};

}  // namespace platform
