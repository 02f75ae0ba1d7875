/*
 * Subscribes to the settings store's failure callback on awake and drops it on destroy.
 */
#include "SaveFailureNotice.h"

#include "engine/Engine.h"
#include "services/Services.h"
#include "services/SettingsStore.h"

void SaveFailureNotice::awake()
{
    platform::SettingsStore* store = platform::services().settings;
    if (!store) return;
    // The guarded pointer turns a late call into a no-op once this component is gone.
    store->onSaveFailed = [self = QPointer<SaveFailureNotice>(this)] {
        if (self) self->show();
    };
    if (store->failedSaves() > 0) show();
}

void SaveFailureNotice::onDestroy()
{
    if (platform::SettingsStore* store = platform::services().settings) store->onSaveFailed = nullptr;
}

void SaveFailureNotice::show()
{
    if (!dialog_) return;
    engine::setActive(dialog_, true);
    if (dialog_->parentWidget()) dialog_->raise();
}
