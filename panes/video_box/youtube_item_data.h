#pragma once
// What a feed node or a bookmark node of the Video Box tree stands for.

#include <string>
#include <wx/treebase.h>

class wxYouTube_ItemData : public wxTreeItemData {
public:
    // A standard feed's node.
    explicit wxYouTube_ItemData(const std::string& feed_id) : feed_id(feed_id) {}
    // The node of the bookmark at that position of the store.
    explicit wxYouTube_ItemData(int bookmark_index) : bookmark_index(bookmark_index) {}

    const std::string& get_feed_id() const { return feed_id; }
    // -1 for a feed node.
    int get_bookmark_index() const { return bookmark_index; }

private:
    std::string feed_id;
    int bookmark_index = -1;
};
