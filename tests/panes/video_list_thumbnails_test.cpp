#include "client/video_entry.h"
#include "panes/video_list/video_list_canvas.h"
#include "panes/video_list/thumbnail_picture.h"
#include "service/stand_in_service.h"
#include "tests/panes/held_gate.h"
#include "tests/panes/thumbnail_fixtures.h"
#include "tests/support/gui_test.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/weakref.h>

namespace {

// Keeps every message the toolkit logs: an error logged on the GUI thread
// would otherwise become a dialog.
class Recording_Log : public wxLog {
public:
    std::vector<std::string> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        messages.push_back(message.utf8_string());
    }
};

// A result canvas whose thumbnails come from the stand-in service.
class Thumbnails : public testing::Test {
protected:
    void SetUp() override
    {
        previous_log = wxLog::SetActiveTarget(&log);
        ASSERT_TRUE(service.start());
        ids = service.video_ids();
        ASSERT_GE(ids.size(), 5u);
        window = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("thumbnails"));
        canvas = new Video_List_Canvas(window, nullptr);
        window->SetClientSize(700, 500);
        window->Show();
    }

    void TearDown() override
    {
        if (window)
            window->Destroy();
        pump_until([&] { return !window; });
        service.stop();
        wxLog::SetActiveTarget(previous_log);
        gate->open();
    }

    // Puts in the canvas's place one whose decodes of `held_body` wait at
    // the gate; other bodies are decoded as usual.
    void hold_decodes_of(const std::string& held_body)
    {
        canvas->Destroy();
        canvas = new Video_List_Canvas(window, nullptr, [gate = gate, held_body](const std::string& body) {
            if (body == held_body)
                gate->pass();
            return thumbnail_image_from_body(body);
        });
        window->SendSizeEvent();
    }

    std::string picture(const std::string& id, int number) const
    {
        return "http://" + service.host() + "/vi/" + id + "/" + std::to_string(number) + ".jpg";
    }

    void show(const std::vector<std::string>& urls)
    {
        std::vector<Video_Entry> list;
        for (const std::string& url : urls) {
            Video_Entry entry;
            entry.title = url;
            entry.thumbnail_url = url;
            list.push_back(entry);
        }
        canvas->set_results("Search Result:", list);
    }

    // Paints every cell, as a window tall enough to show them all would.
    void paint_all()
    {
        const wxSize size(canvas->get_grid().virtual_width(), canvas->get_grid().virtual_height());
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        canvas->paint_area(dc, wxRect(size));
    }

    bool wait_settled(const std::vector<std::string>& urls)
    {
        return pump_until(
            [&] {
                for (const std::string& url : urls)
                    if (!canvas->thumbnail_settled(url))
                        return false;
                return true;
            },
            std::chrono::seconds(30));
    }

    // How often each address was asked for, by request target.
    std::map<std::string, int> fetches() const
    {
        std::map<std::string, int> counts;
        for (const Logged_Request& request : service.requests())
            ++counts[request.target];
        return counts;
    }

    static std::string target_of(const std::string& url)
    {
        return url.substr(url.find('/', std::string("http://").size()));
    }

    Recording_Log log;
    wxLog* previous_log = nullptr;
    Stand_In_Service service;
    std::vector<std::string> ids;
    wxWeakRef<wxFrame> window;
    Video_List_Canvas* canvas = nullptr;
    std::shared_ptr<Held_Gate> gate = std::make_shared<Held_Gate>();
};

} // namespace

