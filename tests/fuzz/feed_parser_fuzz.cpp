// The feed parser gives the same calls however a document is cut into
// blocks: the input's first bytes choose the cuts, the rest is the
// document, parsed once whole and once in those blocks. No page holds more
// than the entries asked for.

#include "client/youtube_client.h"
#include "tests/client/recording_listener.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <cstdio>

namespace {

struct Parsed {
    std::vector<std::string> calls;
    std::vector<std::string> entries;
};

Parsed parse(const std::string& document, const std::vector<size_t>& cuts)
{
    YouTube_Client client;
    Recording_Listener listener;
    FUZZ_CHECK(client.begin_feed(&listener, nullptr, 50));
    size_t from = 0;
    for (size_t cut : cuts) {
        FUZZ_CHECK(client.feed_xml(document.data() + from, cut - from) == cut - from);
        from = cut;
    }
    client.feed_xml(document.data() + from, document.size() - from);
    client.end_feed();
    return {listener.calls(), describe(listener.entries())};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Parse errors are reported on standard output, once per block.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

// The input: a count of cuts (its first byte, modulo 17), that many 16-bit
// positions (little-endian, modulo the document's length + 1), then the
// document.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    size_t pos = 0;
    const size_t cut_count = size > 0 ? data[pos++] % 17 : 0;
    std::vector<unsigned> positions;
    for (size_t i = 0; i < cut_count && pos + 2 <= size; ++i, pos += 2)
        positions.push_back(data[pos] | data[pos + 1] << 8);
    const std::string document(reinterpret_cast<const char*>(data) + pos, size - pos);

    std::vector<size_t> cuts;
    for (unsigned position : positions)
        cuts.push_back(position % (document.size() + 1));
    std::sort(cuts.begin(), cuts.end());

    const Parsed whole = parse(document, {});
    const Parsed blocks = parse(document, cuts);
    FUZZ_CHECK(blocks.calls == whole.calls);
    FUZZ_CHECK(blocks.entries == whole.entries);
    FUZZ_CHECK(whole.entries.size() <= 50);
    return 0;
}
