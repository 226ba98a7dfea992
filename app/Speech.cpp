#include "app/Speech.h"

namespace mCodebaseStd {

void sSpeakText(const QString&) {}
void sSpeakText_IfSet(const QString&) {}

} // namespace mCodebaseStd