TEST_F(Thumbnails, ASharedAddressIsFetchedOnce)
{
    Body_Pacing slow;
    slow.piece_size = 512;
    slow.pause = std::chrono::milliseconds(10);
    service.pace_responses("/vi/", slow);

    // Fifty entries over ten addresses.
    std::vector<std::string> urls, distinct;
    for (int i = 0; i < 50; ++i)
        urls.push_back(picture(ids[static_cast<size_t>(i % 5)], 1 + (i / 5) % 2));
    for (int i = 0; i < 10; ++i)
        distinct.push_back(urls[static_cast<size_t>(i)]);
    show(urls);
    paint_all();
    ASSERT_TRUE(wait_settled(distinct));
    for (const std::string& url : urls) {
        const wxBitmap* bitmap = canvas->thumbnail_of(url);
        ASSERT_TRUE(bitmap) << url;
        EXPECT_EQ(bitmap->GetSize(), wxSize(120, 90));
    }

    // Painting again asks for nothing more.
    paint_all();
    pump_events();
    std::map<std::string, int> expected;
    for (const std::string& url : distinct)
        expected[target_of(url)] = 1;
    EXPECT_EQ(fetches(), expected);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(Thumbnails, WhatIsNoPictureShowsNothingAndIsNotFetchedAgain)
{
    // A body over the 2 MiB cap.
    const std::string big_id = ids[1];
    service.serve_generated_video(big_id, 3 * 1024 * 1024);
    char* token = curl_easy_escape(nullptr, service.video_token(big_id).c_str(), 0);
    const std::string too_big = "http://" + service.host() + "/get_video?video_id=" + big_id + "&t=" + token;
    curl_free(token);
    service.fail_responses("/vi/" + ids[2] + "/", 500);

    const std::vector<std::string> failing = {
        "http://" + service.host() + "/vi/no_such_video/1.jpg",   // 404
        "http://" + service.host() + "/watch?v=" + ids[0],        // a page, not a picture
        picture(ids[2], 1),                                       // 500
        too_big,
        "file:///etc/passwd",                                     // not fetched at all
    };
    const std::string good = picture(ids[3], 1);
    std::vector<std::string> urls = failing;
    urls.push_back(good);
    show(urls);
    paint_all();
    ASSERT_TRUE(wait_settled(urls));
    EXPECT_TRUE(canvas->thumbnail_of(good));
    for (const std::string& url : failing)
        EXPECT_FALSE(canvas->thumbnail_of(url)) << url;

    paint_all();
    pump_events();
    for (const auto& fetched : fetches())
        EXPECT_EQ(fetched.second, 1) << fetched.first;
    EXPECT_EQ(fetches().size(), failing.size()); // all but the file address
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

TEST_F(Thumbnails, ANewListShowsNoPictureOfTheOldOne)
{
    // The old list's pictures arrive slowly, the new list's at once.
    Body_Pacing slow;
    slow.piece_size = 256;
    slow.pause = std::chrono::milliseconds(60);
    service.pace_responses("/vi/" + ids[0] + "/", slow);
    const std::vector<std::string> old_urls = {picture(ids[0], 1), picture(ids[0], 2), picture(ids[0], 3)};
    show(old_urls);
    paint_all();
    ASSERT_TRUE(pump_until([&] { return service.requests().size() == old_urls.size(); }));

    const std::vector<std::string> new_urls = {picture(ids[1], 1), picture(ids[1], 2)};
    show(new_urls);
    paint_all();
    ASSERT_TRUE(wait_settled(new_urls));
    // Long enough for the old bodies to have come whole.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    pump_until([&] { return std::chrono::steady_clock::now() >= until; }, std::chrono::seconds(3));
    for (const std::string& url : old_urls) {
        EXPECT_FALSE(canvas->thumbnail_of(url)) << url;
        EXPECT_FALSE(canvas->thumbnail_settled(url)) << url;
    }
    for (const std::string& url : new_urls)
        EXPECT_TRUE(canvas->thumbnail_of(url)) << url;
}

TEST_F(Thumbnails, FiveAtATimeAndAStalledServerDoesNotHoldTheWindow)
{
    Body_Pacing stall;
    stall.stall_after_first_piece = true;
    service.pace_responses("/vi/", stall);
    std::vector<std::string> urls;
    for (int i = 0; i < 10; ++i)
        urls.push_back(picture(ids[static_cast<size_t>(i % 5)], 1 + i / 5));
    show(urls);
    paint_all();
    ASSERT_TRUE(pump_until([&] { return service.requests().size() >= 5; }));
    // The five loaders are all held: nothing else starts.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    pump_until([&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_EQ(service.requests().size(), 5u);

    const auto started = std::chrono::steady_clock::now();
    canvas->Destroy();
    // The bodies never end.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    pump_events();
    EXPECT_EQ(service.requests().size(), 5u);
}

// A few kilobytes that announce 20000 x 20000 pixels: refused from their
// header, so they cost neither memory nor time, however many arrive.
TEST_F(Thumbnails, APictureThatAnnouncesTooManyPixelsShowsNothingAndCostsNoMemory)
{
    const long long before = peak_memory();
    std::vector<std::string> urls;
    for (int i = 0; i < 4; ++i) // the program used to die at the fourth
        urls.push_back("http://" + service.host() + "/test/huge.png?copy=" + std::to_string(i));
    const std::string good = picture(ids[3], 1);
    urls.push_back(good);
    show(urls);
    paint_all();
    ASSERT_TRUE(wait_settled(urls));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(canvas->thumbnail_of(urls[static_cast<size_t>(i)])) << urls[static_cast<size_t>(i)];
    EXPECT_TRUE(canvas->thumbnail_of(good));
    EXPECT_LT(peak_memory() - before, 100LL * 1024 * 1024);
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

namespace {

// Serves each hostile picture at an address of its own, `copies` times
// over; the addresses in the order served.
std::vector<std::string> serve_hostile_pictures(Stand_In_Service& service, int copies)
{
    std::vector<Hostile_Picture> pictures = hostile_pictures();
    // The costliest a thumbnail may be: 1024 x 1024, progressive, at the
    // scan bound.
    pictures.push_back({"progressive JPEG at the scan bound", jpeg_of_scans(100), true});
    std::vector<std::string> urls;
    for (int copy = 0; copy < copies; ++copy)
        for (size_t i = 0; i < pictures.size(); ++i) {
            const std::string path = "/test/hostile/" + std::to_string(copy) + "/" + std::to_string(i);
            service.serve_body(path, pictures[i].body, "image/gif");
            urls.push_back("http://" + service.host() + path);
        }
    return urls;
}

} // namespace

TEST_F(Thumbnails, HostilePicturesShowNothingOrTheirFirstPictureBesideARealOne)
{
    std::vector<std::string> urls = serve_hostile_pictures(service, 1);
    const std::string good = picture(ids[3], 1);
    urls.push_back(good);
    show(urls);
    paint_all();
    ASSERT_TRUE(wait_settled(urls));
    const std::vector<Hostile_Picture> pictures = hostile_pictures();
    for (size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(canvas->thumbnail_of(urls[i]) != nullptr, pictures[i].decoded) << pictures[i].what;
    const wxBitmap* real = canvas->thumbnail_of(good);
    ASSERT_TRUE(real);
    EXPECT_EQ(real->GetSize(), wxSize(120, 90));
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

TEST_F(Thumbnails, APageOfHostilePicturesGivesWayToANewListAndClosesWithinASecond)
{
    const std::vector<std::string> urls = serve_hostile_pictures(service, 7);
    show(urls);
    paint_all();
    // Pictures are being decoded: some have come, the loaders have more.
    ASSERT_TRUE(pump_until(
        [&] {
            return std::count_if(urls.begin(), urls.end(),
                                 [&](const std::string& url) { return canvas->thumbnail_settled(url); }) >=
                   THUMBNAIL_LOADER_COUNT;
        },
        std::chrono::seconds(30)));
    // A new search, then closing the list: neither waits for a picture.
    auto started = std::chrono::steady_clock::now();
    show({picture(ids[0], 1)});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    started = std::chrono::steady_clock::now();
    canvas->Destroy();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

// Decodes that would take minutes: a new list gets its pictures meanwhile,
// neither it nor closing the list waits for them, and decodes that end
// after the canvas has gone touch nothing of it.
TEST_F(Thumbnails, DecodesThatNeverEndHoldNeitherANewListNorTheClose)
{
    const std::string held_body = encoded_picture(wxBITMAP_TYPE_PNG, 8, 8);
    hold_decodes_of(held_body);
    std::vector<std::string> held_urls;
    for (int i = 0; i < THUMBNAIL_LOADER_COUNT; ++i) {
        const std::string path = "/test/held/" + std::to_string(i);
        service.serve_body(path, held_body, "image/png");
        held_urls.push_back("http://" + service.host() + path);
    }
    show(held_urls);
    paint_all();
    ASSERT_TRUE(gate->wait_held(THUMBNAIL_LOADER_COUNT));

    std::vector<std::string> urls;
    for (int i = 0; i < THUMBNAIL_LOADER_COUNT; ++i)
        urls.push_back(picture(ids[static_cast<size_t>(i)], 2));
    auto started = std::chrono::steady_clock::now();
    show(urls);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    paint_all();
    ASSERT_TRUE(wait_settled(urls));
    for (const std::string& url : urls)
        EXPECT_TRUE(canvas->thumbnail_of(url)) << url;
    EXPECT_EQ(gate->held(), THUMBNAIL_LOADER_COUNT);

    show(held_urls);
    paint_all();
    ASSERT_TRUE(gate->wait_held(2 * THUMBNAIL_LOADER_COUNT));
    started = std::chrono::steady_clock::now();
    canvas->Destroy();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));

    gate->open();
    ASSERT_TRUE(gate->wait_held(0));
    pump_events();
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}
