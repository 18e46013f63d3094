// Error reporting around event handlers.
#include "ErrorGuard.h"

#include "MessageBox.h"

#include <stdexcept>

namespace trivel {

// Passes no parent, so ShowMessageBox shows the box over the active or main window, or hands the
// error to the hook when one is set.
void ReportHandlerError(const std::exception& error) {
    ShowMessageBox(nullptr, MessageKind::Error, QString::fromStdString(error.what()));
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Every event passes through here, so an exception from any handler is shown in an error box
// instead of leaving the event loop; such an event returns false, as unhandled.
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
