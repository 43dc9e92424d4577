/*
 * Lowers only the soft file-size limit, keeping the hard one, and ignores SIGXFSZ; the destructor
 * restores both in reverse order.
 */
#include "tests/support/file_size_limit.h"

File_Size_Limit::File_Size_Limit(rlim_t bytes)
{
    previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_limit);
    rlimit limit = previous_limit;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

File_Size_Limit::~File_Size_Limit()
{
    setrlimit(RLIMIT_FSIZE, &previous_limit);
    std::signal(SIGXFSZ, previous_handler);
}
