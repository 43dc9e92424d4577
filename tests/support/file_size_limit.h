#pragma once
// Makes writing files fail for real while it lives, also for root: the
// process may write no file beyond `bytes`. Writes past the limit fail
// with EFBIG instead of ending the process.

#include <csignal>
#include <sys/resource.h>

class File_Size_Limit {
public:
    explicit File_Size_Limit(rlim_t bytes);
    ~File_Size_Limit();
    File_Size_Limit(const File_Size_Limit&) = delete;
    File_Size_Limit& operator=(const File_Size_Limit&) = delete;

private:
    rlimit previous_limit;
    void (*previous_handler)(int);
};
