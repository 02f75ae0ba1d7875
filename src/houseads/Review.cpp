/*
 * Counts launches in the settings store and decides from that count when to ask for a review,
 * until a stored mark ends the asking. ShouldRequest() relies on awake() having counted the
 * current launch.
 */
#include "Review.h"

#include "AndroidReviewDialogPresenter.h"
#include "services/Services.h"
#include "services/SettingsStore.h"

Review::Review(QString iosURL, QString androidURL, qint32 showReviewLaunchCount, AndroidReviewDialogPresenter* dialog)
    : iosURL(std::move(iosURL)), androidURL(std::move(androidURL)), ShowReviewLaunchCount(showReviewLaunchCount),
      _androidReviewDialogPresenter(dialog)
{
}

void Review::awake() { platform::services().settings->incrementCount(key); }

int Review::GetLaunchCount() const { return platform::services().settings->getCount(key); }

bool Review::IsReviewCompleted() const
{
    auto* settings = platform::services().settings;
    return settings->hasKey(ReviewCompletedKey) && settings->getInt(ReviewCompletedKey) > 0;
}

bool Review::ShouldRequest() const
{
    // A count of 0 divides nothing: the app never asks.
    if (ShowReviewLaunchCount == 0) return false;
    // With 4, counts 4, 8 and 12 qualify while no completed mark is stored; 0 would too, as 0 % 4
    // is 0.
    return qint64(GetLaunchCount()) % qint64(ShowReviewLaunchCount) == 0 && !IsReviewCompleted();
}

void Review::Request()
{
    // The QPointer also reads null once the dialog has been destroyed.
    if (!_androidReviewDialogPresenter) return;
    engine::setActive(_androidReviewDialogPresenter->object(), true);
    _androidReviewDialogPresenter->Show(GetURL(), this);
}

void Review::DoneReview()
{
    auto* settings = platform::services().settings;
    settings->setInt(ReviewCompletedKey, 1);
    settings->save();
}
