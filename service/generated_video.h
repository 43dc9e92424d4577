#pragma once
// Test hook: "/get_video" bodies of any length, made as they are sent, for
// downloads larger than the catalogue's files.

#include "service/catalogue.h"
#include "service/service_message.h"
#include "service/stop_signal.h"

#include <cstdint>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>

class Generated_Videos {
public:
    void serve(const std::string& id, uint64_t size);
    void clear();

    // Answers "/get_video" for a video that has a generated body and whose
    // token is right; false, `response` untouched, for any other request.
    // The body ends early once `stop` is raised.
    bool answer(const Catalogue& catalogue, const Service_Request& request,
                httplib::Response& response, Stop_Signal& stop) const;

private:
    mutable std::mutex mutex;
    std::map<std::string, uint64_t> sizes;
};
