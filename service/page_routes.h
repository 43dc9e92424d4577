#pragma once
// The web host's video pages: "/watch?v=ID", and the player address
// "/v/ID", which redirects twice to an address whose query carries the
// video's id and its access token, as the real player did.

#include "service/catalogue.h"
#include "service/service_message.h"

// Answers a request for a video page; false for any other path.
bool answer_page(const Catalogue& catalogue, const Service_Request& request, Service_Reply& reply);
