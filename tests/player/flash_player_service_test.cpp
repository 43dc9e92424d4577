// The player panel with a video of the stand-in service: the page is
// resolved, the stream comes through the stream cache, and the cache file
// lives exactly as long as the play.

#include "tests/support/flash_player_fixture.h"
#include "tests/support/gui_test.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

std::vector<std::string> cache_files(const std::string& directory)
{
    std::vector<std::string> names;
    if (DIR* listing = opendir(directory.c_str())) {
        while (dirent* entry = readdir(listing))
            if (std::string(entry->d_name).rfind("corvid", 0) == 0)
                names.push_back(entry->d_name);
        closedir(listing);
    }
    return names;
}

long long file_size(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

TEST_F(Service_Player_Test, ServiceVideoPlaysThroughTheStreamCache)
{
    const long long size = file_size(service.video_file(video_id()));
    ASSERT_GT(size, 0);
    // Dripped, so the counters are seen growing.
    Body_Pacing drip;
    drip.piece_size = 8192;
    drip.pause = std::chrono::milliseconds(20);
    service.pace_responses("/get_video", drip);

    Panel& panel = make_panel();
    ASSERT_TRUE(panel.player->play(page_address()));
    // The open reads ahead of the transfer: the counters grow before it ends.
    ASSERT_TRUE(pump_until([&] { return panel.player->get_received_bytes() > 0; }));
    EXPECT_LT(panel.player->get_received_bytes(), size);
    EXPECT_EQ(cache_files(config.path()).size(), 1u);
    ASSERT_TRUE(wait_for_state(panel, PLAYER_PLAYING));
    EXPECT_EQ(cache_files(config.path()).size(), 1u);
    EXPECT_TRUE(pump_until([&] { return panel.player->get_received_bytes() == size; }))
        << "received " << panel.player->get_received_bytes() << " of " << size;
    EXPECT_EQ(panel.player->get_content_length(), size);
    EXPECT_GT(panel.player->get_duration(), 0);

    panel.player->stop();
    EXPECT_EQ(panel.state(), PLAYER_STOPPED);
    EXPECT_TRUE(cache_files(config.path()).empty());
    EXPECT_EQ(panel.player->get_received_bytes(), -1);
    EXPECT_EQ(panel.player->get_content_length(), -1);
    EXPECT_EQ(panel.player->get_play_time(), -1);
}

TEST_F(Service_Player_Test, PageThatDoesNotResolveEndsStoppedSayingSo)
{
    // The page is fetched on the demux thread: the play is taken at once
    // and ends by itself, as a stream that does not open does.
    const std::string pages[] = {
        "http://" + service.host() + "/watch?v=no-such-video",
        "http://" + service.host() + "/loop", // a redirect loop ends too
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        Panel& panel = make_panel();
        EXPECT_TRUE(panel.player->play(page));
        EXPECT_EQ(panel.player->get_phase(), Player_Phase::loading);
        EXPECT_TRUE(pump_until([&] { return panel.player->get_phase() == Player_Phase::stopped; }));
        EXPECT_TRUE(pump_until([&] { return screen_says_cannot_play(panel.player); }));
        EXPECT_EQ(panel.state(), PLAYER_STOPPED);
        EXPECT_EQ(panel.player->get_play_time(), -1);
        destroy_panel(panel);
    }
}

} // namespace
