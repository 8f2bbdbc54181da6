// HuCard layouts in the 1 MiB card space, and the large card's bank port.

#include <gtest/gtest.h>

#include "model/load_cartridge.h"
#include "model/pc_engine/hucard.h"
#include "test_images.h"

using namespace devsim;
using namespace devsim_test;

namespace {

// Builds a HuCard image of kib KiB, with a 512-byte copier header in front when asked, and loads
// it through make_cartridge under a .pce name; a failed load is reported with the loader's error
// text and the empty model is returned as is.
std::unique_ptr<CartridgeModel> card(uint32_t kib, bool header = false) {
    std::string error;
    auto model = make_cartridge("game.pce", make_hucard(kib, header), CartridgeChoice{}, error);
    EXPECT_TRUE(model) << error;
    return model;
}

// Fills a buffer of count bytes from the card address through the model's own read, so one call
// can span several mirrors or windows.
std::vector<uint8_t> read(CartridgeModel& c, uint32_t address, uint32_t count) {
    std::vector<uint8_t> out(count);
    c.read(address, out.data(), count);
    return out;
}

}  // namespace

// From these cases, a 256 KiB card repeats every 256 KiB (0xC2000 shows 0x02000), and a 512 KiB
// card repeats once. A 384 KiB card shows its first 256 KiB twice, then its last 128 KiB from
// 0x80000 to the end, so 0xA0000 and 0xE0000 both show ROM 0x40000. A 768 KiB card leaves its top
// 256 KiB as open bus.
TEST(HuCard, LayoutsThroughTheCardSpace) {
    // Card size in KiB, card address, ROM offset it shows (-1: open bus).
    struct Case {
        uint32_t kib;
        uint32_t address;
        int64_t offset;
    } cases[] = {
        {256, 0x00000, 0x00000}, {256, 0x40000, 0x00000}, {256, 0xC2000, 0x02000}, {256, 0xFE000, 0x3E000},
        {512, 0x80000, 0x00000}, {512, 0x7E000, 0x7E000}, {512, 0xFE000, 0x7E000},
        {1024, 0x00000, 0x00000}, {1024, 0xFE000, 0xFE000},
        {384, 0x00000, 0x00000}, {384, 0x3E000, 0x3E000}, {384, 0x40000, 0x00000}, {384, 0x7E000, 0x3E000},
        {384, 0x80000, 0x40000}, {384, 0x9E000, 0x5E000}, {384, 0xA0000, 0x40000}, {384, 0xE0000, 0x40000},
        {384, 0xFE000, 0x5E000},
        {768, 0x00000, 0x00000}, {768, 0xBE000, 0xBE000}, {768, 0xC0000, -1}, {768, 0xFE000, -1},
    };
    // Each case loads a fresh card and checks one whole 8 KiB page.
    for (const Case& k : cases) {
        auto c = card(k.kib);
        const auto got = read(*c, k.address, 0x2000);
        // Open bus is expected to read as 0xFF in every byte.
        const auto want = k.offset < 0 ? std::vector<uint8_t>(0x2000, 0xFF)
                                       : hucard_bytes(static_cast<uint32_t>(k.offset), 0x2000);
        EXPECT_EQ(got, want) << k.kib << " KiB card at 0x" << std::hex << k.address;
    }
}

// One read of the whole 1 MiB space must agree with the page-by-page layout. Here the 384 KiB
// mirror at 0x40000 repeats ROM 0, and the last 128 KiB repeats ROM 0x40000.
TEST(HuCard, WholeSpaceInOneRead) {
    auto c = card(384);
    EXPECT_EQ(c->address_space_size(), 0x100000u);
    const auto all = read(*c, 0, 0x100000);
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + 0x40000, all.begin() + 0x80000), hucard_bytes(0, 0x40000));
    EXPECT_EQ(std::vector<uint8_t>(all.begin() + 0xE0000, all.end()), hucard_bytes(0x40000, 0x20000));
}

// A 2560 KiB card keeps its first 512 KiB at card 0x00000-0x7FFFF. The upper half shows a 512 KiB
// window at ROM 0x80000 + bank * 0x80000. For bank 2, card 0xFE000 shows ROM 0x80000 + 0x100000 +
// 0x7E000 = 0x1FE000.
TEST(HuCard, Sf2BankPortSelectsTheUpperHalf) {
    auto c = card(2560);
    EXPECT_EQ(read(*c, 0x00000, 0x2000), hucard_bytes(0x00000, 0x2000));
    EXPECT_EQ(read(*c, 0x80000, 0x2000), hucard_bytes(0x80000, 0x2000)) << "bank 0 after power-on";
    for (uint32_t bank = 0; bank < 4; ++bank) {
        // The value written is 0 for every bank, so the bank comes from the port address
        // 0x1FF0-0x1FF3 alone.
        c->write(0x1FF0 + bank, 0x00);
        EXPECT_EQ(read(*c, 0xFE000, 0x2000), hucard_bytes(0x80000 + bank * 0x80000 + 0x7E000, 0x2000))
            << "bank " << bank;
        EXPECT_EQ(read(*c, 0x7E000, 0x2000), hucard_bytes(0x7E000, 0x2000)) << "the low half stays";
    }
    c->write(0x1FF4, 0);  // not the port
    c->write(0x101FF1, 0);  // not the port either: all 24 address bits count
    // Bank 3, chosen last in the loop, is still selected after both writes outside the port.
    EXPECT_EQ(read(*c, 0x80000, 16), hucard_bytes(0x80000 + 3 * 0x80000, 16));
    // Power-on returns the window to bank 0.
    c->power_on(0);
    EXPECT_EQ(read(*c, 0x80000, 16), hucard_bytes(0x80000, 16));
}

// A 512 KiB card has no bank port, so a write at a port address or inside ROM leaves every byte as
// loaded.
TEST(HuCard, OtherCardsIgnoreWrites) {
    auto c = card(512);
    c->write(0x1FF2, 0x55);
    c->write(0x00010, 0x55);
    EXPECT_EQ(read(*c, 0, 0x2000), hucard_bytes(0, 0x2000));
}

// With the 512-byte header dropped, card address 0 shows ROM byte 0.
TEST(HuCard, CopierHeaderIsSkipped) {
    auto c = card(256, true);
    EXPECT_EQ(read(*c, 0, 0x100), hucard_bytes(0, 0x100));
}

// These sizes are all refused with the same message, including 2 MiB, while a 2560 KiB card loads.
TEST(HuCard, SizesThatAreNoCard) {
    for (size_t size : {size_t{0}, size_t{1000}, size_t{0x50000}, size_t{0x300000}, size_t{0x200000}}) {
        std::string error;
        auto model = make_cartridge("odd.pce", std::vector<uint8_t>(size, 0), CartridgeChoice{}, error);
        EXPECT_FALSE(model) << size;
        EXPECT_NE(error.find("no known card size"), std::string::npos) << error;
    }
}
