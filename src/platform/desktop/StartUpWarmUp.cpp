#include "StartUpWarmUp.h"

#include <QDBusConnection>
#include <fontconfig/fontconfig.h>
#include <sched.h>

namespace platform {

StartUpWarmUp::StartUpWarmUp()
    : fonts_([] {
          // Only on a core that would otherwise idle: the main thread is connecting to the
          // display meanwhile and must not wait for this. fontconfig makes its one
          // configuration safely whichever thread asks first, so should the main thread
          // want it sooner, it reads it itself.
          sched_param idle{};
          sched_setscheduler(0, SCHED_IDLE, &idle);
          FcInit();
      })
{
}

void StartUpWarmUp::applicationCreated()
{
    if (!bus_.joinable()) bus_ = std::thread([] { QDBusConnection::sessionBus(); });
}

StartUpWarmUp::~StartUpWarmUp()
{
    if (fonts_.joinable()) fonts_.join();
    if (bus_.joinable()) bus_.join();
}

} // namespace platform
