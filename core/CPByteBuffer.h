// A growable byte area whose new bytes are not zeroed unless a value is
// given: a file read straight into it is not written twice.
#pragma once

#include <memory>
#include <vector>

template <class T>
struct CPDefaultInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = CPDefaultInitAllocator<U>;
    };
    CPDefaultInitAllocator() = default;
    template <class U>
    CPDefaultInitAllocator(const CPDefaultInitAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using CPByteBuffer = std::vector<unsigned char, CPDefaultInitAllocator<unsigned char>>;
