// Network set-up for the whole test program, before any test starts a thread.

#include "core/os/network.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class Network_Environment : public testing::Environment {
public:
    void SetUp() override
    {
        // Every test talks to loopback only, never through a proxy.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        init_network();
    }
};

testing::Environment* const network_environment =
    testing::AddGlobalTestEnvironment(new Network_Environment);

} // namespace
