/*
 * Tests Update_Checker against the local HTTPS service that Update_Host_Test runs. A check fetches
 * /update.xml and hands one Update_Check_Result to the callback registered with request_check, on
 * the checker's own thread. Receiver turns that callback into a blocking wait by way of a mutex
 * and condition variable. The tests cover success, a description without this platform, failed
 * transfers, hosts that fail certificate checks, a second request during a check, a forgotten
 * receiver, and stop during a stalled body.
 */
#include "app/updater/engine/update_checker.h"
#include "tests/support/update_host_fixture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Results as a receiver sees them, on the checker's thread.
class Receiver {
public:
    // The callback captures this, so the Receiver must outlive any check that may still deliver to
    // it. Each result is appended under the mutex, and waiters are woken.
    Update_Checker::Delivery delivery()
    {
        return [this](const Update_Check_Result& result) {
            std::lock_guard<std::mutex> lock(mutex);
            results.push_back(result);
            cond.notify_all();
        };
    }

    // Returns the first result, or nothing if none came within the limit. Results after the first
    // stay queued but unseen.
    std::optional<Update_Check_Result> wait(std::chrono::seconds limit = 60s)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate form guards against spurious wake-ups and also returns at once if a result
        // came before the wait began.
        if (!cond.wait_for(lock, limit, [this] { return !results.empty(); }))
            return std::nullopt;
        return results.front();
    }

    size_t count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return results.size();
    }

private:
    std::mutex mutex;
    std::condition_variable cond;
    std::vector<Update_Check_Result> results;
};

class Update_Checker_Test : public Update_Host_Test {
protected:
    // One check by a checker of its own.
    std::optional<Update_Check_Result> check_once()
    {
        // A fresh checker per call, destroyed after the result arrives, so each call is one
        // independent check.
        Update_Checker checker;
        Receiver receiver;
        // The same pointer is what forget_target later takes to drop this receiver.
        checker.request_check(&receiver, receiver.delivery());
        return receiver.wait();
    }

    // Polls the service's request log every 5 ms for up to 30 seconds, so a test acts only once
    // the checker's request has reached the host.
    bool wait_for_request(const std::string& path)
    {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (requests_for(path) == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
};

} // namespace

TEST_F(Update_Checker_Test, TheStandInOffersItsTestInstaller)
{
    std::optional<Update_Check_Result> result = check_once();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded);
    const Installer_Info& info = result->installer;
    EXPECT_EQ(info.major, 0);
    EXPECT_EQ(info.minor, 6);
    EXPECT_EQ(info.micro, 0);
    EXPECT_EQ(info.os, "Linux");
    EXPECT_EQ(info.url, address(Stand_In_Service::installer_path()));
    EXPECT_GT(info.filesize, 0);
    EXPECT_EQ(info.sha256.size(), 64u);
    // One request in all, for the description: a check does not download the installer.
    EXPECT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(requests_for("/update.xml"), 1);
}

TEST_F(Update_Checker_Test, ADescriptionWithoutThisPlatformIsAnAnswer)
{
    service.set_update_description("<Quillon><product name=\"Corvid\"><installer><version>9.0.0"
                                   "</version><OS>Windows</OS><url>u</url><filesize>5</filesize>"
                                   "</installer></product></Quillon>");
    std::optional<Update_Check_Result> result = check_once();
    ASSERT_TRUE(result);
    // A well-formed description with no entry for this platform still succeeds. The empty
    // installer, version 0.0.0 with no url, is how it says there is nothing to offer.
    EXPECT_TRUE(result->succeeded);
    EXPECT_EQ(result->installer.major, 0);
    EXPECT_EQ(result->installer.minor, 0);
    EXPECT_EQ(result->installer.micro, 0);
    EXPECT_EQ(result->installer.url, "");
}

