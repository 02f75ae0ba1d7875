/*
 * Deactivates the object the component belongs to as it starts.
 */
#include "MenuDialog.h"

#include "engine/Engine.h"

void MenuDialog::start() { engine::setActive(object(), false); }
