/*
 * Serializes a Feed_Page into a one-line Atom document with GData, openSearch, media and yt
 * elements. feed_document writes the feed header, paging links and counts, then one entry per
 * video; entry calls media_group, which calls thumbnail. Markup is built by string concatenation:
 * element and attribute names are literals, and text and attribute values pass through xml_escape.
 * Every absolute address is built from the given host, so the document points back at that host.
 */
#include "service/feed_document.h"

#include "service/url_text.h"
#include "service/xml_text.h"

#include <cstdio>

namespace {

const char namespaces[] =
    "xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/' "
    "xmlns:openSearch='http://a9.com/-/spec/opensearchrss/1.0/' "
    "xmlns:gd='http://schemas.google.com/g/2005' xmlns:yt='http://gdata.youtube.com/schemas/2007'";

const char kind_category[] = "<category scheme='http://schemas.google.com/g/2005#kind' "
                             "term='http://gdata.youtube.com/schemas/2007#video'/>";

// An attribute in single quotes, with a leading blank.
std::string attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "='" + xml_escape(value) + "'";
}

std::string element(const char* name, const std::string& text)
{
    // Escapes only the text; name is written as is.
    return std::string("<") + name + ">" + xml_escape(text) + "</" + name + ">";
}

std::string link(const char* rel, const char* type, const std::string& href)
{
    return std::string("<link") + attribute("rel", rel) + attribute("type", type) +
           attribute("href", href) + "/>";
}

std::string rating_text(double average)
{
    char text[32];
    // %.6g keeps up to six significant digits and drops trailing zeros: 3.14159 stays, 5.0 becomes
    // '5' and 4.123456 becomes '4.12346'.
    std::snprintf(text, sizeof text, "%.6g", average);
    return text;
}

std::string user_address(const std::string& host, const std::string& name)
{
    return "http://" + host + "/feeds/api/users/" + name;
}

