// When the video player shows, drops or waits for a picture, how a pause
// stops it, what a new size does to the pictures it keeps, and how close
// and destruction end its waits.

#include "player/video/presentation_rule.h"
#include "player/video/video_player.h"
#include "tests/player_engine/video_doubles.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>
#include <future>
#include <memory>
#include <thread>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

using namespace std::chrono_literals;

namespace {

struct Rule_Case {
    std::int64_t diff_ms;
    int waits_done;
    Presentation_Action action;
    int wait_ms;
};

TEST(Video_Presentation_Rule, drops_draws_and_waits_by_distance_to_the_clock)
{
    const Presentation_Action draw = Presentation_Action::draw;
    const Presentation_Action drop = Presentation_Action::drop;
    const Presentation_Action wait = Presentation_Action::wait;
    const Rule_Case cases[] = {
        {-11, 0, drop, 0},
        {-10, 0, draw, 0},   // exactly 10 ms late is still shown
        {0, 0, draw, 0},
        {20, 0, draw, 0},
        {21, 0, wait, 19},
        {longest_wait_ms + 2, 0, wait, longest_wait_ms},
        {longest_wait_ms + 3, 0, wait, longest_wait_ms}, // further ahead: waits in short steps
        {12000, 5, wait, longest_wait_ms},  // a slide show's next picture waits for its time
        {12000, 100, wait, longest_wait_ms}, // however many waits it takes
        {-500, 1, draw, 0},     // late after a wait: shown, not dropped
        {INT64_C(1) << 40, 0, wait, longest_wait_ms},
        {-(INT64_C(1) << 40), 0, drop, 0},
    };
    for (const Rule_Case& c : cases) {
        const Presentation_Step step = next_presentation_step(c.diff_ms, c.waits_done);
        EXPECT_EQ(step.action, c.action) << c.diff_ms << " ms after " << c.waits_done << " waits";
        if (c.action == wait) {
            EXPECT_EQ(step.wait_ms, c.wait_ms) << c.diff_ms << " ms after " << c.waits_done;
        }
    }
}

// A decoded-looking picture of one flat colour.
std::unique_ptr<AVFrame, void (*)(AVFrame*)> make_picture(int width, int height, int shade)
{
    AVFrame* frame = av_frame_alloc();
    frame->width = width;
    frame->height = height;
    frame->format = AV_PIX_FMT_YUV420P;
    av_frame_get_buffer(frame, 0);
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane == 0 ? height : (height + 1) / 2;
        for (int row = 0; row < rows; ++row)
            std::fill_n(frame->data[plane] + row * frame->linesize[plane], frame->linesize[plane],
                        plane == 0 ? shade : 128);
    }
    return {frame, [](AVFrame* f) { av_frame_free(&f); }};
}

class Video_Player_Test : public testing::Test {
protected:
    Recording_Screen screen;
    Set_Clock clock{1000};
    Video_Player player{&screen, &clock};

    bool push(int pts, int width = 64, int height = 48)
    {
        return push_shade(pts, pts % 200 + 16, width, height);
    }
    bool push_shade(int pts, int shade, int width = 64, int height = 48)
    {
        auto picture = make_picture(width, height, shade);
        return player.push_picture(picture.get(), pts);
    }
};

TEST_F(Video_Player_Test, a_dropped_first_picture_leaves_the_screen_clear_to_the_first_drawn)
{
    ASSERT_TRUE(player.open(64, 48, AV_PIX_FMT_YUV420P));
    EXPECT_TRUE(push(900));  // 100 ms late: dropped
    EXPECT_TRUE(push(1000));
    EXPECT_TRUE(push(1010));
    ASSERT_TRUE(screen.wait_for(2, 30s));
    const std::vector<Drawn_Picture> drawn = screen.pictures();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(drawn[0].clear_first);
    EXPECT_FALSE(drawn[1].clear_first);
    EXPECT_EQ(player.get_frames_presented(), 3);
    EXPECT_EQ(player.get_frames_dropped(), 1);
}

