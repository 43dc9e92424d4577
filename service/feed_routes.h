#pragma once
// The feed API: text search, the standard feeds and an author's uploads.

#include "service/catalogue.h"
#include "service/service_message.h"

// Answers a request for one of the feed paths; false for any other path.
bool answer_feed(const Catalogue& catalogue, const Service_Request& request, Service_Reply& reply);
