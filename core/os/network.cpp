/*
 * Sets up process-wide network state: SIGPIPE is ignored, then libcurl's global initialisation
 * runs.
 */
#include "core/os/network.h"

#include <csignal>
#include <curl/curl.h>

void init_network()
{
    std::signal(SIGPIPE, SIG_IGN);
    curl_global_init(CURL_GLOBAL_DEFAULT);
}
