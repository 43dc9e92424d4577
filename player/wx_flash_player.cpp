#include "player/wx_flash_player.h"

#include "core/url/address_scheme.h"
#include "player/playback/playback_engine.h"
#include "player/video_controller_link.h"
#include "player/wx_video_screen.h"

#include <algorithm>
#include <climits>
#include <wx/sizer.h>

namespace {

int clamped(std::int64_t value)
{
    return static_cast<int>(std::min<std::int64_t>(value, INT_MAX));
}

} // namespace

wx_Flash_Player::wx_Flash_Player(wxWindow* parent, Video_Controller_Link* controller_link)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxRAISED_BORDER,
              wxString::FromUTF8("panel")),
      controller_link(controller_link)
{
    create_screen();
    Bind(wxEVT_PAINT, &wx_Flash_Player::on_paint, this);
    SetBackgroundColour(*wxBLACK);

    Playback_Engine::Reports reports;
    reports.opened = [this](bool paused) {
        stream_opened = true;
        report(paused ? PLAYER_PAUSED : PLAYER_PLAYING);
    };
    // The demux thread never waits for the GUI thread: the stop is posted,
    // and dropped with the panel if it goes first.
    reports.ended = [this](std::uint64_t generation) {
        handover.post(generation, [this] { stop_at_end(); });
    };
    engine = std::make_unique<Playback_Engine>(screen, std::move(reports));
}

wx_Flash_Player::~wx_Flash_Player()
{
    // The present thread draws on the screen, a child window destroyed
    // after this body: every thread ends first.
    destroy();
}

void wx_Flash_Player::create_screen()
{
    screen = new wx_Video_Screen(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(screen, 0, 0, 0);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    Fit();
}

void wx_Flash_Player::on_paint(wxPaintEvent& event)
{
    event.Skip();
}

bool wx_Flash_Player::destroy()
{
    if (!engine)
        return true;
    stop();
    engine->shut_down();
    std::unique_ptr<Playback_Engine> ended;
    {
        std::lock_guard<std::mutex> lock(engine_mutex);
        ended = std::move(engine);
    }
    return true; // `ended` takes the decoder and player threads with it
}

bool wx_Flash_Player::play(const std::string& url)
{
    if (url.empty() || !engine)
        return false;
    current_url = url;
    stop();
    // No report of the play before can come any more: it has stopped.
    stream_opened = false;
    screen->show_loading();
    // The page is fetched on the demux thread: a stalled service never
    // holds the window, and a stop or a new play ends the fetch at once.
    handover.set_generation(engine->request_play(url, is_http_address(url)));
    return true;
}

void wx_Flash_Player::stop()
{
    handover.set_generation(0);
    if (engine)
        engine->stop();
    screen->clear();
    report(PLAYER_STOPPED);
}

void wx_Flash_Player::stop_at_end()
{
    // A play that ran leaves the white area; one whose page could not be
    // resolved or whose stream could not be opened says why nothing plays.
    const bool failed = !stream_opened;
    stop();
    if (failed)
        screen->show_cannot_play();
}

Player_Phase wx_Flash_Player::get_phase()
{
    std::lock_guard<std::mutex> lock(engine_mutex);
    if (!engine)
        return Player_Phase::stopped;
    if (engine->is_loading())
        return Player_Phase::loading;
    return engine->is_reading_stopped() ? Player_Phase::stopped : Player_Phase::reading;
}

int wx_Flash_Player::reported_state() const
{
    return controller_link ? controller_link->get_state() : PLAYER_STOPPED;
}

void wx_Flash_Player::pause()
{
    // A stopped player has nothing to pause; a loading one opens paused.
    if (get_phase() == Player_Phase::stopped)
        return;
    engine->pause();
    report(PLAYER_PAUSED);
}

void wx_Flash_Player::resume()
{
    if (get_phase() == Player_Phase::stopped) {
        // Ended or stopped: a fresh start from the same address.
        if (play(current_url))
            report(PLAYER_PLAYING);
        return;
    }
    // A loading play goes on; it is not started again.
    engine->resume();
    report(PLAYER_PLAYING);
}

void wx_Flash_Player::toggle_pause()
{
    const Player_Phase phase = get_phase();
    // While a play loads, the icon it last reported decides, so a click
    // always does what the button shows.
    const bool paused = phase == Player_Phase::loading ? reported_state() != PLAYER_PLAYING
                                                       : engine && engine->is_paused();
    if (phase == Player_Phase::stopped || paused)
        resume();
    else
        pause();
}

void wx_Flash_Player::activate_audio()
{
    if (!engine)
        return;
    engine->audio().activate();
    // What the panel does, so a stopped panel is never reported playing.
    if (get_phase() == Player_Phase::stopped)
        report(PLAYER_STOPPED);
    else
        report(engine->is_paused() ? PLAYER_PAUSED : PLAYER_PLAYING);
}

void wx_Flash_Player::resize(int width, int height)
{
    SetSize(width, height);
    // Held at this size through the panel's later layouts too (a move of
    // the panel lays it out again), which would shrink it to nothing.
    screen->SetMinSize(wxSize(width, height));
    screen->SetSize(width, height);
    // A play that ended leaves the white area of its last picture; its
    // stop puts a player of another size mode back to normal, and the
    // white area grows with it instead of floating in a larger outline.
    if (!current_url.empty() && get_phase() == Player_Phase::stopped)
        screen->cover_with_white_area(wxSize(width, height));
    // A paused player draws its still picture again at the new size.
    if (engine)
        engine->set_output_size(width, height);
}

void wx_Flash_Player::get_video_size(int* width, int* height)
{
    *width = engine ? engine->pictures().get_width() : 0;
    *height = engine ? engine->pictures().get_height() : 0;
}

int wx_Flash_Player::get_play_time()
{
    std::lock_guard<std::mutex> lock(engine_mutex);
    return engine ? engine->get_play_time() : -1;
}

int wx_Flash_Player::get_duration()
{
    std::lock_guard<std::mutex> lock(engine_mutex);
    return engine ? engine->get_duration() : 0;
}

int wx_Flash_Player::get_received_bytes()
{
    std::lock_guard<std::mutex> lock(engine_mutex);
    return engine ? clamped(engine->get_received_bytes()) : -1;
}

int wx_Flash_Player::get_content_length()
{
    std::lock_guard<std::mutex> lock(engine_mutex);
    return engine ? clamped(engine->get_content_length()) : -1;
}

void wx_Flash_Player::report(int state)
{
    if (controller_link)
        controller_link->set_state(state);
}
