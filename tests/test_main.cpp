#include <QApplication>
#include <gtest/gtest.h>

#include "platform/common/ShippedFiles.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    qputenv("ODDWORD_AUDIO_DEVICE", qgetenv("ODDWORD_AUDIO_DEVICE").isEmpty() ? QByteArray("null") : qgetenv("ODDWORD_AUDIO_DEVICE"));
    QApplication app(argc, argv);
    // The tests run from the desktop program's build tree, its shipped files beside them.
    platform::setShippedFileLookup(platform::desktopShippedFile);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