TEST_F(Video_Player_Test, pictures_keep_the_source_size_until_an_output_size_is_set)
{
    EXPECT_TRUE(player.set_output_size(0, 0) == false);
    ASSERT_TRUE(player.open(64, 48, AV_PIX_FMT_YUV420P));
    EXPECT_TRUE(push(1000));
    ASSERT_TRUE(screen.wait_for(1, 30s));
    EXPECT_EQ(screen.pictures()[0].width, 64);
    EXPECT_EQ(screen.pictures()[0].height, 48);

    // The picture shown is drawn again at the new size, and pictures of
    // any size come out at it.
    ASSERT_TRUE(player.set_output_size(100, 30));
    EXPECT_TRUE(push(1000, 64, 48));
    EXPECT_TRUE(push(1000, 90, 20));
    ASSERT_TRUE(screen.wait_for(4, 30s));
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(screen.pictures()[i].width, 100);
        EXPECT_EQ(screen.pictures()[i].height, 30);
    }

    // The size set last holds for the next stream.
    player.close();
    ASSERT_TRUE(player.open(64, 48, AV_PIX_FMT_YUV420P));
    EXPECT_TRUE(push(1000));
    ASSERT_TRUE(screen.wait_for(5, 30s));
    EXPECT_EQ(screen.pictures()[4].width, 100);
    EXPECT_TRUE(screen.pictures()[4].clear_first);
}

TEST_F(Video_Player_Test, sizes_out_of_bounds_and_unusable_formats_are_refused)
{
    EXPECT_FALSE(player.open(0, 48, AV_PIX_FMT_YUV420P));
    EXPECT_FALSE(player.open(64, Video_Player::max_side + 1, AV_PIX_FMT_YUV420P));
    EXPECT_FALSE(player.open(64, 48, AV_PIX_FMT_NONE));
    EXPECT_FALSE(player.set_output_size(Video_Player::max_side + 1, 10));
    EXPECT_FALSE(player.set_output_size(-5, 10));
    EXPECT_FALSE(push(1000)); // never opened

    ASSERT_TRUE(player.open(64, 48, AV_PIX_FMT_YUV420P));
    EXPECT_FALSE(player.open(64, 48, AV_PIX_FMT_YUV420P)); // already open
    // A picture larger than any window is dropped, the next one shows.
    EXPECT_TRUE(push(1000, Video_Player::max_side + 2, 16));
    EXPECT_TRUE(push(1000));
    ASSERT_TRUE(screen.wait_for(1, 30s));
    EXPECT_EQ(screen.pictures()[0].width, 64);
}

TEST_F(Video_Player_Test, close_during_a_wait_returns_at_once_without_drawing)
{
    clock.set(0);
    ASSERT_TRUE(player.open(64, 48, AV_PIX_FMT_YUV420P));
    EXPECT_TRUE(push(15000)); // waits in steps
    ASSERT_TRUE(clock.wait_for_readings(1, 30s));
    const auto start = std::chrono::steady_clock::now();
    player.close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s); // not the picture's 15 s
    EXPECT_EQ(screen.count(), 0u);
    EXPECT_EQ(player.get_queued_count(), 0);
}

TEST(Video_Player_Lifetime, destruction_during_a_wait_returns_at_once)
{
    Recording_Screen screen;
    Set_Clock clock(0);
    auto player = std::make_unique<Video_Player>(&screen, &clock);
    ASSERT_TRUE(player->open(64, 48, AV_PIX_FMT_YUV420P));
    auto picture = make_picture(64, 48, 40);
    ASSERT_TRUE(player->push_picture(picture.get(), 9000));
    ASSERT_TRUE(clock.wait_for_readings(1, 30s));
    const auto start = std::chrono::steady_clock::now();
    player.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s); // not the picture's 9 s
    EXPECT_EQ(screen.count(), 0u);
}

