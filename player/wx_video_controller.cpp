#include "player/wx_video_controller.h"

#include "core/url/address_scheme.h"
#include "player/toolkit_layout.h"
#include "player/video_controller_link.h"
#include "player/wx_flash_player.h"
#include "player/wx_tv_wall.h"
#include "toolkit/left_clicks.h"

#include <algorithm>
#include <chrono>
#include <wx/dcclient.h>

namespace {

constexpr auto UPDATE_PERIOD = std::chrono::milliseconds(500);

} // namespace

bool wx_Video_Controller::Player_Reading::operator==(const Player_Reading& other) const
{
    return state == other.state && phase == other.phase && play_ms / 1000 == other.play_ms / 1000
        && (play_ms < 0) == (other.play_ms < 0) && duration == other.duration
        && download_percent == other.download_percent;
}

wx_Video_Controller::wx_Video_Controller(wxWindow* parent, wx_TV_Wall* wall)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxS("panel")), wall(wall)
{
    SetBackgroundColour(*wxWHITE);
    // The window's font is the one the texts are drawn in, so its height
    // tells how much a changed text needs redrawn.
    SetFont(video_controller_font());
    Bind(wxEVT_PAINT, &wx_Video_Controller::on_paint, this);
    bind_left_clicks(this, &wx_Video_Controller::on_left_click);
    // A link's generation before its first attachment is never the bar's.
    handover.next_generation();
    // The initial size is also the least the layout may give it.
    SetInitialSize(wxSize(CONTROLLER_WIDTH, CONTROLLER_HEIGHT));
    thread = std::thread(&wx_Video_Controller::update_thread_main, this);
}

wx_Video_Controller::~wx_Video_Controller()
{
    stop_update_thread();
}

void wx_Video_Controller::attach_player(wx_Flash_Player* new_player,
                                        Video_Controller_Link* new_link)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        player = new_player;
        link = new_player ? new_link : nullptr;
        local_file = is_local_file_address(entry.video_url);
        renew_attachment();
    }
    show_attached_player();
    wake_update_thread();
}

void wx_Video_Controller::renew_attachment()
{
    const std::uint64_t attachment = handover.next_generation();
    if (link)
        link->attachment = attachment;
}

wx_Flash_Player* wx_Video_Controller::attached_player()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return player;
}

wx_Video_Controller::Player_Reading wx_Video_Controller::read_player()
{
    // Under `mutex`, with a player attached.
    Player_Reading reading;
    reading.state = link ? link->get_state() : PLAYER_STOPPED;
    reading.phase = player->get_phase();
    reading.play_ms = player->get_play_time();
    if (reading.play_ms >= 0)
        reading.duration = player->get_duration();
    reading.download_percent = shown_download_percent(
        reading.phase, local_file, player->get_received_bytes(), player->get_content_length());
    return reading;
}

void wx_Video_Controller::show_attached_player()
{
    // Everything but the title (the entry's) comes from the player as it
    // is now; without a player the bar is empty.
    Video_Controller_View now;
    now.title = view.title;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (player) {
            const Player_Reading reading = read_player();
            now.show_pause = reading.state == PLAYER_PLAYING;
            if (reading.play_ms >= 0) {
                now.play_seconds = reading.play_ms / 1000;
                now.duration = reading.duration;
                now.play_percent = play_percent_of(now.play_seconds, now.duration);
            }
            now.download_percent = reading.download_percent;
        }
    }
    view = now;
    Refresh();
}

void wx_Video_Controller::set_entry(const Video_Entry& video)
{
    entry = video;
    view.title = video_title_or_path(video);
}

void wx_Video_Controller::set_play_icon(bool pause)
{
    // A state change puts the selected player back to its normal size.
    if (wall)
        wall->set_size_mode(1);
    if (pause == view.show_pause)
        return;
    view.show_pause = pause;
    refresh_area(video_controller_icon_area());
}

void wx_Video_Controller::set_play_time(int seconds, int duration)
{
    const int percent = play_percent_of(seconds, duration);
    // A new length shows at once too: a player paused at its first second
    // would show none for the whole pause.
    if (percent == view.play_percent && seconds == view.play_seconds && duration == view.duration)
        return;
    view.play_seconds = seconds;
    view.duration = duration;
    view.play_percent = percent;
    refresh_area(video_controller_progress_area(GetClientSize().x, GetCharHeight()));
}

void wx_Video_Controller::set_download_progress(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == view.download_percent)
        return;
    view.download_percent = percent;
    refresh_area(video_controller_progress_area(GetClientSize().x, GetCharHeight()));
}

void wx_Video_Controller::refresh_area(const Layout_Rect& area)
{
    // Drawn by the paint handler only; the area is erased to white first.
    RefreshRect(to_wx(area));
}

