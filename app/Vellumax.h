#pragma once
// The application object: one per run, reached through App().
#include <QApplication>
#include <QString>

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

    // No exception crosses Qt's event loop: anything thrown in a handler ends here.
    bool notify(QObject* receiver, QEvent* event) override;

    void Event_Open();
    bool Event_UnhandledException(const QString& exceptionText);

private:
    void sStartup();

    bool pPrefsDelete_ = false;
    int pMaxRows_ = 1000000;
    QString pZoomStatus_ = QStringLiteral("Out");
    QString pProductWebsiteLocalised_ = QStringLiteral("https://www.vellumax.invalid/");
    QString pProductWebsiteEnglish_ = QStringLiteral("https://www.vellumax.invalid/");
};

// The application object, or nullptr before it exists.
Vellumax* App();
// App(), raising NilObjectException when there is none.
Vellumax& AppOrThrow();

struct NilObjectException : std::runtime_error {
    NilObjectException() : std::runtime_error("NilObjectException") {}
};
