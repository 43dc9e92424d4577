#pragma once
// The media: "/get_video?video_id=ID&t=TOKEN" serves the video's FLV, and
// "/vi/ID/N.jpg" its thumbnails (0 the large one, 1 to 3 small ones).

#include "service/catalogue.h"
#include "service/media_files.h"
#include "service/service_message.h"

// Answers a request for a video or a thumbnail; false for any other path.
bool answer_media(const Catalogue& catalogue, const Media_Store& media,
                  const Service_Request& request, Service_Reply& reply);
