// Error reporting around event handlers, and the application object that applies it to every
// event.
#include "ErrorGuard.h"

#include "MessageBox.h"
#include "TApplication.h"

namespace trivel {

void ReportHandlerError(const std::exception& error) {
    ShowMessageBox(nullptr, MessageKind::Error, QString::fromStdString(error.what()));
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportHandlerError(error);
    } catch (...) {
        ReportHandlerError(std::runtime_error("unknown error"));
    }
    return false;
}

} // namespace trivel
