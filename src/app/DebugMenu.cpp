/*
 * Hides the menu object held by UIManager, when one exists.
 */
#include "DebugMenu.h"

#include "UIManager.h"
#include "engine/Engine.h"

void DebugMenu::OnCloseButton()
{
    if (auto* ui = UIManager::Instance()) engine::setActive(ui->DebugMenu, false);
}
