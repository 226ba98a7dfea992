#pragma once
// The application object: one per run, reached through App().
#include <QApplication>
#include <QString>

#include <exception>
#include <stdexcept>

// What code raises when it needs the application object and there is none.
struct NilObjectException : std::runtime_error {
    NilObjectException() : std::runtime_error("NilObjectException") {}
};

class Vellumax : public QApplication {
    Q_OBJECT
public:
    Vellumax(int& argc, char** argv);
    ~Vellumax() override;

    bool GETpPrefsDelete() const { return pPrefsDelete_; }
    void SETpPrefsDelete(bool v) { pPrefsDelete_ = v; }
    int GETpMaxRows() const { return pMaxRows_; }
    void SETpMaxRows(int v) { pMaxRows_ = v; }
    QString GETpZoomStatus() const { return pZoomStatus_; }
    void SETpZoomStatus(const QString& v) { pZoomStatus_ = v; }
    QString GETpProductWebsiteEnglish() const { return pProductWebsiteEnglish_; }
    QString GETpProductWebsiteLocalised() const { return pProductWebsiteLocalised_; }
    void SETpProductWebsiteEnglish(const QString& v) { pProductWebsiteEnglish_ = v; }
    void SETpProductWebsiteLocalised(const QString& v) { pProductWebsiteLocalised_ = v; }
    bool pDontWriteWinPosZero = false;

    // The program's version numbers, from the build.
    int MajorVersion() const;
    int MinorVersion() const;
    int PatchVersion() const;

    // No exception crosses Qt's event loop: anything thrown in a handler ends here.
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs the start-up steps (sStartup); the default window opens after it.
    void Event_Open();
    // Shows "Error: 1999" with the exception's text in capitals; answers false (not handled),
    // and the program runs on.
    bool Event_UnhandledException(const QString& exceptionText);

private:
    void sStartup();

    bool pPrefsDelete_ = false;
    int pMaxRows_ = 1000000;
    QString pZoomStatus_ = QStringLiteral("Out");
    QString pProductWebsiteLocalised_ = QStringLiteral("https://www.vellumax.invalid/");
    QString pProductWebsiteEnglish_ = QStringLiteral("https://www.vellumax.invalid/");
};

// What the handler shows of an exception: its message, or "Unknown exception".
QString exceptionText(std::exception_ptr e);

// The application object, or nullptr before it exists.
Vellumax* App();
// App(), raising NilObjectException when there is none.
Vellumax& AppOrThrow();
