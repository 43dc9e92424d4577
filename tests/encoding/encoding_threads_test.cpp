// Encodings have no locks: each thread converts with its own clone, found
// in the shared registry at the same time as the other threads.

#include "core/encoding/character_encoding_registry.h"
#include "tests/encoding/encoding_streams.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

struct Stream {
    const char* encoding;
    std::string bytes;
    std::string decoded; // by one thread alone
};

std::string decode_stream(const Stream& stream)
{
    Encoding_Ptr encoding(character_encoding_registry().find(stream.encoding));
    return encoding ? decode_to_utf8(*encoding, stream.bytes) : std::string();
}

} // namespace

TEST(Encoding_Threads, ClonesDecodeAlongsideEachOther)
{
    std::vector<Stream> streams = {
        {"SJIS", iconv_text(JAPANESE_TEXT, "SHIFT_JIS"), ""},
        {"EUC-JP", iconv_text(JAPANESE_TEXT, "EUC-JP"), ""},
        {"GBK", iconv_text(SIMPLIFIED_CHINESE_TEXT, "GBK"), ""},
        {"EUC-KR", iconv_text(KOREAN_TEXT, "EUC-KR"), ""},
        {"Big5", iconv_text(TRADITIONAL_CHINESE_TEXT, "BIG5"), ""},
        {"ISO-8859-7", iconv_text(GREEK_TEXT, "ISO-8859-7"), ""},
        {"UTF-16LE", iconv_text(FRENCH_TEXT, "UTF-16LE"), ""},
        {"UTF-8", JAPANESE_TEXT, ""},
    };
    for (Stream& stream : streams) {
        stream.decoded = decode_stream(stream);
        ASSERT_FALSE(stream.decoded.empty()) << stream.encoding;
    }

    constexpr int THREADS = 8;
    constexpr int ROUNDS = 20;
    std::vector<int> mismatches(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&streams, &mismatches, t] {
            for (int r = 0; r < ROUNDS; ++r) {
                // Each thread starts at another stream, so different
                // encodings run at once.
                for (size_t i = 0; i < streams.size(); ++i) {
                    const Stream& stream = streams[(i + t) % streams.size()];
                    if (decode_stream(stream) != stream.decoded)
                        ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(THREADS, 0));
}
