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
    Q_INVOKABLE QAbstractButton* RequestButton() const { return get<QAbstractButton>(u"RequestButton"); }
    Q_INVOKABLE QAbstractButton* ReviewButton() const { return get<QAbstractButton>(u"ReviewButton"); }
    Q_INVOKABLE QAbstractButton* NotReviewButton() const { return get<QAbstractButton>(u"NotReviewButton"); }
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
