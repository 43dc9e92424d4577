#pragma once
// The program's own version: shown in the About box and compared with the
// versions an update description offers.

#define BUILT_IN_VERSION "0.5.0"
