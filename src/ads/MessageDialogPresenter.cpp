#include "MessageDialogPresenter.h"

#include "MessageDialogView.h"
#include "screens/ScreenSwitch.h"

MessageDialogPresenter::MessageDialogPresenter(MessageDialogView* view) : _view(view) {}

void MessageDialogPresenter::awake() { OnClick(_view->OKButton(), this, &MessageDialogPresenter::Hide); }

void MessageDialogPresenter::Show() { engine::setActive(object(), true); }

void MessageDialogPresenter::Hide() { engine::setActive(object(), false); }
