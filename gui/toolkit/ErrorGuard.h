// The one place where an error escaping an event handler is reported and the program goes on.
#pragma once

#include <exception>
#include <stdexcept>
#include <utility>

namespace trivel {

// Shows the error's text in an error box.
void ReportHandlerError(const std::exception& error);

// Runs an event handler; an exception escaping it (a trivel::FileError carries the system's
// text) is reported in an error box, the rest of the handler is skipped, and the program goes on.
template <class Handler> void Guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ReportHandlerError(error);
    } catch (...) {
        ReportHandlerError(std::runtime_error("unknown error"));
    }
}

} // namespace trivel
