#include "player/wx_tv_wall.h"

#include "client/service_address.h"
#include "player/main_ui_panel.h"
#include "player/toolkit_layout.h"
#include "player/video_controller_link.h"
#include "player/video_controller_view.h"
#include "player/wx_flash_player.h"
#include "player/wx_video_controller.h"
#include "toolkit/brush_fill.h"
#include "toolkit/left_clicks.h"

#include <algorithm>
#include <mutex>
#include <wx/dcclient.h>
#include <wx/region.h>

namespace {

const wxColour frame_colours[] = {wxColour(0, 0, 0), wxColour(240, 228, 112)};

} // namespace

wx_TV_Wall::wx_TV_Wall(wxWindow* parent, Main_UI_Panel* panel)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxRAISED_BORDER | wxWANTS_CHARS, wxS("panel")),
      panel(panel)
{
    SetBackgroundColour(*wxBLACK);
    Bind(wxEVT_KEY_DOWN, &wx_TV_Wall::on_key_down, this);
    Bind(wxEVT_PAINT, &wx_TV_Wall::on_paint, this);
    Bind(wxEVT_SIZE, &wx_TV_Wall::on_size, this);
    Bind(wxEVT_RIGHT_DOWN, &wx_TV_Wall::on_right_down, this);
    bind_left_clicks(this, &wx_TV_Wall::on_left_click);
    set_multi_mode(false);
}

wx_TV_Wall::~wx_TV_Wall()
{
    // The players are child windows and would outlive the links they
    // report through.
    stop_all();
}

void wx_TV_Wall::set_controller(wx_Video_Controller* bar)
{
    controller = bar;
}

int wx_TV_Wall::get_player_state(int index) const
{
    return links.at(static_cast<size_t>(index))->get_state();
}

bool wx_TV_Wall::selected_is_player() const
{
    return selected >= 0 && selected < static_cast<int>(players.size());
}

void wx_TV_Wall::tear_down(wx_Flash_Player* player)
{
    player->destroy();
    player->Destroy();
}

bool wx_TV_Wall::play(const Video_Entry& video)
{
    // Never two players of one video, whatever form of its address came:
    // its player comes forward instead.
    const std::string identity = video_identity(video.video_url);
    for (size_t i = 0; i < entries.size(); ++i)
        if (video_identity(entries[i].video_url) == identity) {
            bring_forward(static_cast<int>(i), video);
            return false;
        }

    if (!multi_mode)
        close_current();

    auto link = std::make_unique<Video_Controller_Link>(controller);
    auto* player = new wx_Flash_Player(this, link.get());
    const int index = static_cast<int>(players.size());
    if (multi_mode) {
        player->Move(to_wx(wall_cell_position(index, columns)));
        player->resize(WALL_CELL_WIDTH, WALL_CELL_HEIGHT);
    } else {
        // Until its stream opens a player has no video size: it starts
        // empty at the centre and is laid out again when it reports.
        int width = 0;
        int height = 0;
        player->get_video_size(&width, &height);
        const Layout_Size size = single_mode_size(width, height, 1);
        player->Move(to_wx(centred_position(size, to_layout(GetClientSize()))));
        player->resize(size.width, size.height);
    }
    if (!player->play(video.video_url)) {
        tear_down(player);
        return false;
    }

    entries.push_back(video);
    if (controller) {
        controller->set_entry(video);
        controller->attach_player(player, link.get());
    }
    players.push_back(player);
    links.push_back(std::move(link));
    select(index);
    // Laid out at its video's size now if its stream opened already: the
    // report of that came before the bar attached the player, and was
    // dropped with the attachment it carried.
    set_size_mode(1);
    return true;
}

