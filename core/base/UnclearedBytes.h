// A growing byte buffer whose new bytes are not cleared: a read fills them, and
// clearing 64 KiB for every list opened cost more than reading a small one.
#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace kolvane {

template <typename T>
struct UnclearedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnclearedAllocator<U>;
    };

    UnclearedAllocator() = default;
    template <typename U>
    UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}

    // Made without a value: left as the memory holds it.
    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using UnclearedBytes = std::vector<char, UnclearedAllocator<char>>;

}  // namespace kolvane
