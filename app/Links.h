#pragma once
// Window transitions, the feedback mail link and the support page.
#include <QString>

class QWidget;

namespace mCodebaseStd {

void sFXWindowTransition(const QString& type, const QString& direction, int seconds, int errorFlag, QWidget* window);
void sSendFeedback();
void sEmailSupport();
bool CheckEmailValid(const QString& address);

} // namespace mCodebaseStd
