// Program information: the version text and the data-file names.
#include "app/Vellumax.h"
#include "app/mCodeBaseGlv.h"
#include "app/mProgramInfo.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(CoreProgramInfo, VersionTextJoinsThreeNumbers) {
    struct Case {
        int major, minor, patch;
        const char* expected;
    } cases[] = {{2, 0, 5, "2.0.5"}, {1, 10, 0, "1.10.0"}, {0, 0, 0, "0.0.0"}, {12, 345, 6789, "12.345.6789"}};
    for (const auto& c : cases)
        EXPECT_EQ(mProgramInfo::fVersionText(c.major, c.minor, c.patch), c.expected) << c.expected;
}

TEST(CoreProgramInfo, ProgramVersionIsTheBuildsVersion) {
    const QString version = mProgramInfo::GETpProgramVersion();
    // The version must be three dot-separated digit groups and nothing else, and it must match
    // what the application reports.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(version).hasMatch()) << version.toStdString();
    EXPECT_EQ(version, QCoreApplication::applicationVersion());
}

TEST(CoreProgramInfo, DataFileNamesStartWithTheProgramName) {
    // Clears the globals first, so the names can only come from sSetFileNameConstants.
    mCodeBaseGlv::resetAll();
    mCodebaseStd::sSetFileNameConstants();
    EXPECT_EQ(mCodeBaseGlv::GETpScreenSettingsFileName(), "Vellumax_ScreenSettings.ini");
    EXPECT_EQ(mCodeBaseGlv::GETpGeneralSettingsFileName(), "Vellumax_GeneralSettings.ini");
    EXPECT_EQ(mCodeBaseGlv::GETpLocalisedSettingsFileName(), "Vellumax_LocalisedSettings.vlx");
    // The cache name is read from mProgramInfo, not from mCodeBaseGlv like the other three.
    EXPECT_EQ(mProgramInfo::GETpLocalCacheFileName(), "Vellumax_Cache.vlx");
    EXPECT_EQ(mProgramInfo::GETpProgramSubName(), "Professional Edition:  Cross Platform Data Cleaning Tool");
}
