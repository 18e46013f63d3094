// The program entry: the application object, the five windows in their order, the message loop
// and the session's end requests.
#include "ProgramWindows.h"
#include "QuitSignals.h"
#include "SoundChoice.h"
#include "TApplication.h"

#include <cstdlib>

int main(int argc, char** argv) {
    // The music's stream is named for the desktop's mixer through the environment, which the
    // sound server's client library reads on the music thread: set before any thread starts.
    for (const auto& [name, value] : trivel::AudioStreamEnvironment(TRIVEL_APP_ID)) {
        ::setenv(name.c_str(), value.c_str(), 0);
    }
    trivel::TApplication application(argc, argv);
    trivel::TApplication::setApplicationName(QStringLiteral("Solvaro trivel"));
    // The desktop entry's name, so that docks and Wayland compositors show its icon.
    trivel::TApplication::setDesktopFileName(QStringLiteral(TRIVEL_APP_ID));

    trivel::ProgramWindows windows;
    if (!windows.Create()) {
        // A fatal start-up failure has been reported; no window was shown.
        return windows.StartupExitCode();
    }
    // A logout, a closed terminal or Ctrl+C ends the game as Igra > Kraj does, keeping a name.
    trivel::QuitSignals endRequests([&windows](int) { windows.EndSession(); });
    return application.exec();
}
