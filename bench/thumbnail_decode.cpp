// Thumbnail decoding: a page of 50 thumbnails as the stand-in service sends
// them (JPEG), and the same pictures as PNG, decoded into the images the
// result list draws by the program's decoder (FFmpeg's image decoders,
// header check first), beside the toolkit's own image handlers decoding
// the same bytes in the same run. Prints milliseconds of CPU per page and
// their ratio. Then honest pictures at each format's bound and the
// costliest JPEG allowed: the CPU time of the program's decode on new
// pages (as a loader's first) and again, beside the toolkit's on the same
// bytes, the memory it takes, and the worst of each format.

#include "client/curl_transfer.h"
#include "panes/video_list/thumbnail_picture.h"
#include "player/decode/silence_ffmpeg.h"
#include "service/stand_in_service.h"
#include "tests/support/decode_cost.h"
#include "tests/support/thumbnail_samples.h"

#include <algorithm>
#include <functional>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

// Each side runs in turn for a fifth of a second, five times: the least
// of its rounds, so that a moment when the machine is busy (caches and
// cores shared) counts against neither.
constexpr double SECONDS_PER_ROUND = 0.2;
constexpr int ROUNDS = 5;

size_t append_body(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// The bodies of a result page's thumbnails, as the result list asks for
// them; empty when one cannot be fetched.
std::vector<std::string> fetch_page(const Stand_In_Service& service)
{
    const std::vector<std::string> ids = service.video_ids();
    std::vector<std::string> bodies;
    for (size_t i = 0; i < 50; ++i) {
        const std::string url = "http://" + service.host() + "/vi/" + ids[i % ids.size()] + "/" +
                                std::to_string(1 + i % 3) + ".jpg";
        Curl_Easy transfer = open_transfer(url, nullptr);
        std::string body;
        if (!transfer)
            return {};
        curl_easy_setopt(transfer.get(), CURLOPT_WRITEFUNCTION, append_body);
        curl_easy_setopt(transfer.get(), CURLOPT_WRITEDATA, &body);
        if (!transfer_succeeded(transfer.get(), curl_easy_perform(transfer.get())))
            return {};
        bodies.push_back(body);
    }
    return bodies;
}

std::string as_png(const wxImage& image)
{
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// The CPU time of this thread, in seconds: what other work on the machine
// takes of the processors does not count.
double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// CPU seconds per run of `decode_page`, repeated for SECONDS_PER_ROUND;
// false when a picture does not decode.
template <typename Decode> double seconds_per_page(Decode decode_page, bool& decoded)
{
    decoded = decode_page();
    int runs = 0;
    const double start = thread_seconds();
    double spent = 0;
    do {
        decoded = decode_page() && decoded;
        ++runs;
        spent = thread_seconds() - start;
    } while (spent < SECONDS_PER_ROUND);
    return spent / runs;
}

bool decoded_by_program(const std::vector<std::string>& page)
{
    for (const std::string& body : page)
        if (!thumbnail_image_from_body(body))
            return false;
    return true;
}

bool decoded_by_toolkit(const std::vector<std::string>& page, wxBitmapType type)
{
    for (const std::string& body : page) {
        wxMemoryInputStream stream(body.data(), body.size());
        wxImage image;
        if (!image.LoadFile(stream, type))
            return false;
    }
    return true;
}

wxBitmapType toolkit_type(const std::string& body)
{
    if (body.compare(0, 4, "\x89PNG") == 0)
        return wxBITMAP_TYPE_PNG;
    if (body.compare(0, 2, "\xFF\xD8") == 0)
        return wxBITMAP_TYPE_JPEG;
    if (body.compare(0, 3, "GIF") == 0)
        return wxBITMAP_TYPE_GIF;
    return wxBITMAP_TYPE_BMP;
}

const char* format_name(wxBitmapType type)
{
    switch (type) {
    case wxBITMAP_TYPE_PNG: return "PNG";
    case wxBITMAP_TYPE_JPEG: return "JPEG";
    case wxBITMAP_TYPE_GIF: return "GIF";
    default: return "BMP";
    }
}

// Of several decodes of one picture after a first, the costliest: the
// bound is on each.
Decode_Cost costliest_again(const std::function<bool()>& decode)
{
    constexpr int RUNS = 5;
    Decode_Cost worst;
    for (int i = 0; i < RUNS; ++i) {
        const Decode_Cost cost = measure_decode(decode, Decode_Memory::REUSED);
        if (cost.cpu_ms >= worst.cpu_ms)
            worst = cost;
    }
    return worst;
}

// The CPU time of each picture's decode, first on new pages (as a
// loader's first decode: the costliest), then again on memory the decodes
// before it freed; beside the toolkit decoding the same bytes again.
void print_pictures_at_the_bound()
{
    std::printf("\n%-46s %6s %9s %9s %10s %6s %6s\n", "picture at the bound", "KB", "first ms", "again ms",
                "toolkit ms", "ratio", "MB");
    struct Worst {
        double first_ms = 0;
        double toolkit_ms = 0;
        std::string what;
    };
    std::map<std::string, Worst> worst_of_format;
    for (const Sample_Picture& picture : pictures_at_the_bound()) {
        const auto program = [&] { return thumbnail_image_from_body(picture.body) != nullptr; };
        const wxBitmapType type = toolkit_type(picture.body);
        const Decode_Cost first = measure_decode(program);
        const Decode_Cost again = costliest_again(program);
        const Decode_Cost toolkit = costliest_again([&] {
            const wxLogNull quiet; // what it cannot read (CMYK) would open a dialog
            wxMemoryInputStream stream(picture.body.data(), picture.body.size());
            wxImage image;
            return image.LoadFile(stream, type);
        });
        std::printf("%-46s %6zu %9.2f %9.2f %10.2f %6.2f %6.1f%s\n", picture.what.c_str(), picture.body.size() / 1024,
                    first.cpu_ms, again.cpu_ms, toolkit.cpu_ms, again.cpu_ms / toolkit.cpu_ms, first.memory_mb,
                    first.decoded == picture.decoded ? "" : "  (decoded: unexpected)");
        Worst& worst = worst_of_format[format_name(type)];
        if (first.cpu_ms > worst.first_ms)
            worst = {first.cpu_ms, toolkit.cpu_ms, picture.what};
    }
    std::printf("\n%-6s %9s %10s  %s\n", "worst", "first ms", "toolkit ms", "picture");
    for (const auto& [format, worst] : worst_of_format)
        std::printf("%-6s %9.2f %10.2f  %s\n", format.c_str(), worst.first_ms, worst.toolkit_ms, worst.what.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    wxInitAllImageHandlers();
    // As the program does at start: the decoders' remarks go nowhere.
    silence_ffmpeg();
    int status = 0;
    {
        Stand_In_Service service;
        if (!service.start()) {
            std::fprintf(stderr, "the stand-in service cannot listen\n");
            return 1;
        }
        const std::vector<std::string> jpeg_page = fetch_page(service);
        if (jpeg_page.empty()) {
            std::fprintf(stderr, "the thumbnails cannot be fetched\n");
            return 1;
        }
        std::vector<std::string> png_page;
        for (const std::string& body : jpeg_page)
            png_page.push_back(as_png(*thumbnail_image_from_body(body)));

        std::printf("%-6s %12s %12s %8s\n", "page", "program ms", "toolkit ms", "ratio");
        const struct {
            const char* name;
            const std::vector<std::string>& page;
            wxBitmapType type;
        } pages[] = {{"JPEG", jpeg_page, wxBITMAP_TYPE_JPEG}, {"PNG", png_page, wxBITMAP_TYPE_PNG}};
        for (const auto& page : pages) {
            bool program_ok = true, toolkit_ok = true;
            double program = 1e9, toolkit = 1e9;
            for (int round = 0; round < ROUNDS; ++round) {
                bool decoded = false;
                program = std::min(program, seconds_per_page([&] { return decoded_by_program(page.page); }, decoded));
                program_ok = program_ok && decoded;
                toolkit = std::min(toolkit,
                                   seconds_per_page([&] { return decoded_by_toolkit(page.page, page.type); }, decoded));
                toolkit_ok = toolkit_ok && decoded;
            }
            if (!program_ok || !toolkit_ok) {
                std::fprintf(stderr, "%s: a picture did not decode\n", page.name);
                status = 1;
                continue;
            }
            std::printf("%-6s %12.2f %12.2f %8.2f\n", page.name, program * 1000, toolkit * 1000, program / toolkit);
        }
        print_pictures_at_the_bound();
    }
    wxEntryCleanup();
    return status;
}
