#pragma once

// Prepares the process for network transfers: the transfer library's global
// set-up and SIGPIPE ignored (a closed peer must not end the program). Call
// once on the main thread before any thread starts.
void init_network();
