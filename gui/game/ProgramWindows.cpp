// The one start-up (folders, data files through the session, the windows in their order), and
// freeing the music at the close.
#include "ProgramWindows.h"

#include "DataFolders.h"
#include "FileError.h"
#include "MessageBox.h"
#include "MusicSetting.h"
#include "OpeningScale.h"
#include "PlayExtras.h"
#include "RulesWindow.h"
#include "ScriptText.h"
#include "SettingKeys.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm4.h"
#include "TForm6.h"
#include "TMuzika.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>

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

// The given program folder, every file in it; or what the folder rule decides for the running
// executable.
DataFolders DecideFolders(const std::string& programFolder) {
    if (programFolder.empty()) {
        return DecideDataFolders(RunningExecutableFolder(), UserEnvironment::FromProcess());
    }
    return PortableDataFolders(programFolder);
}

// The remembered script; without one, the locale's. A value the game does not know is said once
// and the locale decides.
Script ScriptAtStart(const Settings& settings, const std::string& locale) {
    if (const auto value = settings.Get(ScriptKey.Name)) {
        if (const auto script = ScriptOfSettingValue(*value)) {
            return *script;
        }
        std::cerr << "trivel: " << settings.Place().Path() << ": " << ScriptKey.Name << "="
                  << *value << " nije ni latinica ni cirilica; pismo bira jezik sistema"
                  << std::endl;
    }
    return locale.empty() ? ScriptOfEnvironment(std::getenv) : ScriptOfLocale(locale);
}

} // namespace

ProgramWindows::ProgramWindows(Options options)
    : programFolder_(std::move(options.ProgramFolder)), locale_(std::move(options.Locale)),
      session_(std::move(options.Random)), form1_(std::make_unique<TForm1>(*this, session_)) {}

ProgramWindows::~ProgramWindows() {
    // The music thread is joined before anything else goes; the dialogs are the main window's
    // children and are destroyed before it. The window's size is remembered for the next start.
    FreeMuzika();
    RememberWindowShape();
    rules_.reset();
    form6_.reset();
    form4_.reset();
    aboutBox_.reset();
    form1_.reset();
    KeepGameAtExit();
    SaveScoresAtExit();
}

void ProgramWindows::KeepGameAtExit() {
    const GameKeep keep = session_.LeaveRunningGame(DefaultPlayerName);
    if (!keep.Kept && !keep.Error.empty()) {
        std::fprintf(stderr, "trivel: igra u toku nije sačuvana: %s%s\n", keep.Error.c_str(),
                     keep.PointsEntered ? "; njeni poeni ulaze u tabelu" : "");
    }
}

bool ProgramWindows::OpenSession(const DataFolders& folders) {
    const SessionStart start = session_.Open(folders);
    startupExitCode_ = start.ExitCode();
    // Each message is as large as the game the window opens at; worked out only when one is shown.
    const auto tell = [this](MessageKind kind, const QString& text) {
        ShowMessageBox(nullptr, kind, text, OpeningScale(*form1_, remembered_));
    };
    if (!start.Ready()) {
        tell(start.IsWarning() ? MessageKind::Warning : MessageKind::Error,
             QString::fromStdString(start.Message));
        return false;
    }
    if (start.MusicFolderMissing) {
        tell(MessageKind::Error, QString::fromUtf8(MusicFolderMissingText));
    }
    if (!start.MusicWarning.empty()) {
        tell(MessageKind::Warning, QString::fromStdString(start.MusicWarning));
    }
    if (!start.KeptGameMessage.empty()) {
        tell(MessageKind::Warning, QString::fromStdString(start.KeptGameMessage));
    }
    return true;
}

bool ProgramWindows::Create() {
    const DataFolders folders = DecideFolders(programFolder_);
    // The settings first: they decide how everything after them is shown, a start-up message
    // included. They never stop the start.
    settings_ = trivel::Settings(SettingsPlace{folders.ConfigFolder, folders.ConfigFolderBase});
    settings_.Load();
    SetDisplayScript(ScriptAtStart(settings_, locale_));
    remembered_ =
        WindowShapeBySettings(settings_.Get(WindowModeKey.Name), settings_.Get(WindowWidthKey.Name),
                              settings_.Get(WindowHeightKey.Name), ReportToStderr);
    if (!OpenSession(folders)) {
        return false;
    }
    form1_->FormCreate();
    form1_->Extras().UseSettings(settings_);
    // The main window's definition is visible, so it shows as soon as it is created (as the
    // player last left it); the music starts right after it, before any input is taken.
    ShowAsRemembered();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    MusicOptions music;
    music.On = MusicOnBySetting(settings_.Get(MusicKey.Name), ReportToStderr);
    if (makePlayer_) {
        music.MakePlayer = makePlayer_;
    }
    muzika_ = std::make_unique<TMuzika>(session_.MusicFolder(), std::move(music));
    form1_->ShowMusicState();
    return true;
}