void wx_TV_Wall::bring_forward(int index, const Video_Entry& video)
{
    // A stopped player (played out, stopped or failed) plays again from the
    // address just given, which becomes its video's: its own may name a
    // host that was down when it failed.
    wx_Flash_Player* player = players[index];
    if (player->get_phase() == Player_Phase::stopped) {
        if (panel)
            panel->replace_video(entries[index], video);
        entries[index] = video;
        player->play(video.video_url);
        // The bar shows the video as given.
        if (index == selected)
            select(index);
    }
    // As if chosen: a paused player resumes, a playing one goes on.
    if (index == selected)
        player->resume();
    else
        switch_to(index);
}

void wx_TV_Wall::set_multi_mode(bool multi)
{
    multi_mode = multi;
    // Frames are highlighted in multi mode only.
    Refresh();
    const int count = static_cast<int>(players.size());
    if (!multi) {
        for (int i = 0; i < count; ++i) {
            if (i == selected)
                players[i]->resume();
            else
                players[i]->pause();
        }
        for (int i = 0; i < count; ++i)
            if (i != selected)
                players[i]->Hide();
        for (int i = 0; i < count; ++i)
            place_selected(i, 1);
        return;
    }
    for (wx_Flash_Player* player : players)
        player->resume();
    for (int i = 0; i < count; ++i) {
        players[i]->Show();
        players[i]->resize(WALL_CELL_WIDTH, WALL_CELL_HEIGHT);
        players[i]->Move(to_wx(wall_cell_position(i, columns)));
    }
}

void wx_TV_Wall::select(int index)
{
    if (index < 0 || index >= static_cast<int>(players.size())) {
        if (controller) {
            controller->set_entry(Video_Entry());
            controller->attach_player(nullptr, nullptr);
        }
        return;
    }
    wx_Flash_Player* player = players[index];
    player->activate_audio();
    player->Show();
    // In single mode only the selected player is seen, whichever steps
    // led here (a close selects the next player before a new one comes).
    if (!multi_mode)
        for (wx_Flash_Player* other : players)
            if (other != player)
                other->Hide();
    if (controller) {
        controller->set_entry(entries[index]);
        controller->attach_player(player, links[index].get());
    }
    if (panel)
        panel->select_video(entries[index]);
    if (index == selected)
        return;
    const int previous = selected;
    selected = index;
    // The two frames are drawn again by the paint handler.
    if (previous >= 0 && previous < static_cast<int>(players.size()))
        RefreshRect(to_wx(wall_cell_frame(previous, columns)));
    RefreshRect(to_wx(wall_cell_frame(index, columns)));
}

void wx_TV_Wall::switch_to(int index)
{
    if (index == selected || index < 0 || index >= static_cast<int>(players.size()))
        return;
    if (!multi_mode && selected_is_player()) {
        players[selected]->pause();
        players[selected]->Hide();
    }
    select(index);
    if (selected_is_player())
        players[selected]->resume();
    set_size_mode(1);
}

void wx_TV_Wall::select_previous()
{
    switch_to(std::max(selected - 1, 0));
}

void wx_TV_Wall::select_next()
{
    const int count = static_cast<int>(players.size());
    switch_to(selected + 1 < count ? selected + 1 : count - 1);
}

void wx_TV_Wall::close_current()
{
    if (!selected_is_player())
        return;
    // The bar's update pass queries the attached player under this lock:
    // the player goes and the next one is attached before it is released.
    std::unique_lock<std::recursive_mutex> lock;
    if (controller)
        lock = std::unique_lock<std::recursive_mutex>(controller->player_mutex());

    if (panel)
        panel->remove_video(entries[selected]);
    // The cells move: the whole wall is drawn again on black.
    Refresh();
    wx_Flash_Player* player = players[selected];
    std::unique_ptr<Video_Controller_Link> link = std::move(links[selected]);
    players.erase(players.begin() + selected);
    entries.erase(entries.begin() + selected);
    links.erase(links.begin() + selected);
    tear_down(player);

    const int count = static_cast<int>(players.size());
    for (int i = 0; i < count; ++i)
        players[i]->Move(to_wx(wall_cell_position(i, columns)));
    select(selected < count ? selected : count - 1);
}

