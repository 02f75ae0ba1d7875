#include "StartUpWarmUp.h"

#include <QDBusConnection>
#include <fontconfig/fontconfig.h>

namespace platform {

StartUpWarmUp::StartUpWarmUp() : fonts_([] { FcInit(); }), bus_([] { QDBusConnection::sessionBus(); }) {}

void StartUpWarmUp::waitForFonts()
{
    if (fonts_.joinable()) fonts_.join();
}

StartUpWarmUp::~StartUpWarmUp()
{
    waitForFonts();
    if (bus_.joinable()) bus_.join();
}

} // namespace platform
