#include "panes/video_box/feed_request.h"

#include "core/text/toolkit_text.h"

#include <wx/translation.h>

std::string status_title(const Feed_Request& request)
{
    switch (request.kind) {
    case Feed_Request::VIDEOS:
        return "Searching Video: " + request.text;
    case Feed_Request::AUTHOR:
        return "Searching Author: " + request.text;
    case Feed_Request::FEED:
        return "Getting Feed: " + request.text;
    default:
        return std::string();
    }
}

std::string failure_line(const Feed_Request& request)
{
    wxString format;
    switch (request.kind) {
    case Feed_Request::VIDEOS:
        format = _("Searching Video: %s failed");
        break;
    case Feed_Request::AUTHOR:
        format = _("Searching Author: %s failed");
        break;
    case Feed_Request::FEED:
        format = _("Getting Feed: %s failed");
        break;
    default:
        return std::string();
    }
    return utf8_from_wx_string(wxString::Format(format, wx_string_from_utf8(request.text)));
}