void wx_TV_Wall::set_size_mode(int mode)
{
    place_selected(selected, mode);
}

void wx_TV_Wall::place_selected(int index, int mode)
{
    if (multi_mode || index < 0 || !selected_is_player())
        return;
    wx_Flash_Player* player = players[selected];
    int width = 0;
    int height = 0;
    player->get_video_size(&width, &height);
    const Layout_Size size = single_mode_size(width, height, mode);
    player->Move(to_wx(centred_position(size, to_layout(GetClientSize()))));
    player->resize(size.width, size.height);
}

void wx_TV_Wall::bookmark_current()
{
    if (selected_is_player() && panel)
        panel->bookmark_video(entries[selected]);
}

void wx_TV_Wall::download_current()
{
    if (selected_is_player() && panel)
        panel->download_video(entries[selected]);
}

void wx_TV_Wall::stop_all()
{
    if (players.empty())
        return;
    // Nothing may reach a player once its teardown starts: the bar lets go
    // of it and the lists are emptied first.
    if (controller)
        controller->attach_player(nullptr, nullptr);
    std::vector<wx_Flash_Player*> leaving;
    leaving.swap(players);
    std::vector<std::unique_ptr<Video_Controller_Link>> leaving_links;
    leaving_links.swap(links);
    entries.clear();
    for (wx_Flash_Player* player : leaving)
        player->destroy();
    for (wx_Flash_Player* player : leaving)
        player->Destroy();
}

void wx_TV_Wall::retile()
{
    if (!multi_mode)
        return;
    for (size_t i = 0; i < players.size(); ++i)
        players[i]->Move(to_wx(wall_cell_position(static_cast<int>(i), columns)));
    Refresh();
}

void wx_TV_Wall::draw_cell(wxDC& dc, int index)
{
    const wxColour& colour = frame_colours[multi_mode && index == selected ? 1 : 0];
    // The frame around the player's place; the player window covers the
    // rest of the cell and draws itself.
    for (const Layout_Rect& strip : wall_cell_frame_strips(index, columns))
        fill_with_brush(dc, to_wx(strip), colour);
}

void wx_TV_Wall::draw_region(wxDC& dc, int x1, int y1, int x2, int y2)
{
    const Wall_Cell_Range range =
        wall_cells_in(x1, y1, x2, y2, columns, static_cast<int>(players.size()));
    for (int index = range.first; index <= range.last; ++index)
        draw_cell(dc, index);
}

void wx_TV_Wall::on_paint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    for (wxRegionIterator rect(GetUpdateRegion()); rect; ++rect)
        draw_region(dc, rect.GetX(), rect.GetY(), rect.GetX() + rect.GetWidth() - 1,
                    rect.GetY() + rect.GetHeight() - 1);
}

void wx_TV_Wall::on_size(wxSizeEvent& event)
{
    const int new_columns = wall_columns(event.GetSize().GetWidth());
    if (new_columns != columns) {
        columns = new_columns;
        retile();
    }
    // In single mode the selected player stays in the middle, at its size.
    if (!multi_mode && selected_is_player()) {
        wx_Flash_Player* player = players[selected];
        player->Move(
            to_wx(centred_position(to_layout(player->GetSize()), to_layout(GetClientSize()))));
    }
    event.Skip();
}

void wx_TV_Wall::on_left_click(wxMouseEvent& event)
{
    SetFocus();
    const int index =
        wall_cell_at(event.GetX(), event.GetY(), columns, static_cast<int>(players.size()));
    if (index >= 0)
        select(index);
}

void wx_TV_Wall::on_right_down(wxMouseEvent&)
{
    SetFocus();
}

void wx_TV_Wall::on_key_down(wxKeyEvent& event)
{
    SetFocus();
    if (selected < 0)
        return;
    select(wall_key_target(wall_key_of(event.GetKeyCode()), selected,
                           static_cast<int>(players.size()), columns));
}
