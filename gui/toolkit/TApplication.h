// The application object: a last guard so that no exception ever unwinds into Qt's event loop.
#pragma once

#include <QApplication>

namespace trivel {

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    // Delivers the event; an exception escaping its handler is reported like a guarded one.
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace trivel
