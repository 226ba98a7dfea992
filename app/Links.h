#pragma once
// Window transitions, the feedback mail link, the support page and the e-mail check.
#include "platform/plugins/CGSTransitionRequestPlugin.h"

#include <QAnyStringView>
#include <QString>

class QWidget;

namespace mCodebaseStd {

// Plays the named transition on the window for the given seconds and returns when it has run.
// When it cannot be set up, warns "CGS Transition Failed ..." only with errorFlag 1.
void sFXWindowTransition(const QString& type, const QString& direction, int seconds, int errorFlag, QWidget* window);
// Transition names ("WarpFade", "Flip", "Cube") and directions ("Up", "Down", "Left", "Right"),
// in any case, to the request's codes; another name leaves that field as it was.
void sSetTransitionCodes(CGSTransitionRequestPlugin& request, const QString& type, const QString& direction);

// Opens a mail to the feedback address, which names the product, platform and version.
void sSendFeedback();
// Opens the support web page.
void sEmailSupport();
// True when the whole text is one well-formed e-mail address: word characters (ASCII letters,
// digits, "_") in runs joined by single "." or "-", one "@", then runs of ASCII letters and
// digits joined by single "." or "-", the last join a ".".
bool CheckEmailValid(QAnyStringView address);

} // namespace mCodebaseStd
