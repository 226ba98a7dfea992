/*
 * The application object: it sets its name and version when constructed, and sends exceptions from
 * Qt's event delivery and from the platform handler to Event_UnhandledException. Its open event
 * runs the start-up steps. exceptionText turns any exception into text, and App finds the running
 * instance.
 */
#include "app/Vellumax.h"

#include "app/Startup.h"
#include "app/mCodebaseStd.h"
#include "app/mProgramInfo.h"
#include "platform/threads/CooperativeThread.h"
#include "platform/Seams.h"

#include <exception>

Vellumax::Vellumax(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Vellumax"));
    setApplicationVersion(mProgramInfo::fVersionText(MajorVersion(), MinorVersion(), PatchVersion()));
    // Registered for this object's lifetime. The destructor clears it, so the handler does not
    // refer to this object after it is gone.
    platform::setUnhandledExceptionHandler([this](std::exception_ptr e) { Event_UnhandledException(exceptionText(e)); });
}

Vellumax::~Vellumax() { platform::setUnhandledExceptionHandler({}); }

int Vellumax::MajorVersion() const { return VELLUMAX_VERSION_MAJOR; }
int Vellumax::MinorVersion() const { return VELLUMAX_VERSION_MINOR; }
int Vellumax::PatchVersion() const { return VELLUMAX_VERSION_PATCH; }

bool Vellumax::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Event_UnhandledException(exceptionText(std::current_exception()));
    }
    // Reached only after a handler threw; the event then counts as not handled.
    return false;
}

void Vellumax::Event_Open() { sStartup(); }

void Vellumax::sStartup() { Startup::sRunSteps(Startup::sSteps()); }

bool Vellumax::Event_UnhandledException(const QString& exceptionText) {
    const QString eol = platform::EndOfLine();
    mCodebaseStd::sDisplayWarningMessage("Error: 1999" + eol + "An Unhandled Exception Occurred ..." + eol +
                                         exceptionText.toUpper());
    return false;
}

QString exceptionText(std::exception_ptr e) {
    try {
        // Rethrowing is the only way to look inside an exception_ptr. A std::exception gives its
        // what() text, read as UTF-8.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

Vellumax* App() { return qobject_cast<Vellumax*>(QCoreApplication::instance()); }

Vellumax& AppOrThrow() {
    Vellumax* a = App();
    if (!a) throw NilObjectException();
    return *a;
}
