#pragma once
// Bank and memory sizes as the boards' documentation writes them.

#include <cstdint>

namespace devsim {

constexpr uint32_t k1K = 0x400;
constexpr uint32_t k2K = 0x800;
constexpr uint32_t k4K = 0x1000;
constexpr uint32_t k8K = 0x2000;
constexpr uint32_t k16K = 0x4000;
constexpr uint32_t k32K = 0x8000;

}  // namespace devsim
