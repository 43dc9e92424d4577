// Network set-up for every test program, before any test starts a thread.

#include "core/os/network.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class Network_Environment : public testing::Environment {
public:
    void SetUp() override
    {
        // Tests talk to loopback only. A request for any other host (a
        // service default left in place, an address read from a real feed)
        // goes to a closed loopback port as its proxy and fails at once:
        // nothing leaves the machine, not even a name lookup.
        setenv("http_proxy", "http://127.0.0.1:9", 1);
        setenv("https_proxy", "http://127.0.0.1:9", 1);
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        init_network();
    }
};

testing::Environment* const network_environment =
    testing::AddGlobalTestEnvironment(new Network_Environment);

} // namespace
