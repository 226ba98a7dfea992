// Shared main of the test programs: a QApplication offscreen and a private data folder.
#include "app/Vellumax.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", data.path().toUtf8());
    Vellumax app(argc, argv);
    return RUN_ALL_TESTS();
}
