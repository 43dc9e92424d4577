/*
 * Builds the play, download and add bitmaps from the included XPM images, in the same order as
 * Cell_Icons' fields.
 */
#include "panes/video_list/cell_icons.h"

#include "panes/video_list/icons/add.xpm"
#include "panes/video_list/icons/download.xpm"
#include "panes/video_list/icons/play.xpm"

Cell_Icons make_cell_icons()
{
    return {wxBitmap(play_xpm), wxBitmap(download_xpm), wxBitmap(add_xpm)};
}
