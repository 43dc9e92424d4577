#pragma once
// Every address the service answers, tried in turn.

#include "service/catalogue.h"
#include "service/media_files.h"
#include "service/service_message.h"

Service_Reply answer_request(const Catalogue& catalogue, const Media_Store& media,
                             const Service_Request& request);
