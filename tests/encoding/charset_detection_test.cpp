/*
 * Tests charset detection through the registry. Bytes go to detect one at a time with the end flag
 * false, each call expected to return null, and a last call with the end flag true hands back an
 * encoding the caller owns. The language cases build input with iconv, check the guessed name, and
 * check that decoding with the guess gives the paragraph back. Other cases check that an empty
 * feed gives UTF-8, that one registry's detector keeps nothing from one text to the next, that a
 * very long line with no line end is still judged whole, and how detector answers map to
 * registered names.
 */
#include "core/encoding/character_encoding_registry.h"
#include "core/encoding/detected_encoding_name.h"
#include "tests/encoding/encoding_streams.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Put before UTF-16LE text so the detector can tell the byte order from the first two bytes.
const std::string BYTE_ORDER_MARK_LE = "\xFF\xFE";
const std::string BYTE_ORDER_MARK_BE = "\xFE\xFF";

// Expects no answer before the end: every text byte must return null, and only the call with the
// end flag true yields the encoding. A text of n bytes makes n + 1 detect calls. The cast to
// unsigned char keeps bytes above 0x7F positive.
Encoding_Ptr detect_text(Character_Encoding_Registry& registry, const std::string& bytes)
{
    for (char byte : bytes)
        EXPECT_EQ(registry.detect(static_cast<unsigned char>(byte), false), nullptr);
    return Encoding_Ptr(registry.detect(0, true));
}

} // namespace

TEST(Charset_Detection, TellsEachLanguagesEncodings)
{
    const struct {
        const char* text;
        const char* charset; // iconv's name
        const char* prefix;  // a byte-order mark
        // The registered name the detector must answer, which can differ from the iconv name:
        // SHIFT_JIS gives SJIS and BIG5 gives Big5.
        const char* encoding;
    } cases[] = {
        {JAPANESE_TEXT, "SHIFT_JIS", "", "SJIS"},
        {JAPANESE_TEXT, "EUC-JP", "", "EUC-JP"},
        {KOREAN_TEXT, "EUC-KR", "", "EUC-KR"},
        {SIMPLIFIED_CHINESE_TEXT, "GBK", "", "GBK"},
        {TRADITIONAL_CHINESE_TEXT, "BIG5", "", "Big5"},
        {GREEK_TEXT, "ISO-8859-7", "", "ISO-8859-7"},
        {FRENCH_TEXT, "ISO-8859-1", "", "ISO-8859-1"},
        {FRENCH_TEXT, "UTF-16LE", "\xFF\xFE", "UTF-16LE"},
        {FRENCH_TEXT, "UTF-16BE", "\xFE\xFF", "UTF-16BE"},
        {JAPANESE_TEXT, "UTF-16LE", "\xFF\xFE", "UTF-16LE"},
        {KOREAN_TEXT, "UTF-16BE", "\xFE\xFF", "UTF-16BE"},
        {JAPANESE_TEXT, "UTF-8", "", "UTF-8"},
        {"Plain ASCII text.\nTwo lines of it.\n", "UTF-8", "", "UTF-8"},
    };
    // One registry serves every case, so each detection must start from nothing left by the one
    // before.
    Character_Encoding_Registry registry;
    for (const auto& c : cases) {
        // The prefix goes in front of the converted text rather than through iconv, so each UTF-16
        // case carries exactly one mark.
        const std::string bytes = c.prefix + iconv_text(c.text, c.charset);
        Encoding_Ptr encoding = detect_text(registry, bytes);
        ASSERT_TRUE(encoding) << c.charset;
        EXPECT_EQ(encoding->get_name(), c.encoding) << c.text << " in " << c.charset;
        // The guess reads the text back as it was written.
        const std::string mark = *c.prefix ? "\xEF\xBB\xBF" : "";
        // A prepended mark is decoded along with the text, so the expected UTF-8 starts with three
        // extra bytes for it; an empty prefix adds none.
        EXPECT_EQ(decode_to_utf8(*encoding, bytes), mark + c.text) << c.charset;
    }
}

TEST(Charset_Detection, NothingFedIsUTF8)
{
    Character_Encoding_Registry registry;
    // With no byte fed at all, the end call alone still returns an encoding, and it is UTF-8.
    Encoding_Ptr encoding(registry.detect(0, true));
    ASSERT_TRUE(encoding);
    EXPECT_EQ(encoding->get_name(), "UTF-8");
}

