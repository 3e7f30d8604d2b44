#pragma once

#include <utility>

namespace platform {

// A counted reference to a platform object (surface, clipper, device). The holder of a Ref owns one
// reference; Reset() releases it and leaves the Ref empty.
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
