// Thumbnail decoding: a page of 50 thumbnails as the stand-in service sends
// them (JPEG), and the same pictures as PNG, decoded into the images the
// result list draws by the program's decoder (FFmpeg's image decoders,
// header check first), beside the toolkit's own image handlers decoding
// the same bytes in the same run. Prints milliseconds per page and their
// ratio.

#include "client/curl_transfer.h"
#include "panes/video_list/thumbnail_picture.h"
#include "player/decode/silence_ffmpeg.h"
#include "service/stand_in_service.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/mstream.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double SECONDS_PER_SIDE = 1.0;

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

// Seconds per run of `decode_page`, repeated for SECONDS_PER_SIDE; false
// when a picture does not decode.
template <typename Decode> double seconds_per_page(Decode decode_page, bool& decoded)
{
    decoded = decode_page();
    int runs = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> spent{0};
    do {
        decoded = decode_page() && decoded;
        ++runs;
        spent = Clock::now() - start;
    } while (spent.count() < SECONDS_PER_SIDE);
    return spent.count() / runs;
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
            bool program_ok = false, toolkit_ok = false;
            const double program = seconds_per_page([&] { return decoded_by_program(page.page); }, program_ok);
            const double toolkit =
                seconds_per_page([&] { return decoded_by_toolkit(page.page, page.type); }, toolkit_ok);
            if (!program_ok || !toolkit_ok) {
                std::fprintf(stderr, "%s: a picture did not decode\n", page.name);
                status = 1;
                continue;
            }
            std::printf("%-6s %12.2f %12.2f %8.2f\n", page.name, program * 1000, toolkit * 1000, program / toolkit);
        }
    }
    wxEntryCleanup();
    return status;
}
