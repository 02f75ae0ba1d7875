#include "MenuDialog.h"

#include "engine/Engine.h"

void MenuDialog::start()
{
    hidden = true;
    engine::setActive(object(), false);
}
