#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/command_tokens.h"

namespace {

std::vector<std::string> words_of(const std::string& line, SplitResult* result = nullptr) {
    int count = -1;
    const SplitResult r = split_command_line(line.c_str(), count);
    if (result) *result = r;
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.emplace_back(CommandTokens[i]);
    return words;
}

using Words = std::vector<std::string>;

TEST(CommandLine, SplitsIntoAtMostFourWords) {
    EXPECT_EQ(words_of(""), Words{});
    EXPECT_EQ(words_of(" \t\r\v\f "), Words{});
    EXPECT_EQ(words_of("   q"), Words{"q"});
    EXPECT_EQ(words_of("d\t8000  100\rout.bin"), (Words{"d", "8000", "100", "out.bin"}));
    EXPECT_EQ(words_of("init e x y z"), (Words{"init", "e", "x", "y"}));
}

TEST(CommandLine, UnfilledFieldsAreZeroed) {
    words_of("w 8000 4000 somewhere-long.bin");
    words_of("d 1");
    EXPECT_STREQ(CommandTokens[2], "");
    EXPECT_STREQ(CommandTokens[3], "");
    for (size_t i = 1; i < kCommandWordSize; ++i) ASSERT_EQ(CommandTokens[1][i], '\0');
}

TEST(CommandLine, WordLongerThanItsFieldIsRefusedWhole) {
    SplitResult result;
    EXPECT_EQ(words_of("d 0 10 " + std::string(259, 'a'), &result).size(), 4u);
    EXPECT_EQ(result, SplitResult::ok);
    EXPECT_EQ(words_of("d 0 10 " + std::string(260, 'a'), &result), Words{});
    EXPECT_EQ(result, SplitResult::word_too_long);
    // A long fifth word is never looked at.
    EXPECT_EQ(words_of("a b c d " + std::string(400, 'e'), &result).size(), 4u);
    EXPECT_EQ(result, SplitResult::ok);
}

TEST(CommandLine, QuitIsRecognisedAfterLowerCasing) {
    char quit[] = "  Q now";
    EXPECT_EQ(handle_command_line(quit), -1);
    char blank[] = "   ";
    EXPECT_EQ(handle_command_line(blank), 0);
}

// The second byte of a GBK character may look like a capital letter; it
// belongs to the character and stays. A first byte that has no valid second
// byte after it is a byte on its own.
TEST(CommandLine, LowerCasingLeavesDoubleByteCharactersWhole) {
    const struct {
        std::string typed, lowered;
    } cases[] = {
        {"DO X.LUA", "do x.lua"},
        {"\xB0\x41.LUA", "\xB0\x41.lua"},          // the second byte of one character
        {"\xB0\x41\xB0\x5A", "\xB0\x41\xB0\x5A"},  // two characters in a row
        {"\xB0\x41" "B", "\xB0\x41" "b"},         // a letter after a character
        {"\x80" "A\xFF" "B", "\x80" "a\xFF" "b"},    // 0x80 and 0xFF begin none
        {"\x81\x7F" "A", "\x81\x7F" "a"},          // 0x7F ends none
        {"Z\xB0", "z\xB0"},                      // a first byte at the end
    };
    for (const auto& c : cases) {
        std::string text = c.typed;
        lower_case_letters(text.data());
        EXPECT_EQ(text, c.lowered) << c.typed;
    }
}

}  // namespace
