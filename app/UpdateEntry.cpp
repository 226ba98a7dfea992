/*
 * Keeps a host override and the registered update check as process-wide statics, and forwards
 * update requests with the product key.
 */
#include "app/UpdateEntry.h"

#include "app/mProgramInfo.h"

namespace mCodebaseStd {

namespace {

QString& hostOverride() {
    static QString host;
    return host;
}

UpdateCheck& check() {
    static UpdateCheck c;
    return c;
}

} // namespace

QString fUpdateKey() { return mProgramInfo::GETpProgramName() + QStringLiteral("_linux"); }

QString GETpUpdateHost() {
    return hostOverride().isEmpty() ? QStringLiteral(VELLUMAX_UPDATE_HOST) : hostOverride();
}

void SETpUpdateHost(const QString& host) { hostOverride() = host; }

void sCheckForUpdates(bool showMessages, QWidget* parent) {
    // An empty std::function tests false, so a call made before setUpdateCheck does nothing
    // instead of throwing.
    if (check()) check()(parent, fUpdateKey(), showMessages);
}

void setUpdateCheck(UpdateCheck c) { check() = std::move(c); }
bool hasUpdateCheck() { return static_cast<bool>(check()); }

} // namespace mCodebaseStd
