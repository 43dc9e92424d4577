#include "app/updater/engine/installer_launch.h"

#include "core/os/spawn_process.h"

#include <unistd.h>

bool launch_installer(const std::string& path)
{
    Spawn_Request request;
    request.path = path;
    request.arguments = {path_base_name(path)};
    request.output = STDOUT_FILENO;
    request.error = STDERR_FILENO;
    // It outlives this program, which closes as it starts.
    request.new_session = true;
    return spawn_process(request) > 0;
}
