#pragma once
// The area where the videos play: one player per opened video, in opening
// order, either all at once in a grid of cells (multi mode) or only the
// selected one, centred at its video's size (single mode).

#include "client/video_entry.h"

#include <memory>
#include <vector>
#include <wx/panel.h>

class Main_UI_Panel;
class wx_Flash_Player;
class wx_Video_Controller;
struct Video_Controller_Link;

class wx_TV_Wall : public wxPanel {
public:
    wx_TV_Wall(wxWindow* parent, Main_UI_Panel* panel);
    ~wx_TV_Wall() override;

    // The bar must outlive the wall's players: the centre pane stops them
    // before its child windows go.
    void set_controller(wx_Video_Controller* bar);

    // False when the video is already on the wall, by whatever address
    // (its player is then selected as switch_to does, and resumed; one that
    // stopped plays again from this address), or the player cannot start it.
    bool play(const Video_Entry& video);
    void set_multi_mode(bool multi);
    void select(int index);
    // Selection by the user: in single mode the player left behind is
    // paused and hidden. An index that names no player does nothing.
    void switch_to(int index);
    void select_previous();
    void select_next();
    void close_current();
    // 0 half, 1 normal, 2 double, 3 as normal.
    void set_size_mode(int mode);
    void place_selected(int index, int mode);
    void bookmark_current();
    void download_current();
    // Tears every player down; the wall is empty afterwards.
    void stop_all();
    void retile();
    // The frames of the cells that meet the rectangle from (x1, y1) to
    // (x2, y2), highlighted for the selected one in multi mode: what the
    // paint handler draws behind the players.
    void draw_region(wxDC& dc, int x1, int y1, int x2, int y2);

    const std::vector<wx_Flash_Player*>& get_players() const { return players; }
    const std::vector<Video_Entry>& get_entries() const { return entries; }
    int get_selected() const { return selected; }
    bool is_multi_mode() const { return multi_mode; }
    int get_columns() const { return columns; }
    // The last state player `index` reported.
    int get_player_state(int index) const;

private:
    bool selected_is_player() const;
    // Player `index`, of the same video as `video`, comes forward as if
    // chosen.
    void bring_forward(int index, const Video_Entry& video);
    void tear_down(wx_Flash_Player* player);
    void draw_cell(wxDC& dc, int index);

    void on_paint(wxPaintEvent& event);
    void on_size(wxSizeEvent& event);
    void on_left_click(wxMouseEvent& event);
    void on_right_down(wxMouseEvent& event);
    void on_key_down(wxKeyEvent& event);

    // players[i], entries[i] and links[i] belong together.
    std::vector<wx_Flash_Player*> players;
    std::vector<Video_Entry> entries;
    std::vector<std::unique_ptr<Video_Controller_Link>> links;
    wx_Video_Controller* controller = nullptr;
    Main_UI_Panel* const panel;
    int selected = -1;
    bool multi_mode = false;
    int columns = 1;
};
