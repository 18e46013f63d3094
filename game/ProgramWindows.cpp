// Creating the five windows in their order, and freeing the music at the close.
#include "ProgramWindows.h"

#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm4.h"
#include "TForm6.h"
#include "TMuzika.h"

#include <QCoreApplication>

#include <filesystem>

namespace trivel {

std::string ExecutableFolder() {
    // Through the kernel's link and std::filesystem, never a QString: a folder whose name is not
    // valid UTF-8 must still name the same folder.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return QCoreApplication::applicationDirPath().toLocal8Bit().toStdString() + "/";
    }
    return exe.parent_path().native() + "/";
}

ProgramWindows::ProgramWindows(Options options)
    : form1_(std::make_unique<TForm1>(*this, TForm1::Options{options.ProgramFolder.empty()
                                                                 ? ExecutableFolder()
                                                                 : std::move(options.ProgramFolder),
                                                             std::move(options.Random)})) {}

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

} // namespace trivel
