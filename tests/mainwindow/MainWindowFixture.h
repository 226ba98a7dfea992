/*
 * Gives every main-window test a clean global state, speech that is recorded instead of spoken,
 * and a window it builds through open(). SetUp resets the shared globals, installs a
 * SpeechRecorder whose log stays readable through spoken, and turns the speech setting off after
 * saving the old value. TearDown reverses this: it deletes the window, waits for threads, removes
 * the recorder and restores the saved setting. content() dereferences w, so a test must call
 * open() before it.
 */
#pragma once
// A fresh main window per test, shown offscreen, with speech recorded instead of spoken.
#include "app/mCodeBaseGlv.h"
#include "app/mGeneralSettings.h"
#include "app/mProgramInfo.h"
#include "mainwindow/wMain.h"
#include "platform/threads/CooperativeThread.h"
#include "support/Recorders.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mCodeBaseGlv::resetAll();
        mCodebaseStd::sSetFileNameConstants();
        auto recorder = std::make_unique<SpeechRecorder>();
        // The log pointer is copied before the recorder is moved into the platform, so the test
        // can still read what was spoken after the recorder is handed over.
        spoken = recorder->log;
        platform::setSpeech(std::move(recorder));
        savedSpeech = mGeneralSettings::GETpUseSpeech();
        // Speech is off by default, so a test that wants speech must set it after SetUp, as the
        // welcome test does before open().
        mGeneralSettings::SETpUseSpeech("FALSE");
    }
    void TearDown() override {
        // Deleted, not closed: closing quits the program.
        delete w.data();
        // Threads are waited for before the speech backend is reset, so that work still running
        // when the window goes can finish while the recorder is installed.
        platform::waitForThreads(10000);
        platform::setSpeech(nullptr);
        mGeneralSettings::SETpUseSpeech(savedSpeech);
    }
    // Building a new window replaces w without deleting an earlier one, so a test that opens twice
    // deletes the first window itself.
    wMain& open(bool show = true) {
        w = new wMain;
        if (show) {
            w->show();
            // Only a shown window is waited for; open(false) gives a window that was never
            // exposed, which is enough for checking texts and states but not visibility.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w.data()));
        }
        return *w;
    }
    QSize content() const { return w->centralWidget()->size(); }

    // QPointer turns null when the window is destroyed elsewhere, for example by a close that
    // deletes it.
    QPointer<wMain> w;
    RecordMessages messages;
    std::shared_ptr<QStringList> spoken;
    QString savedSpeech;
};
