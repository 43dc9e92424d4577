#include "core/text/text_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Runs an operation into a buffer of exactly capacity + 1 bytes (so the
// sanitizer sees any write past it) and returns the output, checking the
// reported length and the terminator.
template <typename Operation>
std::string run_into_buffer(int capacity, Operation operation)
{
    std::vector<char> buffer(static_cast<size_t>(capacity) + 1, '\x55');
    int length = capacity;
    EXPECT_EQ(operation(buffer.data(), length), 1);
    EXPECT_GE(length, 0);
    EXPECT_LE(length, capacity);
    EXPECT_EQ(buffer[static_cast<size_t>(length)], '\0');
    return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string encode_qp(const std::string& input, int capacity)
{
    return run_into_buffer(capacity, [&](char* out, int& length) {
        return Text_Codec().encode_quoted_printable(out, length, input.data(), static_cast<int>(input.size()));
    });
}

std::string decode_qp(const std::string& input, int capacity)
{
    return run_into_buffer(capacity, [&](char* out, int& length) {
        return Text_Codec().decode_quoted_printable(out, input.c_str(), length);
    });
}

std::string encode_b64(const std::string& input, int capacity)
{
    return run_into_buffer(capacity, [&](char* out, int& length) {
        return Text_Codec().encode_base64(out, length, input.data(), static_cast<int>(input.size()));
    });
}

std::string decode_b64(const std::string& input, int capacity)
{
    return run_into_buffer(capacity, [&](char* out, int& length) {
        return Text_Codec().decode_base64(out, input.c_str(), length);
    });
}

struct Codec_Case {
    std::string input;
    int capacity;
    std::string expected;
};

std::string random_bytes(std::mt19937& random, size_t length)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = static_cast<char>(byte(random));
    return bytes;
}

} // namespace

TEST(TextCodecTest, EncodesQuotedPrintable)
{
    const std::vector<Codec_Case> cases = {
        {"a b", 100, "a=20b"},
        {"x=1", 100, "x=3D1"},
        {"\n", 100, "=0A"},
        {"\xE9", 100, "=E9"},
        {"~!", 100, "~!"},
        {"\x7F\x20", 100, "=7F=20"},
        {std::string("a\0b", 3), 100, "a=00b"},
        {"\xC3\xA9", 100, "=C3=A9"},
        {"", 100, ""},
        {"abc", 2, "ab"},
        {" a", 2, ""},
        {"a b", 3, "a"},
        {"a b", 4, "a=20"},
        {"abc", 0, ""},
    };
    for (const Codec_Case& c : cases)
        EXPECT_EQ(encode_qp(c.input, c.capacity), c.expected) << "input \"" << c.input << "\" capacity " << c.capacity;
}

TEST(TextCodecTest, EncodingNeverSplitsAnEscape)
{
    const std::string encoded = encode_qp(std::string(5000, '='), 4096);
    EXPECT_EQ(encoded.size(), 4095u);
    std::string expected;
    for (int i = 0; i < 1365; ++i)
        expected += "=3D";
    EXPECT_EQ(encoded, expected);
}

TEST(TextCodecTest, DecodesQuotedPrintableUntilTheFirstByteThatCannotStandThere)
{
    const std::vector<Codec_Case> cases = {
        {"a=20b", 5, "a b"},
        {"x=3D1", 5, "x=1"},
        {"=00", 3, std::string(1, '\0')},
        {"=E9=FF", 6, "\xE9\xFF"},
        {"a=2", 3, "a"},
        {"ab=e9", 5, "ab"},
        {"ab c", 4, "ab"},
        {"x=:0", 4, "x"},
        {"a\nb", 3, "a"},
        {"a\x7F" "b", 3, "a"},
        {"a\xC3\xA9", 3, "a"},
        {"abcdef", 3, "abc"},
        {"=41=42=43", 2, "AB"},
        {"", 0, ""},
    };
    for (const Codec_Case& c : cases)
        EXPECT_EQ(decode_qp(c.input, c.capacity), c.expected) << "input \"" << c.input << "\" capacity " << c.capacity;
}

TEST(TextCodecTest, QuotedPrintableRoundTripsRandomBytes)
{
    std::mt19937 random(20240601);
    std::uniform_int_distribution<size_t> length(0, 1500);
    for (int round = 0; round < 300; ++round) {
        const std::string input = random_bytes(random, length(random));
        const std::string encoded = encode_qp(input, 4096);
        for (char c : encoded)
            ASSERT_TRUE(c >= 0x21 && c <= 0x7E) << "byte " << int(static_cast<unsigned char>(c));
        const std::string decoded = decode_qp(encoded, static_cast<int>(encoded.size()));
        // The longest prefix whose encoding fits comes back.
        ASSERT_EQ(decoded, input.substr(0, decoded.size()));
        if (decoded.size() < input.size()) {
            const auto next = static_cast<unsigned char>(input[decoded.size()]);
            const size_t needed = (next >= 0x21 && next <= 0x7E && next != '=') ? 1 : 3;
            ASSERT_GT(encoded.size() + needed, 4096u);
        }
    }
}

TEST(TextCodecTest, EncodesAndDecodesBase64LowBitsFirst)
{
    const std::vector<Codec_Case> encodings = {
        {std::string("\x01\x00\x00", 3), 100, "BAAA"},
        {"\x01\x02", 100, ""},
        {"Man", 100, "NFmb"},
        {"abcdef", 7, "hJ2Y"},
        {"abcdef", 8, "hJ2YkVmZ"},
        {"abcd", 100, "hJ2Y"},
    };
    for (const Codec_Case& c : encodings)
        EXPECT_EQ(encode_b64(c.input, c.capacity), c.expected) << "input \"" << c.input << "\"";

    const std::vector<Codec_Case> decodings = {
        {"BAAA", 3, std::string("\x01\x00\x00", 3)},
        {"NF\nm b", 3, "Man"},
        {"NFmbhJ2", 10, "Man"},
        {"NFmb", 2, "Ma"},
        {"hJ2YkVmZ", 4, "abcd"},
    };
    for (const Codec_Case& c : decodings)
        EXPECT_EQ(decode_b64(c.input, c.capacity), c.expected) << "input \"" << c.input << "\"";
}

TEST(TextCodecTest, Base64RoundTripsRandomGroups)
{
    std::mt19937 random(77);
    std::uniform_int_distribution<size_t> groups(0, 300);
    for (int round = 0; round < 200; ++round) {
        const std::string input = random_bytes(random, 3 * groups(random));
        const std::string encoded = encode_b64(input, static_cast<int>(input.size() / 3 * 4));
        ASSERT_EQ(encoded.size(), input.size() / 3 * 4);
        ASSERT_EQ(decode_b64(encoded, static_cast<int>(input.size())), input);
    }
}
