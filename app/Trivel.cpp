// The program entry: the application object, the five windows in their order, the message loop.
#include "ProgramWindows.h"
#include "TApplication.h"

int main(int argc, char** argv) {
    trivel::TApplication application(argc, argv);
    trivel::TApplication::setApplicationName(QStringLiteral("Solvaro trivel"));
    // The desktop entry's name, so that docks and Wayland compositors show its icon.
    trivel::TApplication::setDesktopFileName(QStringLiteral(TRIVEL_APP_ID));

    trivel::ProgramWindows windows;
    if (!windows.Create()) {
        // A fatal start-up failure has been reported; no window was shown.
        return windows.StartupExitCode();
    }
    return application.exec();
}
