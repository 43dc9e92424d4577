/*
 * Turns a feed request into the two texts the result list shows for it. status_title builds the
 * title shown while the request runs by plain concatenation. failure_line picks a translated
 * format and fills in the request's name. A request of any other kind gets an empty string from
 * both functions.
 */
#include "panes/video_box/feed_request.h"

#include "toolkit/toolkit_text.h"

#include <wx/translation.h>

std::string status_title(const Feed_Request& request)
{
    switch (request.kind) {
    case Feed_Request::SEARCH:
        return "Searching Video: " + request.name;
    case Feed_Request::USER_VIDEOS:
        return "Searching Author: " + request.name;
    case Feed_Request::STANDARD_FEED:
        return "Getting Feed: " + request.name;
    default:
        return std::string();
    }
}

std::string failure_line(const Feed_Request& request)
{
    wxString format;
    switch (request.kind) {
    case Feed_Request::SEARCH:
        format = _("Searching Video: %s failed");
        break;
    case Feed_Request::USER_VIDEOS:
        format = _("Searching Author: %s failed");
        break;
    case Feed_Request::STANDARD_FEED:
        format = _("Getting Feed: %s failed");
        break;
    default:
        return std::string();
    }
    // The name goes through wxString so that a UTF-8 name fills the printf-style format, and the
    // finished line comes back as UTF-8.
    return utf8_from_wx_string(wxString::Format(format, wx_string_from_utf8(request.name)));
}
