#include <QApplication>
#include <gtest/gtest.h>

#include "platform/common/ShippedFiles.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    qputenv("SDL_AUDIODRIVER", qgetenv("SDL_AUDIODRIVER").isEmpty() ? QByteArray("dummy") : qgetenv("SDL_AUDIODRIVER"));
    QApplication app(argc, argv);
    // The tests run from the desktop program's build tree, its shipped files beside them.
    platform::setShippedFileLookup(platform::desktopShippedFile);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
