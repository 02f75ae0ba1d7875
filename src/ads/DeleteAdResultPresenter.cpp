#include "DeleteAdResultPresenter.h"

// Filled in with the model's saved unlocks and the title screen.

void DeleteAdResultPresenter::awake() {}
void DeleteAdResultPresenter::Initialize() {}