void ProgramWindows::ShowAsRemembered() {
    if (remembered_.Width > 0) {
        // Never smaller than the window's least size, nor larger than the screen it opens on,
        // whatever the file says (it may come from a larger screen): the size to go back to from
        // maximised or full screen too. Without one the toolkit gives the window its first size.
        form1_->FitToItsScreen(QSize(remembered_.Width, remembered_.Height));
    }
    switch (remembered_.Mode) {
    case WindowMode::Maximized:
        form1_->showMaximized();
        break;
    case WindowMode::FullScreen:
        form1_->CeoEkran1Click(true);
        break;
    case WindowMode::Normal:
        form1_->show();
        break;
    }
    windowShown_ = true;
    QObject::connect(form1_.get(), &TForm1::WindowShapeChanged, form1_.get(),
                     [this] { RememberWindowShape(); });
}

void ProgramWindows::RememberWindowShape() {
    if (!windowShown_ || form1_ == nullptr) {
        return;
    }
    WindowShape shape;
    shape.Mode = form1_->isFullScreen()  ? WindowMode::FullScreen
                 : form1_->isMaximized() ? WindowMode::Maximized
                                         : WindowMode::Normal;
    // The size the window goes back to from maximised or full screen.
    const QSize normal =
        form1_->normalGeometry().isValid() ? form1_->normalGeometry().size() : form1_->size();
    shape.Width = normal.width();
    shape.Height = normal.height();
    // Only what changed is written, all of it in one save: a game that was never resized leaves
    // the file alone.
    std::vector<SettingChange> changes;
    if (shape.Mode != remembered_.Mode) {
        changes.push_back({WindowModeKey.Name, WindowModeValue(shape.Mode)});
    }
    const bool sizeChanged = shape.Width != remembered_.Width || shape.Height != remembered_.Height;
    const bool designSize =
        remembered_.Width == 0 && form1_->Scale() == 1.0 && shape.Mode == WindowMode::Normal;
    if (sizeChanged && !designSize) {
        changes.push_back({WindowWidthKey.Name, std::to_string(shape.Width)});
        changes.push_back({WindowHeightKey.Name, std::to_string(shape.Height)});
    } else {
        shape.Width = remembered_.Width;
        shape.Height = remembered_.Height;
    }
    settings_.SetMany(changes);
    remembered_ = shape;
}

TAboutBox& ProgramWindows::AboutBox() {
    if (!aboutBox_) {
        aboutBox_ = std::make_unique<TAboutBox>(form1_.get());
    }
    // Opened at the factor the game is shown at now.
    aboutBox_->SetScale(form1_->Scale());
    return *aboutBox_;
}

TForm4& ProgramWindows::Form4() {
    if (!form4_) {
        form4_ = std::make_unique<TForm4>(form1_.get());
    }
    // Opened at the factor the game is shown at now.
    form4_->SetScale(form1_->Scale());
    return *form4_;
}

TForm6& ProgramWindows::Form6() {
    if (!form6_) {
        form6_ = std::make_unique<TForm6>(form1_.get());
    }
    // Opened at the factor the game is shown at now.
    form6_->SetScale(form1_->Scale());
    return *form6_;
}

RulesWindow& ProgramWindows::Rules() {
    if (!rules_) {
        rules_ = std::make_unique<RulesWindow>(form1_.get());
    }
    rules_->SetScale(form1_->Scale());
    return *rules_;
}

void ProgramWindows::RememberMusic(bool on) {
    // A failed save is said once by the settings; the choice holds for this run all the same.
    settings_.Set(MusicKey.Name, on ? MusicOnValue : MusicOffValue);
}

void ProgramWindows::ChooseScript(Script script) {
    SetDisplayScript(script);
    settings_.Set(ScriptKey.Name, ScriptSettingValue(script));
}

void ProgramWindows::FreeMuzika() {
    muzika_.reset();
}

void ProgramWindows::EndSession() {
    if (ending_) {
        return;
    }
    ending_ = true;
    scores_.Interrupt();
    if (form4_) {
        form4_->EnterTypedName();
    }
    // A game in progress is kept for the next start (its points entered when it cannot be);
    // nobody is there to answer a question, so the session ends now.
    session_.EndForSessionEnd(DefaultPlayerName);
    form1_->CloseWithoutAsking();
    QCoreApplication::exit(0);
}

bool ProgramWindows::SaveScoresAtExit() {
    return scores_.SaveAtExit();
}

} // namespace trivel
