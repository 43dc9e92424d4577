/*
 * Sorts feed video lists by a numeric key per order, and maps the standard feed ids to their title
 * and order. Catalogue order leaves the list untouched; every other order sorts descending,
 * stably.
 */
#include "service/video_order.h"

#include <algorithm>

namespace {

// The sort key; larger first.
double key_of(const Catalogue_Video& video, Video_Order order)
{
    switch (order) {
    case Video_Order::View_Count:
        return video.view_count;
    case Video_Order::Published:
        return static_cast<double>(video.published);
    case Video_Order::Rating:
        // Unrated videos score 0, which puts them after any rated one with a positive average.
        return video.rater_count ? video.rating_average : 0.0;
    case Video_Order::Favorites:
        return video.favorite_count;
    case Video_Order::Popularity:
        // Unrated videos count their views alone: 100 views at 4.5 from raters scores 450, while
        // 100 unrated views score 100.
        return video.view_count * (video.rater_count ? video.rating_average : 1.0);
    case Video_Order::Comments:
        return video.comment_count;
    case Video_Order::Links:
        return video.link_count;
    case Video_Order::Responses:
        return video.response_count;
    case Video_Order::Catalogue:
        break;
    }
    return 0;
}

} // namespace

void sort_videos(Video_List& videos, Video_Order order)
{
    if (order == Video_Order::Catalogue)
        return;
    // stable_sort with > puts larger keys first and keeps the incoming order among ties.
    std::stable_sort(videos.begin(), videos.end(),
                     [order](const Catalogue_Video* a, const Catalogue_Video* b) {
                         return key_of(*a, order) > key_of(*b, order);
                     });
}

const Standard_Feed_Kind* find_standard_feed(const std::string& id)
{
    // The table is static, so the returned pointer stays valid for the whole program; lookup is a
    // linear scan on the exact id.
    static const Standard_Feed_Kind feeds[] = {
        {"top_rated", "Top Rated", Video_Order::Rating},
        {"top_favorites", "Top Favorites", Video_Order::Favorites},
        {"most_viewed", "Most Viewed", Video_Order::View_Count},
        {"most_popular", "Most Popular", Video_Order::Popularity},
        {"most_recent", "Most Recent", Video_Order::Published},
        {"most_discussed", "Most Discussed", Video_Order::Comments},
        {"most_linked", "Most Linked", Video_Order::Links},
        {"most_responded", "Most Responded", Video_Order::Responses},
    };
    for (const Standard_Feed_Kind& feed : feeds)
        if (id == feed.id)
            return &feed;
    return nullptr;
}
