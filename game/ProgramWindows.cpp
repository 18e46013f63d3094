// Creating the five windows in their order, and freeing the music at the close.
#include "ProgramWindows.h"

#include "DataFolders.h"
#include "FileError.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm4.h"
#include "TForm6.h"
#include "TMuzika.h"

#include <QCoreApplication>

namespace trivel {

namespace {

std::string RunningExecutableFolder() {
    try {
        return ExecutableFolder();
    } catch (const FileError&) {
        // Without /proc the toolkit's own answer is the best there is.
        return QCoreApplication::applicationDirPath().toLocal8Bit().toStdString() + "/";
    }
}

// The main window's folders: the given program folder, or what the folder rule decides for the
// running executable.
TForm1::Options FormOptions(ProgramWindows::Options options) {
    TForm1::Options form{std::move(options.ProgramFolder), std::move(options.Random), {}};
    if (form.ProgramFolder.empty()) {
        const DataFolders folders =
            DecideDataFolders(RunningExecutableFolder(), UserEnvironment::FromProcess());
        form.ProgramFolder = folders.FilmFolder;
        if (folders.How == DataFolders::Layout::Installed) {
            form.Player = TForm1::PlayerFolders{folders.PlayerFolder, folders.PlayerFolderBase,
                                                folders.DefaultMusicFolder};
        }
    }
    return form;
}

} // namespace

ProgramWindows::ProgramWindows(Options options)
    : form1_(std::make_unique<TForm1>(*this, FormOptions(std::move(options)))) {}

ProgramWindows::~ProgramWindows() {
    // The music thread is joined before anything else goes; the dialogs are the main window's
    // children and are destroyed before it.
    FreeMuzika();
    form6_.reset();
    form4_.reset();
    aboutBox_.reset();
    form1_.reset();
}

bool ProgramWindows::Create() {
    if (!form1_->FormCreate()) {
        return false;
    }
    // The main window's definition is visible, so it shows as soon as it is created; the other
    // windows are created hidden right after it, before any input is taken.
    form1_->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    muzika_ = std::make_unique<TMuzika>(form1_->MusicFolder());
    aboutBox_ = std::make_unique<TAboutBox>(form1_.get());
    form4_ = std::make_unique<TForm4>(form1_.get());
    form6_ = std::make_unique<TForm6>(form1_.get());
    return true;
}

int ProgramWindows::StartupExitCode() const {
    return form1_->StartupExitCode();
}

void ProgramWindows::FreeMuzika() {
    muzika_.reset();
}

void ProgramWindows::EndSession() {
    if (form4_) {
        form4_->EnterTypedName(); // saved by the handler of Enter
    }
    form1_->Kraj1Click();
    QCoreApplication::exit(0);
}

} // namespace trivel
