#pragma once
// Table slicing, shared by the CRCs: a CRC register advanced over kSlice bytes
// at once. The byte at position k of a slice goes through the table that
// advances it over the kSlice - 1 - k bytes after it, so the look-ups do not
// wait on each other and only one XOR per slice waits on the register.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace crc_slicing {

constexpr size_t kSlice = 16;

template <typename Word>
using Tables = std::array<std::array<Word, 256>, kSlice>;

// XOR of tables[kSlice - 1 - k][bytes[k]] for k = First, First + 1, ...: the
// bytes of a slice that the register does not overlap.
template <size_t First, typename Word, size_t... K>
inline Word fold_bytes(const Tables<Word>& tables, const uint8_t* bytes, std::index_sequence<K...>) {
    return static_cast<Word>((tables[kSlice - 1 - First - K][bytes[First + K]] ^ ...));
}

template <size_t First, typename Word>
inline Word fold_bytes(const Tables<Word>& tables, const uint8_t* bytes) {
    return fold_bytes<First>(tables, bytes, std::make_index_sequence<kSlice - First>{});
}

}  // namespace crc_slicing
