#pragma once
// The review request: every few launches the app asks the player to review it. Review counts
// the launches and decides; on Android (and on the desktop, where the same dialog of the app's
// own is used) the question is the review dialog with three answers. Whatever the answer, the
// app never asks again. The house-ad client asks ShouldRequest() once per launch.
#include <QPointer>
#include <QString>

#include "engine/Component.h"

class AndroidReviewDialogPresenter;

class Review : public engine::Component {
    Q_OBJECT
public:
    // `dialog` may be null: then Request() shows nothing (and the house ad still stands aside).
    Review(QString iosURL, QString androidURL, qint32 showReviewLaunchCount, AndroidReviewDialogPresenter* dialog);

    // The iOS store's review page; held for an iOS build, used by nothing here.
    QString iosURL;
    // This app's page in the Android store, opened exactly as set.
    QString androidURL;
    // Ask on every launch whose count is a whole multiple of this; 0 never asks.
    qint32 ShowReviewLaunchCount = 4;

    static inline const QString key = QStringLiteral("LaunchCountForReview");
    static inline const QString ReviewCompletedKey = QStringLiteral("ReviewCompletedKey");

    bool ShouldRequest() const;
    // Shows the review dialog when there is one; otherwise does nothing.
    void Request();
    // Marks the review as answered for good.
    void DoneReview();

protected:
    // The launch is counted when the component is created.
    void awake() override;

private:
    int GetLaunchCount() const;
    bool IsReviewCompleted() const;
    QString GetURL() const { return androidURL; }

    QPointer<AndroidReviewDialogPresenter> _androidReviewDialogPresenter;
};
