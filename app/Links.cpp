/*
 * Window transitions, the mail and web links, and an e-mail address check. sFXWindowTransition
 * fills a transition request for the window, with setCode mapping names to codes, then runs it.
 * The feedback address is assembled from the program's name, platform and version. CheckEmailValid
 * checks whichever string view it is given, running joinedRuns over the part before the "@" and
 * the part after it.
 */
#include "app/Links.h"

#include "app/mCodeBaseGlv.h"
#include "app/mCodebaseStd.h"
#include "app/mProgramInfo.h"
#include "platform/plugins/CGSConnectionPlugin.h"
#include "platform/net/UrlOpener.h"

#include <QWidget>

#include <utility>

namespace mCodebaseStd {

namespace {

const QString kMailDomain = QStringLiteral("vellumax.invalid");
const QString kSupportPage = QStringLiteral("https://www.vellumax.invalid/support/");

// Scans the whole table; a name matching no entry leaves the field as it was.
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
    // With no transition nothing is played, and the warning shows only when errorFlag is 1; any
    // other flag fails silently.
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
    // The whole link is lowercased, so the address holds no capitals whatever the program's name
    // or platform.
    platform::urlOpener().open(QUrl(link.toLower()));
}

void sEmailSupport() { platform::urlOpener().open(QUrl(kSupportPage)); }

namespace {

bool isAsciiAlnum(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); }

// Runs of `inRun` characters joined by single "." or "-": true when the whole text is such, and
// `lastJoin` gets the last joining character (0 when none).
template <class View, class InRun>
bool joinedRuns(View t, InRun inRun, char16_t& lastJoin) {
    lastJoin = 0;
    // Starting as if just after a join makes a leading "." or "-" fail. Two joins in a row fail
    // the same way. The final !afterJoin rejects a trailing join and an empty text.
    bool afterJoin = true;  // a run must start here
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = QChar(t[i]).unicode();
        if (inRun(c)) {
            afterJoin = false;
        } else if ((c == u'.' || c == u'-') && !afterJoin) {
            afterJoin = true;
            lastJoin = c;
        } else {
            return false;
        }
    }
    return !afterJoin;
}

template <class View>
bool emailValid(View t) {
    const qsizetype at = t.indexOf(QLatin1Char('@'));
    if (at < 0) return false;
    char16_t join = 0;
    const auto word = [](char16_t c) { return isAsciiAlnum(c) || c == u'_'; };
    return joinedRuns(t.first(at), word, join) && joinedRuns(t.sliced(at + 1), isAsciiAlnum, join) && join == u'.';
}

} // namespace

bool CheckEmailValid(QAnyStringView address) {
    // Latin-1 and UTF-16 views are checked in place. A UTF-8 view is first converted to a QString,
    // which lives until the check ends.
    return address.visit([](auto t) {
        if constexpr (std::is_same_v<decltype(t), QLatin1StringView> || std::is_same_v<decltype(t), QStringView>)
            return emailValid(t);
        else
            return emailValid(QStringView(t.toString()));
    });
}

} // namespace mCodebaseStd
