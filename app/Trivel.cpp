// The program entry: the application object, the five windows in their order, the message loop.
#include "ErrorGuard.h"
#include "ProgramWindows.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm4.h"
#include "TForm6.h"
#include "TMuzika.h"

int main(int argc, char** argv) {
    trivel::TApplication application(argc, argv);
    trivel::TApplication::setApplicationName(QStringLiteral("Solvaro trivel"));

    using namespace trivel;
    Form1 = new TForm1();
    if (!Form1->FormCreate()) {
        // A fatal start-up failure has been reported; no window was shown.
        const int code = Form1->StartupExitCode();
        delete Form1;
        return code;
    }
    // The main window's definition is visible, so it shows as soon as it is created; the other
    // windows are created hidden right after it, before any input is taken.
    Form1->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Muzika = new TMuzika(MusicFolder);
    AboutBox = new TAboutBox(Form1);
    Form4 = new TForm4(Form1->ScoreTableRef(), Form1->NewRank(), Form1);
    Form6 = new TForm6(Form1);

    const int code = application.exec();

    // The music form is normally gone with the main window's close; whatever is left goes now.
    delete Muzika;
    Muzika = nullptr;
    delete Form1;
    Form1 = nullptr;
    return code;
}
