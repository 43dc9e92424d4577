// Whole-program start-up: one instance per display, and what a start leaves
// in its home directory.

#include "app/instance.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Polls the display until the first instance's frame shows.
bool wait_for_instance(Background_Program& program, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // A program that exits ends the wait at once instead of polling on to the deadline.
        if (!program.running())
            return false;
        if (find_running_instance())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace

TEST(Single_Instance, SecondStartEndsWithCodeOneAndTouchesNothing)
{
    // Separate homes show that the second start creates nothing in its own home.
    Temp_Dir first_home, second_home;
    // A frame already on this display would make the second-start check meaningless.
    ASSERT_FALSE(find_running_instance()) << "another instance is already on this display";

    Background_Program first({CORVID_EXE}, {{"HOME", first_home.path()}});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(wait_for_instance(first, std::chrono::seconds(60)))
        << "the first instance never showed its frame";
    EXPECT_TRUE(path_exists(first_home / ".corvid"));

    // run_program waits for the second start to end and returns its exit code and output.
    Program_Result second = run_program({CORVID_EXE}, {{"HOME", second_home.path()}});
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_FALSE(path_exists(second_home / ".corvid"));

    EXPECT_TRUE(first.running()) << "the first instance is not disturbed";
}

namespace {

// A Wayland display that takes connections and never answers: a client
// that tries it waits for ever.
class Silent_Wayland_Display {
public:
    explicit Silent_Wayland_Display(const std::string& path)
    {
        // The socket is bound and listening but never accepts, so a client's connection succeeds
        // and its handshake gets no reply.
        socket_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A path too long for sun_path leaves listening false, which the test asserts.
        if (socket_fd < 0 || path.size() >= sizeof address.sun_path)
            return;
        // No terminator is copied; the zero-initialised address supplies it.
        path.copy(address.sun_path, path.size());
        listening = bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && listen(socket_fd, 8) == 0;
    }
    ~Silent_Wayland_Display()
    {
        if (socket_fd >= 0)
            close(socket_fd);
    }

    bool listening = false;

private:
    int socket_fd = -1;
};

} // namespace

TEST(Display_Backend, AWaylandSessionStillGetsAnX11Window)
{
    Temp_Dir home, runtime;
    Silent_Wayland_Display wayland(runtime / "wayland-test");
    ASSERT_TRUE(wayland.listening);
    ASSERT_FALSE(find_running_instance()) << "another instance is already on this display";

    // The toolkit is offered Wayland first, as a Wayland session does.
    Background_Program program({CORVID_EXE}, {{"HOME", home.path()},
                                              {"XDG_RUNTIME_DIR", runtime.path()},
                                              {"WAYLAND_DISPLAY", "wayland-test"},
                                              {"GDK_BACKEND", "wayland,x11"}});
    ASSERT_TRUE(program.started());
    EXPECT_TRUE(wait_for_instance(program, std::chrono::seconds(60)))
        << "the frame never showed on the X display";
}
