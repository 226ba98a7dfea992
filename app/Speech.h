#pragma once
// Speaking texts on a speech thread, so the caller goes on at once.
#include "platform/threads/CooperativeThread.h"

#include <QString>

namespace mCodebaseStd {

void sSpeakText(const QString& text);
// Speaks only when the speech setting is "TRUE" (letter case ignored).
void sSpeakText_IfSet(const QString& text);

} // namespace mCodebaseStd

// Hands one text to the speech engine. Each thread carries the text it was made with, so every
// call speaks its own text; the engine queues, so none cuts another off.
class tSpeech : public platform::Thread {
public:
    explicit tSpeech(const QString& text) : text_(text) {}

protected:
    void Event_Run() override;

private:
    QString text_;
};