// Every state report lays a player out again at the size it has: that
// changes nothing. A new size converts the queued pictures again from what
// was decoded, and draws the picture shown again at once.
TEST_F(Video_Player_Test, a_new_size_converts_the_kept_pictures_again)
{
    const int first_shade = 40;
    const int second_shade = 90;
    ASSERT_TRUE(player.open(64, 48, AV_PIX_FMT_YUV420P));
    ASSERT_TRUE(player.set_output_size(64, 48));
    ASSERT_TRUE(push_shade(1000, first_shade));
    ASSERT_TRUE(screen.wait_for(1, 30s));
    ASSERT_TRUE(push_shade(60000, second_shade));
    ASSERT_TRUE(push_shade(60001, 140));
    ASSERT_TRUE(push_shade(60002, 140));
    ASSERT_TRUE(player.set_output_size(64, 48));
    EXPECT_EQ(player.get_queued_count(), 3);
    EXPECT_EQ(screen.count(), 1u);

    ASSERT_TRUE(player.set_output_size(32, 24));
    EXPECT_EQ(player.get_queued_count(), 3);
    ASSERT_TRUE(screen.wait_for(2, 30s)) << "the picture shown is not drawn again";
    EXPECT_EQ(player.get_queued_count(), 3);
    clock.set(60002);
    player.retime();
    ASSERT_TRUE(screen.wait_for(5, 30s));
    // The same pictures, come at the new size.
    ASSERT_TRUE(push_shade(60003, first_shade));
    ASSERT_TRUE(push_shade(60004, second_shade));
    ASSERT_TRUE(screen.wait_for(7, 30s));
    const std::vector<Drawn_Picture> drawn = screen.pictures();
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].width, 32) << i;
        EXPECT_EQ(drawn[i].height, 24) << i;
        EXPECT_FALSE(drawn[i].clear_first) << i;
    }
    EXPECT_EQ(drawn[1].md5, drawn[5].md5) << "the shown picture, drawn again";
    EXPECT_EQ(drawn[2].md5, drawn[6].md5) << "a queued picture, converted again";
    EXPECT_EQ(player.get_frames_dropped(), 0);
}

// A paused clock stops the pictures: none is drawn, however long the pause;
// a new size draws the still picture again; the resume goes on from the
// picture shown.
TEST_F(Video_Player_Test, a_paused_clock_stops_the_pictures)
{
    ASSERT_TRUE(player.open(64, 48, AV_PIX_FMT_YUV420P));
    ASSERT_TRUE(push(1000));
    ASSERT_TRUE(screen.wait_for(1, 30s));
    clock.set_paused(true);
    ASSERT_TRUE(push(1010)); // due: drawn at once if the clock ran
    ASSERT_TRUE(push(1020));
    // Two readings for the first picture; the third finds the clock paused.
    ASSERT_TRUE(clock.wait_for_readings(3, 30s));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(screen.count(), 1u) << "a picture was drawn while paused";
    EXPECT_EQ(player.get_frames_presented(), 1);

    ASSERT_TRUE(player.set_output_size(32, 24));
    ASSERT_TRUE(screen.wait_for(2, 30s));
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(screen.count(), 2u) << "only the still picture is drawn again";
    EXPECT_EQ(screen.pictures()[1].width, 32);

    clock.set_paused(false);
    player.retime();
    ASSERT_TRUE(screen.wait_for(4, 30s));
    EXPECT_EQ(player.get_frames_presented(), 3);
    EXPECT_EQ(player.get_frames_dropped(), 0);
    EXPECT_EQ(screen.pictures()[3].width, 32);
}

// A play paused before its first picture shows that picture once it comes,
// and no other; a new size draws it again.
TEST_F(Video_Player_Test, a_play_paused_before_its_first_picture_shows_that_picture)
{
    clock.set_paused(true);
    ASSERT_TRUE(player.open(64, 48, AV_PIX_FMT_YUV420P));
    ASSERT_TRUE(push_shade(1500, 60)); // 1.5 s ahead of the clock
    ASSERT_TRUE(push_shade(1000, 120)); // due, but not while paused
    ASSERT_TRUE(screen.wait_for(1, 30s));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(screen.count(), 1u);
    ASSERT_TRUE(player.set_output_size(32, 24));
    ASSERT_TRUE(screen.wait_for(2, 30s));
    std::this_thread::sleep_for(300ms);
    const std::vector<Drawn_Picture> drawn = screen.pictures();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(drawn[0].clear_first);
    EXPECT_EQ(drawn[1].width, 32);
    EXPECT_FALSE(drawn[1].clear_first);
    EXPECT_EQ(player.get_frames_presented(), 1);

    auto same_at_new_size = make_picture(64, 48, 60);
    Recording_Screen reference_screen;
    Set_Clock reference_clock{1500};
    Video_Player reference{&reference_screen, &reference_clock};
    ASSERT_TRUE(reference.set_output_size(32, 24));
    ASSERT_TRUE(reference.open(64, 48, AV_PIX_FMT_YUV420P));
    ASSERT_TRUE(reference.push_picture(same_at_new_size.get(), 1500));
    ASSERT_TRUE(reference_screen.wait_for(1, 30s));
    EXPECT_EQ(drawn[1].md5, reference_screen.pictures()[0].md5) << "the first picture, drawn again";
}

