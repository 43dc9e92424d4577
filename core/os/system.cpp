/*
 * Looks up the current user's login name in the password database with the reentrant getpwuid_r.
 */
#include "core/os/system.h"

#include <pwd.h>
#include <vector>

void get_user_name(std::string& out)
{
    std::vector<char> buffer(1024);
    passwd record;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &record, buffer.data(), buffer.size(), &found) == 0 && found)
        out = found->pw_name;
}
