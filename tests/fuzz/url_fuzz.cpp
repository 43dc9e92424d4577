// Any text parses; an address composes only to a text that parses back to
// the same parts and composes again to the same text; escaping and
// unescaping give back any text.

#include "core/url/url.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/url_parts.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const URL parsed(text);
    for (bool with_userinfo : {false, true}) {
        for (bool with_query : {false, true}) {
            std::string composed;
            if (!parsed.to_string(composed, with_userinfo, with_query)) {
                FUZZ_CHECK(composed.empty());
                continue;
            }
            URL expected = parsed;
            if (!with_userinfo) {
                expected.set_user("");
                expected.set_password("");
            }
            if (!with_query)
                expected.set_query({});
            const URL back(composed);
            FUZZ_CHECK(url_parts(back) == url_parts(expected));
            std::string again;
            FUZZ_CHECK(back.to_string(again, with_userinfo, with_query) && again == composed);
        }
    }
    std::string escaped = text;
    URL::escape(escaped);
    URL::unescape(escaped);
    FUZZ_CHECK(escaped == text);
    return 0;
}
