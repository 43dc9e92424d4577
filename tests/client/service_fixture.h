#pragma once
// Tests against the stand-in service, running in-process on a free port;
// every host setting of the client points at it.

#include "client/client_settings.h"
#include "service/stand_in_service.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class Service_Test : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // "http://127.0.0.1:PORT" + path.
    std::string address(const std::string& path) const;
    // The request targets the service saw, oldest first.
    std::vector<std::string> targets() const;

    Stand_In_Service service;
};
