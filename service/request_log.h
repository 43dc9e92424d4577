#pragma once
// The log of the requests the service saw, for tests.

#include "service/stand_in_service.h"

#include <mutex>
#include <vector>

class Request_Log {
public:
    void add(const Logged_Request& request);
    std::vector<Logged_Request> all() const;
    void clear();

private:
    mutable std::mutex mutex;
    std::vector<Logged_Request> requests;
};
