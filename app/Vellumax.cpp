#include "app/Vellumax.h"

#include "app/mCodebaseStd.h"
#include "platform/CooperativeThread.h"
#include "platform/Seams.h"

#include <exception>

Vellumax::Vellumax(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Vellumax"));
    platform::setUnhandledExceptionHandler([this](std::exception_ptr e) {
        QString text;
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            text = QString::fromUtf8(ex.what());
        } catch (...) {
            text = QStringLiteral("Unknown exception");
        }
        Event_UnhandledException(text);
    });
}

Vellumax::~Vellumax() { platform::setUnhandledExceptionHandler({}); }

bool Vellumax::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& ex) {
        Event_UnhandledException(QString::fromUtf8(ex.what()));
    } catch (...) {
        Event_UnhandledException(QStringLiteral("Unknown exception"));
    }
    return false;
}

void Vellumax::Event_Open() { sStartup(); }

void Vellumax::sStartup() {}

bool Vellumax::Event_UnhandledException(const QString& exceptionText) {
    const QString eol = platform::EndOfLine();
    mCodebaseStd::sDisplayWarningMessage("Error: 1999" + eol + "An Unhandled Exception Occurred ..." + eol +
                                         exceptionText.toUpper());
    return false;
}

Vellumax* App() { return qobject_cast<Vellumax*>(QCoreApplication::instance()); }

Vellumax& AppOrThrow() {
    Vellumax* a = App();
    if (!a) throw NilObjectException();
    return *a;
}
