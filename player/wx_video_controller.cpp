#include "player/wx_video_controller.h"

#include "player/video_controller_link.h"
#include "player/wx_flash_player.h"
#include "player/wx_tv_wall.h"

#include <algorithm>
#include <chrono>
#include <wx/dcclient.h>

namespace {

constexpr auto UPDATE_PERIOD = std::chrono::milliseconds(500);

} // namespace

wx_Video_Controller::wx_Video_Controller(wxWindow* parent, wx_TV_Wall* wall)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxS("panel")), wall(wall)
{
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_PAINT, &wx_Video_Controller::on_paint, this);
    Bind(wxEVT_LEFT_DOWN, &wx_Video_Controller::on_left_down, this);
    Bind(EVT_PLAYER_STATE_REPORT, &wx_Video_Controller::on_state_report, this);
    // The initial size is also the least the layout may give it.
    SetInitialSize(wxSize(CONTROLLER_WIDTH, CONTROLLER_HEIGHT));
    thread = std::thread(&wx_Video_Controller::update_thread_main, this);
}

wx_Video_Controller::~wx_Video_Controller()
{
    stop_update_thread();
}

void wx_Video_Controller::attach_player(wx_Flash_Player* new_player,
                                        const Video_Controller_Link* link)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        player = new_player;
        ++generation;
    }
    attached_link_id = link ? link->id : 0;
    wxClientDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    draw_on(dc);
}

wx_Flash_Player* wx_Video_Controller::attached_player()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return player;
}

void wx_Video_Controller::set_entry(const Video_Entry& video)
{
    entry = video;
    view.title = video_title_or_path(video);
}

void wx_Video_Controller::set_play_icon(bool pause)
{
    view.show_pause = pause;
    // A state change puts the selected player back to its normal size.
    if (wall)
        wall->set_size_mode(1);
    redraw();
}

void wx_Video_Controller::set_play_time(int seconds, int duration)
{
    const int percent = play_percent_of(seconds, duration);
    // The duration alone is not compared: a new one shows with the next
    // change of the seconds.
    if (percent == view.play_percent && seconds == view.play_seconds)
        return;
    view.play_seconds = seconds;
    view.duration = duration;
    view.play_percent = percent;
    redraw();
}

void wx_Video_Controller::set_download_progress(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == view.download_percent)
        return;
    view.download_percent = percent;
    redraw();
}

void wx_Video_Controller::redraw()
{
    wxClientDC dc(this);
    draw_on(dc);
}

void wx_Video_Controller::draw_on(wxDC& dc)
{
    drawn_width = GetClientSize().GetWidth();
    draw_video_controller(dc, drawn_width, view, icons);
}

void wx_Video_Controller::on_paint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    draw_on(dc);
}

void wx_Video_Controller::on_left_down(wxMouseEvent& event)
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

void wx_Video_Controller::on_state_report(wxThreadEvent& event)
{
    // Every player reports to this bar; only the attached one's reports
    // may switch the icon.
    if (attached_link_id == 0 || static_cast<std::uint64_t>(event.GetExtraLong()) != attached_link_id)
        return;
    switch (event.GetInt()) {
    case PLAYER_STOPPED:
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
        std::lock_guard<std::mutex> lock(stop_mutex);
        stop_requested = true;
    }
    stop_signal.notify_all();
    if (thread.joinable())
        thread.join();
}

void wx_Video_Controller::update_thread_main()
{
    std::unique_lock<std::mutex> stop_lock(stop_mutex);
    while (!stop_signal.wait_for(stop_lock, UPDATE_PERIOD, [this] { return stop_requested; })) {
        stop_lock.unlock();
        poll_player();
        stop_lock.lock();
    }
}

void wx_Video_Controller::poll_player()
{
    std::uint64_t polled_generation;
    int play_ms;
    int duration = 0;
    int percent;
    {
        // Held only while the player is queried, never while anything
        // waits for the GUI thread.
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (!player)
            return;
        polled_generation = generation;
        play_ms = player->get_play_time();
        if (play_ms >= 0)
            duration = player->get_duration();
        percent = download_percent_of(player->get_received_bytes(), player->get_content_length());
    }
    CallAfter([this, polled_generation, play_ms, duration, percent] {
        show_polled(polled_generation, play_ms, duration, percent);
    });
}

void wx_Video_Controller::show_polled(std::uint64_t polled_generation, int play_ms, int duration,
                                      int percent)
{
    // Values of a player attached before the current one are dropped.
    if (polled_generation != generation)
        return;
    if (play_ms >= 0)
        set_play_time(play_ms / 1000, duration);
    set_download_progress(percent);
}
