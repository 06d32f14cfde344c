#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace drovan::detail {

template <std::size_t Width> struct Chunk { unsigned char bytes[Width]; };

// One move of a fixed width: the compiler makes it a single load and store.
template <std::size_t Width> inline void moveFixed(char *to, const char *from) {
    Chunk<Width> chunk;
    std::memcpy(&chunk, from, Width);
    std::memcpy(to, &chunk, Width);
}

// Copies a short field (a charge's texts are at most fifty bytes) with two to four fixed-width
// moves that overlap in the middle, instead of a length-driven copy loop; longer texts take
// memcpy. Reads and writes exactly `size` bytes.
inline void copySmall(char *to, const char *from, std::size_t size) {
    if (size >= 16) {
        if (size <= 32) {
            moveFixed<16>(to, from);
            moveFixed<16>(to + size - 16, from + size - 16);
        } else if (size <= 64) {
            moveFixed<32>(to, from);
            moveFixed<32>(to + size - 32, from + size - 32);
        } else {
            std::memcpy(to, from, size);
        }
    } else if (size >= 8) {
        moveFixed<8>(to, from);
        moveFixed<8>(to + size - 8, from + size - 8);
    } else if (size >= 4) {
        moveFixed<4>(to, from);
        moveFixed<4>(to + size - 4, from + size - 4);
    } else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

} // namespace drovan::detail
