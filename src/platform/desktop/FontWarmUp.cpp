#include "FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace platform {

// fontconfig makes its one configuration safely whichever thread asks first.
FontWarmUp::FontWarmUp() : thread_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp()
{
    if (thread_.joinable()) thread_.join();
}

} // namespace platform
