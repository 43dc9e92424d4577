#pragma once
// The platform's name as the program's texts show it ("Corvid 0.5.0 for
// Linux") and as update descriptions name the system an installer is for.

#define CORVID_PLATFORM_NAME "Linux"
