#pragma once
// The Preferences, About and window-settings windows against the test's own data folder: a fresh
// cache file and settings file per test, messages recorded, the run's flags put back afterwards.
#include "app/Vellumax.h"
#include "app/mCodeBaseCsh.h"
#include "app/mCodeBaseGlv.h"
#include "app/mGeneralSettings.h"
#include "app/mProgramInfo.h"
#include "platform/Seams.h"
#include "support/CacheFileRows.h"
#include "support/Recorders.h"
#include "windows/wAbout.h"
#include "windows/wGeneralSettings.h"
#include "windows/wViewWinSettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

class SettingsWindowsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mCodeBaseGlv::resetAll();
        mCodebaseStd::sSetFileNameConstants();
        mCodebaseStd::sSetPlatformVariable();
        cachePath = mCodeBaseCsh::fCacheFilePath();
        settingsPath = mGeneralSettings::fSettingsFilePath();
        QFile::remove(cachePath);
        saved = currentSettings();
        AppOrThrow().pDontWriteWinPosZero = false;
        AppOrThrow().SETpPrefsDelete(false);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete wGeneralSettings::Existing();
        delete wAbout::Existing();
        delete wViewWinSettings::Existing();
        QFile::remove(cachePath);
        mGeneralSettings::sSavePrefs(saved[0], saved[1], saved[2], saved[3], saved[4], saved[5]);
        AppOrThrow().pDontWriteWinPosZero = false;
        AppOrThrow().SETpPrefsDelete(false);
    }

    static std::array<QString, 6> currentSettings() {
        using namespace mGeneralSettings;
        return {GETpUpdateAtStartup(), GETpUseSpeech(), GETp2ColourGrid(), GETpCustomDelim(), GETpPadChar(),
                GETpCSVChar()};
    }
    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Shows a window and waits until it can be seen.
    template <class W>
    static W& shown(W& w) {
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
    // Closes a window as its own code or the window manager would, and lets its deletion happen.
    static void closeAndDelete(QWidget* w) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Rows stored in the cache file, read past the module, in name order.
    std::vector<mCodeBaseCsh::WindowRecord> cacheRows() const { return cacheFileRows(cachePath, "win_name"); }
    std::optional<mCodeBaseCsh::WindowRecord> cacheRow(const QString& name) const {
        for (const auto& r : cacheRows())
            if (r.name == name) return r;
        return std::nullopt;
    }
    std::vector<std::string> shownMessages() const {
        std::vector<std::string> out;
        for (const RecordedMessage& m : messages.all()) out.push_back((m.kind + ": " + m.text).toStdString());
        return out;
    }

    QString cachePath;
    QString settingsPath;
    std::array<QString, 6> saved;
    RecordMessages messages;
};