std::string clip_time(int seconds)
{
    char text[32];
    // The hours field is always 00, so 95 seconds gives '00:01:35'; minutes are not wrapped at 60.
    std::snprintf(text, sizeof text, "00:%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string thumbnail(const std::string& host, const Catalogue_Video& video, int number)
{
    // Thumbnail 0 takes the first media thumbnail's size and the rest the second's. Thumbnail 0's
    // time is the clip's middle, and numbers 1 to 3 fall at quarters, so a 120-second clip gives
    // 00:01:00, 00:00:30, 00:01:00 and 00:01:30.
    const Media_Thumbnail& picture =
        number == 0 ? media_thumbnails()[0] : media_thumbnails()[1];
    int seconds = video.media->seconds;
    return "<media:thumbnail" + attribute("url", thumbnail_address(host, video, number)) +
           attribute("height", std::to_string(picture.height)) +
           attribute("width", std::to_string(picture.width)) +
           attribute("time", clip_time(number == 0 ? seconds / 2 : seconds * number / 4)) + "/>";
}

std::string media_group(const std::string& host, const Catalogue_Video& video)
{
    std::string seconds = std::to_string(video.media->seconds);
    std::string xml = "<media:group>";
    xml += "<media:category" + attribute("label", video.category) +
           attribute("scheme", "http://gdata.youtube.com/schemas/2007/categories.cat") + ">" +
           xml_escape(video.category) + "</media:category>";
    // The first content item is the player address, marked as default with format 5. The second is
    // an RTSP 3GP stream with format 1 and no isDefault.
    xml += "<media:content" + attribute("url", player_address(host, video)) +
           attribute("type", "application/x-shockwave-flash") + attribute("medium", "video") +
           attribute("isDefault", "true") + attribute("expression", "full") +
           attribute("duration", seconds) + attribute("yt:format", "5") + "/>";
    xml += "<media:content" + attribute("url", "rtsp://" + host + "/" + video.id + "/video.3gp") +
           attribute("type", "video/3gpp") + attribute("medium", "video") +
           attribute("expression", "full") + attribute("duration", seconds) +
           attribute("yt:format", "1") + "/>";
    xml += "<media:description type='plain'>" + xml_escape(video.description) +
           "</media:description>";
    xml += element("media:keywords", video.keywords);
    xml += "<media:player" + attribute("url", watch_address(host, video)) + "/>";
    // Four thumbnails, numbered 0 to 3, each addressed through thumbnail_address.
    for (int number = 0; number < 4; ++number)
        xml += thumbnail(host, video, number);
    xml += "<media:title type='plain'>" + xml_escape(video.title) + "</media:title>";
    xml += "<yt:duration" + attribute("seconds", seconds) + "/>";
    xml += "</media:group>";
    return xml;
}

std::string entry(const std::string& host, const Catalogue_Video& video)
{
    std::string video_feed = "http://" + host + "/feeds/api/videos/" + video.id;
    std::string xml = "<entry>";
    xml += element("id", "tag:youtube.com,2008:video:" + video.id);
    xml += element("published", feed_time(video.published));
    // The publication time plus 30 days, 2,592,000 seconds.
    xml += element("updated", feed_time(video.published + 86400 * 30));
    xml += kind_category;
    xml += "<category scheme='http://gdata.youtube.com/schemas/2007/categories.cat'" +
           attribute("term", video.category) + attribute("label", video.category) + "/>";
    xml += "<title type='text'>" + xml_escape(video.title) + "</title>";
    xml += "<content type='text'>" + xml_escape(video.description) + "</content>";
    xml += link("alternate", "text/html", watch_address(host, video));
    xml += link("http://gdata.youtube.com/schemas/2007#video.related", "application/atom+xml",
                video_feed + "/related");
    xml += link("self", "application/atom+xml", video_feed);
    xml += "<author>" + element("name", video.author) +
           element("uri", user_address(host, video.author)) + "</author>";
    xml += "<gd:comments><gd:feedLink" + attribute("href", video_feed + "/comments") +
           attribute("countHint", std::to_string(video.comment_count)) + "/></gd:comments>";
    xml += media_group(host, video);
    // An unrated video, with rater_count 0, gets no gd:rating element at all.
    if (video.rater_count)
        xml += "<gd:rating" + attribute("average", rating_text(video.rating_average)) +
               attribute("max", "5") + attribute("min", "1") +
               attribute("numRaters", std::to_string(video.rater_count)) +
               attribute("rel", "http://schemas.google.com/g/2005#overall") + "/>";
    xml += "<yt:statistics" + attribute("favoriteCount", std::to_string(video.favorite_count)) +
           attribute("viewCount", std::to_string(video.view_count)) + "/>";
    xml += "</entry>";
    return xml;
}

std::string page_address(const std::string& host, const Feed_Page& page, size_t start_index)
{
    // links_query is appended as given, so it must arrive already percent-escaped. Start 26, 25
    // per page and 'vq=cat' give '...?start-index=26&max-results=25&vq=cat'.
    std::string address = "http://" + host + page.feed_path +
                          "?start-index=" + std::to_string(start_index) +
                          "&max-results=" + std::to_string(page.items_per_page);
    if (!page.links_query.empty())
        address += "&" + page.links_query;
    return address;
}

} // namespace

std::string player_address(const std::string& host, const Catalogue_Video& video)
{
    return "http://" + host + "/v/" + video.id + "?version=3&f=videos";
}

std::string watch_address(const std::string& host, const Catalogue_Video& video)
{
    return "http://" + host + "/watch?v=" + video.id;
}

std::string thumbnail_address(const std::string& host, const Catalogue_Video& video, int number)
{
    return "http://" + host + "/vi/" + video.id + "/" + std::to_string(number) + ".jpg";
}

std::string feed_document(const Feed_Page& page, const std::string& host)
{
    std::string feed_address = "http://" + host + page.feed_path;
    std::string xml = "<?xml version='1.0' encoding='UTF-8'?>";
    xml += std::string("<feed ") + namespaces + ">";
    xml += element("id", feed_address);
    // A fixed timestamp, so the document does not depend on the clock.
    xml += element("updated", feed_time(1356998400)); // 2013-01-01
    xml += kind_category;
    xml += "<title type='text'>" + xml_escape(page.title) + "</title>";
    xml += element("logo", "http://" + host + "/img/logo.gif");
    xml += link("alternate", "text/html", "http://" + host + "/");
    xml += link("http://schemas.google.com/g/2005#feed", "application/atom+xml", feed_address);
    xml += link("self", "application/atom+xml", page_address(host, page, page.start_index));
    // Steps back one page but never below 1: start 60 with 25 per page links to 35, while start 20
    // or 25 links to 1.
    if (page.start_index > 1)
        xml += link("previous", "application/atom+xml",
                    page_address(host, page,
                                 page.start_index > page.items_per_page
                                     ? page.start_index - page.items_per_page
                                     : 1));
    // A next link appears only if its first item exists. Start 1, 25 per page and 26 results link
    // to 26, but 25 results give no next link. With zero items per page there is never a next
    // link, which would otherwise point at the same page.
    if (page.items_per_page > 0 && page.start_index + page.items_per_page <= page.total_results)
        xml += link("next", "application/atom+xml",
                    page_address(host, page, page.start_index + page.items_per_page));
    // An uploads page names its author with a user feed address; every other page names the
    // service.
    if (page.author_name.empty())
        xml += "<author>" + element("name", "Video service") +
               element("uri", "http://" + host + "/") + "</author>";
    else
        xml += "<author>" + element("name", page.author_name) +
               element("uri", user_address(host, page.author_name)) + "</author>";
    xml += "<generator version='2.1'" + attribute("uri", "http://" + host) +
           ">Stand-in data API</generator>";
    xml += element("openSearch:totalResults", std::to_string(page.total_results));
    xml += element("openSearch:startIndex", std::to_string(page.start_index));
    xml += element("openSearch:itemsPerPage", std::to_string(page.items_per_page));
    // Each entry pointer is dereferenced, so it must point at a live catalogue video.
    for (const Catalogue_Video* video : page.entries)
        xml += entry(host, *video);
    xml += "</feed>";
    return xml;
}
