#include <QApplication>
#include <gtest/gtest.h>

#include "platform/common/ShippedFiles.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    qputenv("ODDWORD_AUDIO_DEVICE", qgetenv("ODDWORD_AUDIO_DEVICE").isEmpty() ? QByteArray("null") : qgetenv("ODDWORD_AUDIO_DEVICE"));
    // A cross-built suite runs under an emulator, and so must every program the game starts
    // (its fetch program); the test's own children inherit the setting.
    if (qgetenv("ODDWORD_EMULATOR").isEmpty() && *ODDWORD_EMULATOR) qputenv("ODDWORD_EMULATOR", ODDWORD_EMULATOR);
    QApplication app(argc, argv);
    // The tests run from the desktop program's build tree, its shipped files beside them.
    platform::setShippedFileLookup(platform::desktopShippedFile);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