TEST_F(Update_Checker_Test, FailedChecks)
{
    for (const Failure& failure : failures()) {
        SCOPED_TRACE(failure.name);
        // Each failure starts from a fresh host, so hooks from the previous one do not carry over.
        reset_host();
        failure.arrange();
        std::optional<Update_Check_Result> result = check_once();
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->succeeded);
        // Even a failing check asks for nothing but the description.
        for (const Logged_Request& request : service.requests())
            EXPECT_EQ(request.target, "/update.xml");
    }
}

TEST_F(Update_Checker_Test, HostsThatCannotProveThemselvesGetNoRequest)
{
    struct Case {
        const char* name;
        const char* certificate; // the host's; null: plain http
        const char* trusted;     // the client's CA file
    } cases[] = {
        {"a certificate nobody trusts", "stranger", "service"},
        {"a trusted certificate for another name", "misnamed", "misnamed"},
        {"plain http", nullptr, "service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stand_In_Service host;
        // The host presents the named certificate, or serves plain http when none is given. The
        // client trusts only the CA file named by trusted.
        ASSERT_TRUE(c.certificate
                        ? host.start("127.0.0.1", 0, Stand_In_Service::build_certificate(c.certificate))
                        : host.start());
        use_update_host(host.host());
        trust(Stand_In_Service::build_certificate(c.trusted).certificate_file);
        std::optional<Update_Check_Result> result = check_once();
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->succeeded);
        // The host's log stays empty: the connection is refused before any request is sent.
        EXPECT_TRUE(host.requests().empty());
    }
}

TEST_F(Update_Checker_Test, ARequestDuringACheckOnlyChangesTheReceiver)
{
    // A slow body keeps the first check running while the second request comes.
    Body_Pacing slow;
    // 100-byte pieces with a 100 ms pause between them keep the first check running long enough
    // for the second request to arrive during it.
    slow.piece_size = 100;
    slow.pause = 100ms;
    service.pace_responses("/update.xml", slow);
    Update_Checker checker;
    Receiver first, second;
    checker.request_check(&first, first.delivery());
    checker.request_check(&second, second.delivery());
    std::optional<Update_Check_Result> result = second.wait();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->succeeded);
    // The second request took over the running check: only the second receiver was called, and the
    // host saw a single request.
    EXPECT_EQ(first.count(), 0u);
    EXPECT_EQ(requests_for("/update.xml"), 1);

    // Idle again: the next request makes a new check.
    Receiver third;
    checker.request_check(&third, third.delivery());
    ASSERT_TRUE(third.wait());
    EXPECT_EQ(requests_for("/update.xml"), 2);
}

TEST_F(Update_Checker_Test, AForgottenReceiverGetsNothing)
{
    Body_Pacing slow;
    slow.piece_size = 100;
    slow.pause = 50ms;
    service.pace_responses("/update.xml", slow);
    Update_Checker checker;
    Receiver receiver;
    checker.request_check(&receiver, receiver.delivery());
    ASSERT_TRUE(wait_for_request("/update.xml"));
    // Forgetting the receiver mid-transfer lets the check run to its end but drops its result.
    checker.forget_target(&receiver);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Waits up to 60 seconds for the check to finish, so the count below is read only after any
    // delivery could have happened.
    while (checker.busy() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(checker.busy());
    EXPECT_EQ(receiver.count(), 0u);
}

TEST_F(Update_Checker_Test, StopEndsAStalledCheckAtOnce)
{
    Body_Pacing stalled;
    stalled.stall_after_first_piece = true;
    service.pace_responses("/update.xml", stalled);
    Update_Checker checker;
    Receiver receiver;
    checker.request_check(&receiver, receiver.delivery());
    ASSERT_TRUE(wait_for_request("/update.xml"));
    const auto before = std::chrono::steady_clock::now();
    // The host stalls forever after the first piece, so only stop can end this check. It must
    // return well within 10 seconds and deliver nothing.
    checker.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s); // the body never ends
    EXPECT_EQ(receiver.count(), 0u);
}
