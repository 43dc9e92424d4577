// The process entry: keeps the command line, answers the help option (which
// needs no display), keeps the toolkit on X11, then hands over to the
// toolkit, which creates Corvid_App.

#include "app/command_line.h"
#include "app/corvid_app.h"
#include "core/os/process_arguments.h"

#include <cstdio>
#include <gdk/gdk.h>
#include <wx/init.h>

// The toolkit creates the application object through this factory.
wxIMPLEMENT_APP_NO_MAIN(Corvid_App);

int main(int argc, char** argv)
{
    keep_process_arguments(argc, argv);

    Command_Line_Result options = parse_command_line(get_process_arguments());
    if (options != Command_Line_Result::RUN) {
        std::fflush(stderr); // the parser's complaint comes before the usage
        print_usage(stdout);
        return options == Command_Line_Result::HELP ? 0 : 2;
    }
    // The one-instance probe and the window class are X11's: under a
    // Wayland session the program runs through XWayland.
    gdk_set_allowed_backends("x11");
    return wxEntry(argc, argv);
}
