/*
 * Handles the answers of the review dialog: awake() wires the buttons, Show() supplies the store
 * address and the review, and each click ends in Done(), which reports to the review and hides the
 * dialog.
 */
#include "AndroidReviewDialogPresenter.h"

#include "Review.h"
#include "services/Browser.h"
#include "services/Services.h"
#include "engine/Presenter.h"

void AndroidReviewDialogPresenter::awake()
{
    _view = getComponent<AndroidReviewDialogView>();
    SetEvents();
}

void AndroidReviewDialogPresenter::SetEvents()
{
    if (!_view) return;
    engine::onClick(_view->RequestButton(), this, &AndroidReviewDialogPresenter::OnRequestButtonClicked);
    engine::onClick(_view->ReviewButton(), this, &AndroidReviewDialogPresenter::OnReviewButtonClicked);
    engine::onClick(_view->NotReviewButton(), this, &AndroidReviewDialogPresenter::OnNotReviewButtonClicked);
}

void AndroidReviewDialogPresenter::Show(const QString& getUrl, Review* review)
{
    engine::setActive(object(), true);
    storeUrl = getUrl;
    _review = review;
}

void AndroidReviewDialogPresenter::OnRequestButtonClicked()
{
    OpenUrl(requestUrl);
    Done();
}

void AndroidReviewDialogPresenter::OnReviewButtonClicked()
{
    OpenUrl(storeUrl);
    Done();
}

void AndroidReviewDialogPresenter::OnNotReviewButtonClicked() { Done(); }

void AndroidReviewDialogPresenter::OpenUrl(const QString& url)
{
    // Without a browser service nothing opens, yet the click handlers still go on to Done().
    if (auto* browser = platform::services().browser) browser->openUrl(url);
}

void AndroidReviewDialogPresenter::Done()
{
    // The review may be deleted while the dialog is up: the pointer is then null, and the dialog
    // just closes.
    if (_review) _review->DoneReview();
    engine::setActive(object(), false);
}
