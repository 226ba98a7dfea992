#include "app/Links.h"

#include "app/mCodeBaseGlv.h"
#include "app/mCodebaseStd.h"
#include "app/mProgramInfo.h"
#include "platform/CGSConnectionPlugin.h"
#include "platform/UrlOpener.h"

#include <QRegularExpression>
#include <QWidget>

#include <utility>

namespace mCodebaseStd {

namespace {

const QString kMailDomain = QStringLiteral("vellumax.invalid");
const QString kSupportPage = QStringLiteral("https://www.vellumax.invalid/support/");

template <std::size_t N>
void setCode(int& field, const QString& name, const std::pair<const char*, int> (&table)[N]) {
    for (const auto& [text, code] : table)
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) field = code;
}

} // namespace

void sSetTransitionCodes(CGSTransitionRequestPlugin& request, const QString& type, const QString& direction) {
    static const std::pair<const char*, int> types[] = {{"WarpFade", 5}, {"Flip", 9}, {"Cube", 7}};
    static const std::pair<const char*, int> options[] = {{"Up", 8}, {"Down", 0}, {"Left", 1}, {"Right", 2}};
    setCode(request.TransitionType, type, types);
    setCode(request.TransitionOption, direction, options);
}

void sFXWindowTransition(const QString& type, const QString& direction, int seconds, int errorFlag, QWidget* window) {
    CGSConnectionPlugin connection;
    CGSTransitionRequestPlugin request;
    request.Win = connection.CGSWindow(window);
    sSetTransitionCodes(request, type, direction);
    request.HasBackGround = false;
    request.HasBackColor = false;
    std::unique_ptr<CGSTransitionPlugin> transition = connection.NewTransition(request);
    if (!transition) {
        if (errorFlag == 1) sDisplayWarningMessage(QStringLiteral("CGS Transition Failed ..."));
        return;
    }
    window->update();
    const auto duration = static_cast<float>(seconds);
    transition->Invoke(duration);
    transition->Wait(duration);
    transition->Release();
}

void sSendFeedback() {
    const QString link = "mailto:" + mProgramInfo::GETpProgramName() + "." + mCodeBaseGlv::GETpPlatform() + "-" +
                         mProgramInfo::GETpProgramVersion() + "-feedback@" + kMailDomain;
    platform::urlOpener().open(QUrl(link.toLower()));
}

void sEmailSupport() { platform::urlOpener().open(QUrl(kSupportPage)); }

bool CheckEmailValid(const QString& address) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\w+((-\w+)|(\.\w+))*\@[A-Za-z0-9]+((\.|-)[A-Za-z0-9]+)*\.[A-Za-z0-9]+$)"));
    // "$" also matches before a final line end; the address must be the whole text.
    const QRegularExpressionMatch match = pattern.match(address);
    return match.hasMatch() && match.capturedLength() == address.size();
}

} // namespace mCodebaseStd
