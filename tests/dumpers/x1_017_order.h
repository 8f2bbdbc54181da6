#pragma once
// Taito X1-017 images in the two bank orders: mapper 82's, as the chip was
// understood before, and mapper 552's, the mask ROM's own. Turning the
// 8 KiB PRG banks of a 128 KiB image by the four bits of their number takes
// one to the other, either way.

#include <cstdint>
#include <vector>

// The image (header included, left as it is) with its 128 KiB of PRG in
// the other order.
std::vector<uint8_t> x1_017_other_order(const std::vector<uint8_t>& image);
