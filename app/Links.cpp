#include "app/Links.h"

namespace mCodebaseStd {

void sFXWindowTransition(const QString&, const QString&, int, int, QWidget*) {}
void sSendFeedback() {}
void sEmailSupport() {}
bool CheckEmailValid(const QString&) { return false; }

} // namespace mCodebaseStd