TEST(Charset_Detection, EachTextIsDetectedOnItsOwn)
{
    Character_Encoding_Registry registry;
    const std::string japanese = iconv_text(JAPANESE_TEXT, "SHIFT_JIS");
    const std::string greek = iconv_text(GREEK_TEXT, "ISO-8859-7");
    const std::string french = BYTE_ORDER_MARK_LE + iconv_text(FRENCH_TEXT, "UTF-16LE");
    EXPECT_EQ(detect_text(registry, japanese)->get_name(), "SJIS");
    EXPECT_EQ(detect_text(registry, greek)->get_name(), "ISO-8859-7");
    // The UTF-16LE guess rests on the mark at the start of this text.
    EXPECT_EQ(detect_text(registry, french)->get_name(), "UTF-16LE");
    // The byte-order mark belonged to the text before.
    EXPECT_EQ(detect_text(registry, "plain")->get_name(), "UTF-8");
    // Shift_JIS once more after the others, to see that the earlier texts left nothing that
    // changes this answer.
    EXPECT_EQ(detect_text(registry, japanese)->get_name(), "SJIS");
}

TEST(Charset_Detection, ALineOfMegabytesIsDetectedWhole)
{
    // One line of 2 MiB, no line end in it: the line buffer grows many
    // times before the detector gets it in one piece.
    std::string sentence = iconv_text(JAPANESE_TEXT, "SHIFT_JIS");
    // Line ends are removed so that the repeated sentence forms a single line.
    sentence.erase(std::remove_if(sentence.begin(), sentence.end(),
                                  [](char byte) { return byte == '\n' || byte == '\r'; }),
                   sentence.end());
    std::string line;
    // Whole sentences are appended until the line reaches at least 2 * 1024 * 1024 = 2097152
    // bytes, so the last copy can take it past that.
    while (line.size() < 2u * 1024 * 1024)
        line += sentence;
    Character_Encoding_Registry registry;
    EXPECT_EQ(detect_text(registry, line)->get_name(), "SJIS");
    EXPECT_EQ(detect_text(registry, "plain")->get_name(), "UTF-8"); // the long line is gone
}

TEST(Charset_Detection, HandsOutNewObjects)
{
    Character_Encoding_Registry registry;
    Encoding_Ptr first = detect_text(registry, "abc");
    Encoding_Ptr second = detect_text(registry, "abc");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Two detections of the same text give two distinct objects. Destroying the first must leave
    // the second usable: it still reads 0x41 as 0x41.
    EXPECT_NE(first.get(), second.get());
    first.reset();
    EXPECT_EQ(second->feed_byte(0x41), 0x41);
    // find still works after detections and a release.
    EXPECT_EQ(Encoding_Ptr(registry.find("UTF-8"))->get_name(), "UTF-8");
}

TEST(Charset_Detection, DetectedNamesMapToRegisteredEncodings)
{
    const struct {
        const char* detected;
        std::string start;
        const char* registered;
    } cases[] = {
        {"SHIFT_JIS", "", "SJIS"},
        {"Shift_JIS", "", "SJIS"},
        {"EUC-JP", "", "EUC-JP"},
        {"UHC", "", "EUC-KR"},
        {"EUC-KR", "", "EUC-KR"},
        {"GB18030", "", "GBK"},
        {"gb18030", "", "GBK"},
        {"BIG5", "", "Big5"},
        {"Big5", "", "Big5"},
        {"ISO-8859-1", "", "ISO-8859-1"},
        {"ISO-8859-2", "", "ISO-8859-2"},
        {"ISO-8859-3", "", "ISO-8859-3"},
        {"ISO-8859-5", "", "ISO-8859-5"},
        {"ISO-8859-7", "", "ISO-8859-7"},
        {"WINDOWS-1252", "", "ISO-8859-1"},
        {"windows-1252", "", "ISO-8859-1"},
        {"ASCII", "", "UTF-8"},
        {"UTF-8", "", "UTF-8"},
        {"UTF-16", "\xFF\xFE", "UTF-16LE"},
        {"UTF-16", "\xFE\xFF", "UTF-16BE"},
        {"UTF-16", "ab", "UTF-8"},
        {"UTF-16", "\xFF", "UTF-8"},
        {"UTF-16", "", "UTF-8"},
        {"UTF-16LE", "", "UTF-16LE"},
        {"UTF-16BE", "", "UTF-16BE"},
        // Answers no registered encoding reads.
        {"windows-1251", "", "UTF-8"},
        {"ISO-8859-15", "", "UTF-8"},
        {"ISO-8859-11", "", "UTF-8"},
        {"UTF-32", "\xFF\xFE", "UTF-8"},
        {"KOI8-R", "", "UTF-8"},
        {"", "", "UTF-8"},
    };
    for (const auto& c : cases) {
        // start holds the text's first bytes, and only the UTF-16 answers use them. FF FE picks LE
        // and FE FF picks BE. Without a full two-byte mark, as with "ab", a lone FF or nothing,
        // the answer falls back to UTF-8.
        const auto* start = reinterpret_cast<const unsigned char*>(c.start.data());
        // Each detector answer maps to a registered name, with the listed spellings in either
        // case. Answers with no registered encoding, and the empty name, give UTF-8.
        EXPECT_STREQ(detected_encoding_name(c.detected, start, c.start.size()), c.registered)
            << '"' << c.detected << '"';
    }
}
