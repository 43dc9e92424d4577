/*
 * Starts a child program through posix_spawn. spawn_process turns a Spawn_Request into file
 * actions that set up the child's descriptors 0 to 2 and close everything from 3 up. Spawn
 * attributes reset the child's signal dispositions and mask and can start a new session. The first
 * failing step's error number is kept, and once both objects are initialised they are destroyed on
 * every path before -1 returns with errno set.
 */
#include "core/os/spawn_process.h"

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace {

// The pointers point into the strings of `texts`, so `texts` must outlive the returned vector and
// stay unchanged until posix_spawn has used it. The trailing null ends the list, as exec expects.
std::vector<char*> null_terminated(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Makes `source` (or /dev/null) the child's descriptor `target`.
int redirect(posix_spawn_file_actions_t* actions, int source, int target)
{
    // A negative source opens /dev/null in its place: read-only for descriptor 0, write-only for 1
    // and 2.
    if (source < 0)
        return posix_spawn_file_actions_addopen(actions, target, "/dev/null",
                                                target == 0 ? O_RDONLY : O_WRONLY, 0);
    return posix_spawn_file_actions_adddup2(actions, source, target);
}

} // namespace

pid_t spawn_process(const Spawn_Request& request)
{
    // An empty argument list would leave the child without argv[0], so the request is refused
    // before anything is initialised.
    if (request.path.empty() || request.arguments.empty()) {
        errno = EINVAL;
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (int error = posix_spawn_file_actions_init(&actions)) {
        errno = error;
        return -1;
    }
    if (int error = posix_spawnattr_init(&attributes)) {
        posix_spawn_file_actions_destroy(&actions);
        errno = error;
        return -1;
    }
    // Each later step runs only while `error` is still zero, so the first failure is the one
    // reported.
    int error = redirect(&actions, request.input, 0);
    if (!error)
        error = redirect(&actions, request.output, 1);
    if (!error)
        error = redirect(&actions, request.error, 2);
    if (!error)
        error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The child starts with the default signal handling (SIGPIPE included)
    // and an empty signal mask, whatever this process set for itself.
    sigset_t all_signals, no_signals;
    sigfillset(&all_signals);
    sigemptyset(&no_signals);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (request.new_session)
        flags |= POSIX_SPAWN_SETSID;
    if (!error)
        error = posix_spawnattr_setsigdefault(&attributes, &all_signals);
    if (!error)
        error = posix_spawnattr_setsigmask(&attributes, &no_signals);
    if (!error)
        error = posix_spawnattr_setflags(&attributes, flags);

    pid_t child = -1;
    if (!error) {
        std::vector<char*> argv = null_terminated(request.arguments);
        std::vector<char*> envp;
        if (request.environment)
            envp = null_terminated(*request.environment);
        error = posix_spawn(&child, request.path.c_str(), &actions, &attributes, argv.data(),
                            request.environment ? envp.data() : environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn and its helpers return an error number instead of setting errno; it is copied
    // here so callers see the usual -1 and errno.
    if (error) {
        errno = error;
        return -1;
    }
    return child;
}

std::string path_base_name(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
