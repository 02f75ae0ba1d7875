#include "MessageDialogPresenter.h"

// Filled in with the model's saved unlocks and the title screen.

void MessageDialogPresenter::awake() {}
void MessageDialogPresenter::Show() {}
void MessageDialogPresenter::Hide() {}