// A picture waited for while the clock stood (paused at 0) is timed again
// as soon as the clock jumps to where it resumes: shown when due, dropped
// when the jump left it behind, never after the wait it began.
TEST_F(Video_Player_Test, a_jump_of_the_clock_times_a_waiting_picture_again)
{
    struct Case {
        int resumed_at;
        int frames_dropped;
        std::size_t drawn;
    } cases[] = {{9000, 0, 1}, {9500, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resumed_at);
        player.close();
        clock.set(0);
        ASSERT_TRUE(player.open(64, 48, AV_PIX_FMT_YUV420P));
        const std::size_t drawn_before = screen.count();
        EXPECT_TRUE(push(9000)); // a wait of 8998 ms
        ASSERT_TRUE(clock.wait_for_readings(1, 30s));
        clock.set(c.resumed_at);
        player.retime();
        EXPECT_TRUE(wait_until([&] { return player.get_frames_presented() == 1; }, 1s))
            << "not timed again: the wait of 8998 ms goes on";
        EXPECT_EQ(player.get_frames_dropped(), c.frames_dropped);
        EXPECT_EQ(screen.count(), drawn_before + c.drawn);
    }
}

// A decoder blocked on a full picture queue is released by a close
// (refused); a new size keeps every queued picture, so it goes on waiting.
TEST_F(Video_Player_Test, a_push_waiting_for_a_slot_is_released_by_close)
{
    clock.set(0);
    ASSERT_TRUE(player.open(64, 48, AV_PIX_FMT_YUV420P));
    for (int i = 0; i < Video_Player::queue_size; ++i)
        ASSERT_TRUE(push(60000 + i));
    ASSERT_TRUE(clock.wait_for_readings(1, 30s));

    auto refused = std::async(std::launch::async, [this] { return push(60300); });
    EXPECT_EQ(refused.wait_for(100ms), std::future_status::timeout);
    ASSERT_TRUE(player.set_output_size(32, 24));
    EXPECT_EQ(player.get_queued_count(), Video_Player::queue_size);
    EXPECT_EQ(refused.wait_for(100ms), std::future_status::timeout);
    player.close();
    ASSERT_EQ(refused.wait_for(30s), std::future_status::ready);
    EXPECT_FALSE(refused.get());
    EXPECT_EQ(screen.count(), 0u);
}

// A picture far ahead (a slide show's next one, or one whose sound has not
// arrived) waits for the clock however many waits it takes, and is shown
// once the clock reaches it.
TEST_F(Video_Player_Test, a_picture_far_ahead_waits_for_the_clock_to_reach_it)
{
    clock.set(0);
    ASSERT_TRUE(player.open(64, 48, AV_PIX_FMT_YUV420P));
    EXPECT_TRUE(push(12000));
    ASSERT_TRUE(clock.wait_for_readings(8, 30s));
    EXPECT_EQ(screen.count(), 0u) << "shown before its time";
    clock.set(11990);
    ASSERT_TRUE(screen.wait_for(1, 30s));
    EXPECT_EQ(player.get_frames_dropped(), 0);
}

// Pictures come from the decoder in the order they are shown, so each is
// due between its neighbours: one stamped far ahead is shown no later than
// the picture after it, or than the input's end once that is known, and one
// stamped behind the picture before it is not taken for late. No bad time
// holds up the pictures after it or the play's end.
TEST_F(Video_Player_Test, a_picture_is_due_between_its_neighbours)
{
    clock.set(1000);
    ASSERT_TRUE(player.open(64, 48, AV_PIX_FMT_YUV420P));
    EXPECT_TRUE(push(600000));
    ASSERT_TRUE(clock.wait_for_readings(4, 30s));
    EXPECT_EQ(screen.count(), 0u) << "with nothing after it, it waits for its time";
    EXPECT_TRUE(push(1010));
    ASSERT_TRUE(screen.wait_for(2, 30s)) << "the picture after it says when it is due";

    EXPECT_TRUE(push(5)); // behind the one before: due with it, not late
    ASSERT_TRUE(screen.wait_for(3, 30s));

    EXPECT_TRUE(push(900000));
    player.set_input_end(1015);
    ASSERT_TRUE(screen.wait_for(4, 30s)) << "due at the input's end at the latest";
    EXPECT_EQ(player.get_frames_dropped(), 0);
}

} // namespace
