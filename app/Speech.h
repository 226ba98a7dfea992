#pragma once
// Speaking texts on the speech thread.
#include <QString>

namespace mCodebaseStd {

void sSpeakText(const QString& text);
// Speaks only when the speech setting is "TRUE".
void sSpeakText_IfSet(const QString& text);

} // namespace mCodebaseStd
