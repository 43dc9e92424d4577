#include "app/frame_size.h"

#include <algorithm>

namespace {

// The client width the docks take besides the three pane windows across:
// two left docks with their sashes, and a border on both sides of each of
// the three panes.
int width_chrome(const Frame_Chrome& chrome)
{
    return 2 * chrome.sash + 6 * chrome.pane_border;
}

// The client height besides the toolbar, the middle row's windows and the
// download window: the toolbar's sash, and the download dock's caption,
// borders and sash.
int height_chrome(const Frame_Chrome& chrome)
{
    return chrome.sash + chrome.sash + chrome.caption + 2 * chrome.pane_border;
}

// The middle row's least height: the centre pane's, or a captioned side
// pane's, whichever needs more.
int middle_minimum(const Frame_Chrome& chrome, const Frame_Pane_Sizes& wanted)
{
    const int side = std::max({wanted.video_box_min.y, wanted.video_list_min.y, wanted.side_content_height})
        + chrome.caption;
    return std::max({wanted.main_min.y, wanted.main_content_height, side}) + 2 * chrome.pane_border;
}

int clamp(int value, int least, int most)
{
    return std::max(least, std::min(value, most));
}

} // namespace

Frame_Size_Plan plan_frame_size(const wxSize& work_area, const Frame_Chrome& chrome,
                                const Frame_Pane_Sizes& wanted)
{
    const int box_min = wanted.video_box_min.x;
    const int list_min = wanted.video_list_min.x;
    const int main_min = wanted.main_min.x;
    // A tree of long bookmark titles gets no more than a quarter.
    const int box_wanted = std::max(std::min(wanted.video_box_width, work_area.x / 4), box_min);
    const int list_wanted = std::max(wanted.video_list_width, list_min);
    const int list_row_wanted = std::max(wanted.video_list_row_width, list_wanted);
    const int main_wanted = std::max(wanted.main_width, main_min);
    const int download_wanted = std::max(wanted.download_height, wanted.download_min.y);

    const wxSize min_client(box_min + list_min + main_min + width_chrome(chrome),
                            wanted.toolbar_height + middle_minimum(chrome, wanted)
                                + wanted.download_min.y + height_chrome(chrome));
    const int wanted_across = std::max(box_wanted + list_wanted + main_min,
                                       box_wanted + list_row_wanted + main_wanted);
    const wxSize wanted_client(wanted_across + width_chrome(chrome),
                               wanted.toolbar_height + middle_minimum(chrome, wanted)
                                   + download_wanted + height_chrome(chrome));

    Frame_Size_Plan plan;
    plan.minimum = min_client + chrome.frame_extra;
    const wxSize least = wanted_client + chrome.frame_extra;
    const int width = std::max({work_area.x * 8 / 10, 1024, least.x});
    const int height = std::max({work_area.y * 8 / 10, 700, least.y});
    plan.frame.x = std::max(std::min(width, work_area.x), plan.minimum.x);
    plan.frame.y = std::max(std::min(height, work_area.y), plan.minimum.y);

    const wxSize client = plan.frame - chrome.frame_extra;
    const int side_room = client.x - width_chrome(chrome) - main_min;
    plan.video_box_width = clamp(side_room - list_min, box_min, box_wanted);
    plan.video_list_width = clamp(side_room - plan.video_box_width, list_min, list_wanted);
    const int beside_main_wanted = client.x - width_chrome(chrome) - main_wanted - plan.video_box_width;
    plan.video_list_width = std::max(plan.video_list_width, std::min(beside_main_wanted, list_row_wanted));
    plan.download_height = clamp(client.y - wanted.toolbar_height - middle_minimum(chrome, wanted)
                                     - height_chrome(chrome),
                                 wanted.download_min.y, download_wanted);
    return plan;
}