void wx_Video_Controller::on_paint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    drawn_width = GetClientSize().GetWidth();
    draw_video_controller(dc, drawn_width, view, icons);
}

void wx_Video_Controller::on_left_click(wxMouseEvent& event)
{
    if (!attached_player())
        return;
    run(video_controller_action_at(event.GetX(), event.GetY(), drawn_width));
}

void wx_Video_Controller::run(Video_Controller_Action action)
{
    using Action = Video_Controller_Action;
    switch (action) {
    case Action::PREVIOUS: {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        wall->select_previous();
        break;
    }
    case Action::TOGGLE_PAUSE:
        player->toggle_pause();
        break;
    case Action::STOP:
        {
            std::lock_guard<std::recursive_mutex> lock(mutex);
            player->stop();
            // A time polled before the stop must not come back after it.
            renew_attachment();
        }
        set_play_icon(false);
        set_play_time(0, 0);
        set_download_progress(0);
        break;
    case Action::NEXT: {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        wall->select_next();
        break;
    }
    case Action::CLOSE: {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        wall->close_current();
        break;
    }
    case Action::HALF_SIZE:
        wall->set_size_mode(0);
        break;
    case Action::NORMAL_SIZE:
        wall->set_size_mode(1);
        break;
    case Action::DOUBLE_SIZE:
        wall->set_size_mode(2);
        break;
    case Action::FOURTH_SIZE:
        wall->set_size_mode(3);
        break;
    case Action::DOWNLOAD:
        wall->download_current();
        break;
    case Action::BOOKMARK:
        wall->bookmark_current();
        break;
    case Action::PROGRESS_BAR: // the player offers no seek
    case Action::NONE:
        break;
    }
}

void wx_Video_Controller::show_reported_state(int state)
{
    switch (state) {
    case PLAYER_STOPPED: {
        set_play_icon(false);
        // Ended or failed: the last time and marker stay, as a pass would
        // leave them (an ended player has no clock); only the stop button
        // clears them.
        Player_Reading reading;
        {
            std::lock_guard<std::recursive_mutex> lock(mutex);
            if (!player)
                break;
            reading = read_player();
        }
        show_polled(reading.play_ms, reading.duration, reading.download_percent);
        break;
    }
    case PLAYER_PAUSED:
        set_play_icon(false);
        break;
    case PLAYER_PLAYING:
        set_play_icon(true);
        break;
    default:
        break;
    }
}

void wx_Video_Controller::stop_update_thread()
{
    {
        std::lock_guard<std::mutex> lock(thread_mutex);
        stop_requested = true;
    }
    thread_signal.notify_all();
    if (thread.joinable())
        thread.join();
}

bool wx_Video_Controller::is_polling()
{
    std::lock_guard<std::mutex> lock(thread_mutex);
    return polling;
}

void wx_Video_Controller::wake_update_thread()
{
    {
        std::lock_guard<std::mutex> lock(thread_mutex);
        poll_wanted = true;
    }
    thread_signal.notify_all();
}

void wx_Video_Controller::update_thread_main()
{
    std::unique_lock<std::mutex> lock(thread_mutex);
    for (;;) {
        // Idle until something changes: no pass, no wake-up of any thread.
        polling = false;
        thread_signal.wait(lock, [this] { return stop_requested || poll_wanted; });
        polling = true;
        for (bool changing = true; changing;) {
            if (thread_signal.wait_for(lock, UPDATE_PERIOD, [this] { return stop_requested; }))
                return;
            // What the bar shows was set anew since the last pass: post
            // the next values whatever was posted before.
            const bool forget_posted = poll_wanted;
            poll_wanted = false;
            lock.unlock();
            changing = poll_player(forget_posted);
            lock.lock();
        }
    }
}

bool wx_Video_Controller::poll_player(bool forget_posted)
{
    std::uint64_t polled_generation;
    Player_Reading reading;
    {
        // Held only while the player is queried, never while anything
        // waits for the GUI thread.
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!player)
            return false;
        polled_generation = handover.generation();
        reading = read_player();
    }
    const bool changed = forget_posted || polled_generation != posted_generation
        || !(reading == posted);
    posted = reading;
    posted_generation = polled_generation;
    // Values of a player attached before the current one are dropped.
    if (changed) {
        handover.post(polled_generation, [this, reading] {
            show_polled(reading.play_ms, reading.duration, reading.download_percent);
        });
    }
    // A stopped player shows nothing more; a paused one only its download.
    switch (reading.phase) {
    case Player_Phase::stopped:
        return false;
    case Player_Phase::loading:
        return true;
    case Player_Phase::reading:
        break;
    }
    return reading.state != PLAYER_PAUSED || reading.download_percent < 100;
}

void wx_Video_Controller::show_polled(int play_ms, int duration, int percent)
{
    if (play_ms >= 0)
        set_play_time(play_ms / 1000, duration);
    set_download_progress(percent);
}
