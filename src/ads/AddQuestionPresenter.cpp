#include "AddQuestionPresenter.h"

// Filled in with the model's saved unlocks and the title screen.

void AddQuestionPresenter::awake() {}
void AddQuestionPresenter::Initialize() {}
void AddQuestionPresenter::OnHandleShowRewarded() {}
void AddQuestionPresenter::OnHandleShowResultClose() {}
