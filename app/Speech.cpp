/*
 * Records each text with mCodeBaseGlv::SETpSpeechText, then starts a platform thread that speaks
 * it. sSpeakText_IfSet checks the speech setting first. The thread's run event passes its own copy
 * of the text to the platform speech engine.
 */
#include "app/Speech.h"

#include "app/mCodeBaseGlv.h"
#include "app/mGeneralSettings.h"
#include "platform/Seams.h"

namespace mCodebaseStd {

void sSpeakText(const QString& text) {
    mCodeBaseGlv::SETpSpeechText(text);
    auto* thread = new tSpeech(text);
    thread->Priority = 10;
    thread->Run();
}

void sSpeakText_IfSet(const QString& text) {
    if (mGeneralSettings::GETpUseSpeech().compare("TRUE", Qt::CaseInsensitive) == 0) sSpeakText(text);
}

} // namespace mCodebaseStd

void tSpeech::Event_Run() { platform::speech().say(text_); }
