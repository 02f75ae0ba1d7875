#include "DeleteAdPresenter.h"

// Filled in with the model's saved unlocks and the title screen.

void DeleteAdPresenter::awake() {}
void DeleteAdPresenter::Initialize() {}
void DeleteAdPresenter::OnHandleShowRewarded() {}
void DeleteAdPresenter::OnHandleShowResultClosed() {}
void DeleteAdPresenter::OnHandleShowResultFailed() {}
