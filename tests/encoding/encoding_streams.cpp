/*
 * Holds helpers shared by the encoding tests. Each encoding comes fresh from the process registry
 * and is fed bytes one at a time, and the per-byte results are collected for comparison with the
 * expected vectors. iconv_text builds test input by converting the UTF-8 paragraphs below with the
 * C library's iconv.
 */
#include "tests/encoding/encoding_streams.h"

#include "core/encoding/character_encoding_registry.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <iconv.h>

// The caller owns the result, which is null when the name is not registered.
Encoding_Ptr find_encoding(const char* name)
{
    return Encoding_Ptr(character_encoding_registry().find(name));
}

// One result per byte in order, including the 0 returned for bytes that only continue a character.
std::vector<int> feed_each(Character_Encoding& encoding, const std::vector<int>& bytes)
{
    std::vector<int> results;
    for (int byte : bytes)
        results.push_back(encoding.feed_byte(byte));
    return results;
}

std::vector<bool> check_each(Character_Encoding& encoding, const std::vector<int>& bytes)
{
    std::vector<bool> results;
    for (int byte : bytes)
        results.push_back(encoding.check_byte(byte));
    return results;
}

void expect_feeds(const char* name, const std::vector<Feed_Case>& cases)
{
    for (const Feed_Case& c : cases) {
        // A new encoding per case, so no half-read state leaks from one case into the next. The
        // ASSERT returns only from this helper.
        Encoding_Ptr encoding = find_encoding(name);
        ASSERT_TRUE(encoding) << name;
        EXPECT_EQ(feed_each(*encoding, c.bytes), c.results)
            << name << " " << ::testing::PrintToString(c.bytes);
    }
}

void expect_checks(const char* name, const std::vector<Check_Case>& cases)
{
    for (const Check_Case& c : cases) {
        Encoding_Ptr encoding = find_encoding(name);
        ASSERT_TRUE(encoding) << name;
        EXPECT_EQ(check_each(*encoding, c.bytes), c.results)
            << name << " " << ::testing::PrintToString(c.bytes);
        // After the checked bytes, a letter fed to the same object must come back unchanged, which
        // fails if the checks left a character pending.
        EXPECT_EQ(encoding->feed_byte(0x41), 0x41) << name << " " << ::testing::PrintToString(c.bytes);
    }
}

std::vector<int> written_bytes(Character_Encoding& encoding, int code, bool as_utf8)
{
    // Room past the limit, to see that nothing is written beyond it.
    char out[CHARACTER_ENCODING_MAX_BYTES + 4] = {};
    // Returns the number of bytes written into out.
    int length = as_utf8 ? encoding.to_utf8(code, out) : encoding.write_char(code, out);
    EXPECT_LE(length, CHARACTER_ENCODING_MAX_BYTES);
    std::vector<int> bytes;
    for (int i = 0; i < length; ++i)
        bytes.push_back(static_cast<unsigned char>(out[i]));
    return bytes;
}

std::string decode_to_utf8(Character_Encoding& encoding, const std::string& bytes)
{
    std::string text;
    for (char byte : bytes) {
        int code = encoding.feed_byte(static_cast<unsigned char>(byte));
        // A 0 means no character ended on this byte, either because it continues one or because
        // the sequence broke, so nothing is appended.
        if (code) {
            char out[CHARACTER_ENCODING_MAX_BYTES];
            // to_utf8 returns the length it wrote, which is 0 for a code with no character.
            text.append(out, encoding.to_utf8(code, out));
        }
    }
    return text;
}

std::string iconv_text(const std::string& utf8, const char* charset)
{
    iconv_t handle = iconv_open(charset, "UTF-8");
    EXPECT_NE(handle, reinterpret_cast<iconv_t>(-1)) << charset;
    // If the converter cannot be opened, the test has already failed and the caller gets an empty
    // string.
    if (handle == reinterpret_cast<iconv_t>(-1))
        return std::string();
    // Four output bytes per input byte plus 16 is enough for the UTF-16 results here, since one
    // UTF-8 byte becomes at most two UTF-16 bytes.
    std::string out(utf8.size() * 4 + 16, '\0');
    // iconv takes a non-const input pointer, so the const is cast away for the call.
    char* in_cursor = const_cast<char*>(utf8.data());
    size_t in_left = utf8.size();
    char* out_cursor = out.data();
    size_t out_left = out.size();
    size_t result = iconv(handle, &in_cursor, &in_left, &out_cursor, &out_left);
    iconv_close(handle);
    EXPECT_NE(result, static_cast<size_t>(-1)) << charset << ": " << std::strerror(errno);
    // out_left is the unused room, so the string is cut to what iconv wrote. On a failed
    // conversion, the part converted so far is kept.
    out.resize(out.size() - out_left);
    return out;
}

// Each has a line longer than the detector's first line buffer and both
// kinds of line end.
const char* const JAPANESE_TEXT =
    "日本語のテキストです。これは文字コードの判定を試すための段落で、\r\n"
    "ひらがなとカタカナと漢字が混ざっています。\n"
    "東京は日本の首都であり、多くの人々が毎日電車で通勤しています。";
const char* const KOREAN_TEXT =
    "한국어 문장입니다. 이 문단은 문자 인코딩 감지를 시험하기 위한 것입니다.\r\n"
    "서울은 대한민국의 수도이며 많은 사람들이 매일 지하철을 타고 출근합니다.\n";
const char* const SIMPLIFIED_CHINESE_TEXT =
    "这是一个简体中文的段落。我们用它来测试字符编码的检测功能。\r\n"
    "北京是中华人民共和国的首都，每天有很多人乘坐地铁上班。\n";
const char* const TRADITIONAL_CHINESE_TEXT =
    "這是一個繁體中文的段落。我們用它來測試字元編碼的偵測功能。\r\n"
    "臺北是一座美麗的城市，每天有很多人搭乘捷運上班。\n";
const char* const GREEK_TEXT =
    "Αυτό είναι ένα ελληνικό κείμενο. Η Αθήνα είναι η πρωτεύουσα της Ελλάδας\r\n"
    "και πολλοί άνθρωποι ταξιδεύουν κάθε μέρα με το μετρό για τη δουλειά τους.\n";
const char* const FRENCH_TEXT =
    "Ceci est un paragraphe en français. Le château se trouve près de la forêt,\r\n"
    "où les élèves étudient l'été avec leurs professeurs très appréciés.\n";
