#include "player/wx_flash_player.h"

// First form: the panel window and its idle queries, so the wall can be
// built against it; playback joins as the engine lands.

wx_Flash_Player::wx_Flash_Player(wxWindow* parent, Video_Controller_Link*)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxRAISED_BORDER,
              wxString::FromUTF8("panel"))
{
    SetBackgroundColour(*wxBLACK);
}

wx_Flash_Player::~wx_Flash_Player() = default;

bool wx_Flash_Player::destroy() { return true; }
bool wx_Flash_Player::play(const std::string&) { return false; }
void wx_Flash_Player::stop() {}
void wx_Flash_Player::pause() {}
void wx_Flash_Player::resume() {}
void wx_Flash_Player::toggle_pause() {}
void wx_Flash_Player::activate_audio() {}
void wx_Flash_Player::resize(int width, int height) { SetSize(width, height); }

void wx_Flash_Player::get_video_size(int* width, int* height)
{
    *width = 0;
    *height = 0;
}

int wx_Flash_Player::get_play_time() { return -1; }
int wx_Flash_Player::get_duration() { return 0; }
int wx_Flash_Player::get_received_bytes() { return -1; }
int wx_Flash_Player::get_content_length() { return -1; }
