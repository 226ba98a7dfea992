/*
 * Holds what the program reports about itself and the start-up steps that store its data-file
 * names, primary screen size and platform code in mCodeBaseGlv for other code to read. Name,
 * sub-name and build are fixed texts, while the version is read from the running application
 * object. The cache file name is the one value kept here rather than in mCodeBaseGlv.
 */
#include "app/mProgramInfo.h"

#include "app/Vellumax.h"
#include "app/mCodeBaseGlv.h"

#include <QGuiApplication>
#include <QScreen>

namespace mProgramInfo {

namespace {
// A function-local static, so the cache name is empty until SETpLocalCacheFileName first runs.
QString& localCacheFileName() {
    static QString name;
    return name;
}
} // namespace

QString GETpProgramName() { return QStringLiteral("Vellumax"); }
QString GETpProgramSubName() { return QStringLiteral("Professional Edition:  Cross Platform Data Cleaning Tool"); }
QString GETpProgramBuild() { return QStringLiteral("051012_1500"); }

QString GETpProgramVersion() {
    // Only usable once the application object has been built.
    const Vellumax& app = AppOrThrow();
    return fVersionText(app.MajorVersion(), app.MinorVersion(), app.PatchVersion());
}

QString GETpLocalCacheFileName() { return localCacheFileName(); }
void SETpLocalCacheFileName(const QString& name) { localCacheFileName() = name; }

QString fVersionText(int major, int minor, int patch) {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

} // namespace mProgramInfo

namespace mCodebaseStd {

void sSetFileNameConstants() {
    // Each name is the program name plus a fixed suffix, e.g. "Vellumax_GeneralSettings.ini";
    // three go to mCodeBaseGlv and the cache name goes to mProgramInfo.
    const QString name = mProgramInfo::GETpProgramName();
    mCodeBaseGlv::SETpScreenSettingsFileName(name + "_ScreenSettings.ini");
    mCodeBaseGlv::SETpGeneralSettingsFileName(name + "_GeneralSettings.ini");
    mCodeBaseGlv::SETpLocalisedSettingsFileName(name + "_LocalisedSettings.vlx");
    mProgramInfo::SETpLocalCacheFileName(name + "_Cache.vlx");
}

void sSetMainScreenResolution() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen nothing is stored.
    if (!screen) throw NilObjectException();
    mCodeBaseGlv::SETpMainScreenHeight(screen->geometry().height());
    mCodeBaseGlv::SETpMainScreenWidth(screen->geometry().width());
}

void sSetPlatformVariable() { mCodeBaseGlv::SETpPlatform(QStringLiteral("L")); }

} // namespace mCodebaseStd
