#pragma once
// The review dialog of the app's own: send feedback through the web form, review on the
// store page, or decline. Each answer ends the review request for good and closes the dialog.
#include <QAbstractButton>
#include <QPointer>
#include <QString>

#include "engine/View.h"

class Review;

class AndroidReviewDialogView : public engine::View {
    Q_OBJECT
public:
    AndroidReviewDialogView(QAbstractButton* requestButton, QAbstractButton* reviewButton, QAbstractButton* notReviewButton)
        : _requestButton(requestButton), _reviewButton(reviewButton), _notReviewButton(notReviewButton)
    {
    }
    QAbstractButton* RequestButton() const { return _requestButton; }
    QAbstractButton* ReviewButton() const { return _reviewButton; }
    QAbstractButton* NotReviewButton() const { return _notReviewButton; }
    QList<QPair<QString, QObject*>> controls() const override;

private:
    QPointer<QAbstractButton> _requestButton;
    QPointer<QAbstractButton> _reviewButton;
    QPointer<QAbstractButton> _notReviewButton;
};

class AndroidReviewDialogPresenter : public engine::Component {
    Q_OBJECT
public:
    // `requestUrl`: the maker's feedback form.
    explicit AndroidReviewDialogPresenter(QString requestUrl) : requestUrl(std::move(requestUrl)) {}

    // Shows the dialog's panel for `review`, with `getUrl` as the store page to open.
    void Show(const QString& getUrl, Review* review);

protected:
    void awake() override;

private:
    void SetEvents();
    void OnRequestButtonClicked();
    void OnReviewButtonClicked();
    void OnNotReviewButtonClicked();
    void OpenUrl(const QString& url);
    void Done();

    QPointer<AndroidReviewDialogView> _view;
    QString storeUrl;
    QString requestUrl;
    QPointer<Review> _review;
};
