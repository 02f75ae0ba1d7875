/*
 * Shows and hides the dialog by switching its own object active or inactive; the OK button is
 * connected to the hiding.
 */
#include "MessageDialogPresenter.h"

#include "MessageDialogView.h"
#include "engine/Presenter.h"

MessageDialogPresenter::MessageDialogPresenter(MessageDialogView* view) : _view(view) {}

void MessageDialogPresenter::awake() { engine::onClick(_view->OKButton(), this, &MessageDialogPresenter::Hide); }

void MessageDialogPresenter::Show() { engine::setActive(object(), true); }

void MessageDialogPresenter::Hide() { engine::setActive(object(), false); }
