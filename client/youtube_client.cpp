/*
 * Construction and destruction of the client, the fixed standard feed list, escaping of query
 * values and the choice of how a transfer runs.
 */
#include "client/youtube_client.h"

#include "core/url/url.h"

YouTube_Client::YouTube_Client() = default;

YouTube_Client::~YouTube_Client()
{
    // parser starts null, so a client that never held one frees nothing.
    if (parser)
        XML_ParserFree(parser);
}

void YouTube_Client::get_standard_feeds(std::vector<Standard_Feed>& feeds)
{
    // Plain texts: nothing here is destroyed while the process exits.
    static const char* const table[][2] = {
        {"top_rated", "Top Rated"},         {"top_favorites", "Top Favorites"},
        {"most_viewed", "Most Viewed"},     {"most_popular", "Most Popular"},
        {"most_recent", "Most Recent"},     {"most_discussed", "Most Discussed"},
        {"most_linked", "Most Linked"},     {"most_responded", "Most Responded"},
    };
    // Appends, so entries already in feeds stay in front.
    for (const auto& feed : table)
        feeds.push_back({feed[0], feed[1]});
}

namespace {

// A "+" left as it is would reach the service as a blank.
const char* const ALSO_ESCAPED_IN_VALUES = "+";

} // namespace

void YouTube_Client::url_escape(std::string& text)
{
    URL::escape(text, ALSO_ESCAPED_IN_VALUES);
}

void YouTube_Client::append_url_escaped(std::string& out, const std::string& value)
{
    URL::append_escaped(out, value, ALSO_ESCAPED_IN_VALUES);
}

CURLcode YouTube_Client::perform(CURL* handle)
{
    // With a stop flag the transfer goes through running_transfer, which wake() can cut short;
    // without one, curl_easy_perform blocks until the transfer ends by itself.
    return stop_flag ? running_transfer.run(handle, *stop_flag) : curl_easy_perform(handle);
}
