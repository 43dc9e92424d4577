// Feed parsing speed: the client's parser, fed block by block as a
// transfer hands a document over, beside a bare expat parse of the same
// bytes in the same run.
//
// Usage: feed_parse [feeds directory]

#include "client/youtube_client.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <expat.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What a transfer typically hands over at a time.
constexpr size_t BLOCK_SIZE = 16384;
// Each document is parsed until this much time was spent on each side.
constexpr double SECONDS_PER_SIDE = 0.3;

// One feed document, named by its file, with its full contents.
struct Document {
    std::string name;
    std::string bytes;
};

std::string read_whole_file(const std::string& path)
{
    // A file that cannot be read yields empty content.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Reads every file in the directory ending in .xml; an absent or unreadable directory gives an
// empty list.
std::vector<Document> feed_documents(const std::string& directory)
{
    std::vector<Document> documents;
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return documents;
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        // Requires more than four characters, so a file named just ".xml" is skipped.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
            documents.push_back({name, read_whole_file(directory + "/" + name)});
    }
    closedir(dir);
    // readdir gives no set order, so sorting by name keeps the rows in the same order from run to
    // run.
    std::sort(documents.begin(), documents.end(),
              [](const Document& a, const Document& b) { return a.name < b.name; });
    return documents;
}

// A full page of 50 entries shaped like the service's current documents.
Document generated_page()
{
    std::string page =
        "<?xml version='1.0' encoding='UTF-8'?><feed xmlns='http://www.w3.org/2005/Atom'"
        " xmlns:media='http://search.yahoo.com/mrss/'"
        " xmlns:openSearch='http://a9.com/-/spec/opensearch/1.1/'"
        " xmlns:gd='http://schemas.google.com/g/2005' xmlns:yt='http://gdata.youtube.com/schemas/2007'>"
        "<id>tag:youtube.com,2008:videos</id><title>Videos matching: bench</title>"
        "<openSearch:totalResults>1000000</openSearch:totalResults>"
        "<openSearch:startIndex>1</openSearch:startIndex>"
        "<openSearch:itemsPerPage>50</openSearch:itemsPerPage>";
    // Each entry gets its own id, vid100000 to vid100049, so no two entries are alike.
    for (int i = 0; i < 50; ++i) {
        std::string id = "vid" + std::to_string(100000 + i);
        page += "<entry><id>tag:youtube.com,2008:video:" + id + "</id>"
            "<published>2012-12-16T20:31:07.000Z</published><updated>2013-06-26T12:06:24.000Z</updated>"
            "<category scheme='http://schemas.google.com/g/2005#kind' term='http://gdata.youtube.com/schemas/2007#video'/>"
            "<title>Generated entry number " + std::to_string(i) + " \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82</title>"
            "<content type='application/x-shockwave-flash' src='http://www.youtube.com/v/" + id + "?version=3'/>"
            "<link rel='alternate' type='text/html' href='http://www.youtube.com/watch?v=" + id + "&amp;feature=youtube_gdata'/>"
            "<author><name>author" + std::to_string(i) + "</name>"
            "<uri>http://gdata.youtube.com/feeds/api/users/author" + std::to_string(i) + "</uri></author>"
            "<yt:accessControl action='comment' permission='allowed'/><yt:accessControl action='embed' permission='allowed'/>"
            "<gd:comments><gd:feedLink rel='http://gdata.youtube.com/schemas/2007#comments' countHint='57'/></gd:comments>"
            "<media:group><media:category label='Film &amp; Animation'>Film</media:category>"
            "<media:content url='http://www.youtube.com/v/" + id + "?version=3&amp;f=videos' type='application/x-shockwave-flash' medium='video' isDefault='true' expression='full' duration='443' yt:format='5'/>"
            "<media:content url='rtsp://v6.cache6.c.youtube.com/" + id + "/0/0/0/video.3gp' type='video/3gpp' medium='video' expression='full' duration='443' yt:format='1'/>"
            "<media:description type='plain'>A description of the generated entry, long enough to matter a little.</media:description>"
            "<media:thumbnail url='http://i.ytimg.com/vi/" + id + "/default.jpg' height='90' width='120' time='00:03:41.500' yt:name='default'/>"
            "<media:thumbnail url='http://i.ytimg.com/vi/" + id + "/mqdefault.jpg' height='180' width='320' yt:name='mqdefault'/>"
            "<media:thumbnail url='http://i.ytimg.com/vi/" + id + "/hqdefault.jpg' height='360' width='480' yt:name='hqdefault'/>"
            "<media:title type='plain'>Generated entry</media:title><yt:duration seconds='443'/>"
            "<yt:videoid>" + id + "</yt:videoid></media:group>"
            "<gd:rating average='4.9046726' max='5' min='1' numRaters='11707'/>"
            "<yt:statistics favoriteCount='0' viewCount='1770300'/></entry>";
    }
    // Closing the feed element makes the document complete, so the final parse calls end without
    // an error.
    page += "</feed>";
    return {"generated 50-entry page", page};
}

