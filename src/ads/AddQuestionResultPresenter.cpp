#include "AddQuestionResultPresenter.h"

// Filled in with the model's saved unlocks and the title screen.

void AddQuestionResultPresenter::awake() {}
void AddQuestionResultPresenter::Initialize() {}