// One parse of the document through the client, as a transfer drives it.
size_t client_parse(const std::string& bytes)
{
    // A fresh client for each parse, so nothing carries over from an earlier run.
    YouTube_Client client;
    std::vector<Video_Entry> results;
    // The call order is begin_feed, feed_xml for each block, then end_feed; the last block is the
    // remainder: 40000 bytes go in as 16384, 16384 and 7232.
    client.begin_feed(nullptr, &results);
    for (size_t pos = 0; pos < bytes.size(); pos += BLOCK_SIZE)
        client.feed_xml(bytes.data() + pos, std::min(BLOCK_SIZE, bytes.size() - pos));
    client.end_feed();
    // The count of results goes into measure's sink, so the parse has a used result.
    return results.size();
}

// The same bytes through expat with no handlers at all.
size_t bare_expat_parse(const std::string& bytes)
{
    // No encoding is given, so the document's own declaration decides it.
    XML_Parser parser = XML_ParserCreate(nullptr);
    for (size_t pos = 0; pos < bytes.size(); pos += BLOCK_SIZE) {
        size_t length = std::min(BLOCK_SIZE, bytes.size() - pos);
        // The last argument 0 tells expat more input follows; the status returned is not looked
        // at.
        XML_Parse(parser, bytes.data() + pos, static_cast<int>(length), 0);
    }
    // The empty final call with isFinal set makes expat finish and check the document's end.
    XML_Parse(parser, nullptr, 0, 1);
    // The line reached depends on the parse, giving measure a result to add to its sink.
    size_t line = XML_GetCurrentLineNumber(parser);
    XML_ParserFree(parser);
    return line;
}

// Megabytes per second of `parse` over `bytes`, timed in alternation with
// its peer so that both sides see the same machine load.
struct Rates {
    double client = 0;
    double expat = 0;
};

// Each round does one client parse and then one expat parse, timed from three clock readings, and
// rounds go on while either side is below 0.3 s, so both sides always have equal run counts. For 1
// MB at 4 ms per client parse and 2 ms per expat parse the loop runs 150 rounds: 0.6 s client and
// 0.3 s expat, hence 250 and 500 MB/s.
Rates measure(const std::string& bytes)
{
    double client_seconds = 0;
    double expat_seconds = 0;
    size_t client_runs = 0;
    size_t expat_runs = 0;
    // Being volatile, every write to the sink must happen, so the parse calls feeding it cannot be
    // dropped.
    volatile size_t sink = 0;
    while (client_seconds < SECONDS_PER_SIDE || expat_seconds < SECONDS_PER_SIDE) {
        auto start = Clock::now();
        sink = sink + client_parse(bytes);
        auto middle = Clock::now();
        sink = sink + bare_expat_parse(bytes);
        auto end = Clock::now();
        client_seconds += std::chrono::duration<double>(middle - start).count();
        expat_seconds += std::chrono::duration<double>(end - middle).count();
        ++client_runs;
        ++expat_runs;
    }
    // Decimal megabytes, matching the MB/s in the printed table.
    double megabytes = bytes.size() / 1e6;
    return {megabytes * client_runs / client_seconds, megabytes * expat_runs / expat_seconds};
}

} // namespace

int main(int argc, char** argv)
{
    std::string directory = argc > 1 ? argv[1] : CORVID_FEEDS_DIR;
    std::vector<Document> documents = feed_documents(directory);
    if (documents.empty()) {
        std::fprintf(stderr, "no feed documents in %s\n", directory.c_str());
        return 1;
    }
    // The generated page is added only after at least one file was found, and it is measured last.
    documents.push_back(generated_page());
#ifndef NDEBUG
    std::printf("note: not a Release build, figures are not meaningful\n");
#endif
    if (!std::getenv("TZ"))
        std::printf("note: TZ is unset, so each published time costs the C library a check of "
                    "/etc/localtime\n");
    std::printf("%-36s %9s %12s %12s %7s\n", "document", "bytes", "client MB/s", "expat MB/s",
                "ratio");
    double client_total_seconds = 0;
    double expat_total_seconds = 0;
    for (const Document& document : documents) {
        Rates rates = measure(document.bytes);
        std::printf("%-36s %9zu %12.1f %12.1f %7.2f\n", document.name.c_str(), document.bytes.size(),
                    rates.client, rates.expat, rates.client / rates.expat);
        // A rate becomes the seconds of one pass again: 2 MB at 100 MB/s adds 0.02 s.
        double megabytes = document.bytes.size() / 1e6;
        client_total_seconds += megabytes / rates.client;
        expat_total_seconds += megabytes / rates.expat;
    }
    // Expat seconds over client seconds for one pass of every document, the same sense as each
    // row's client over expat rate: above 1 means the client was faster.
    std::printf("%-36s %9s %12s %12s %7.2f\n", "all documents (one pass each)", "", "", "",
                expat_total_seconds / client_total_seconds);
    return 0;
}
