/*
 * Pairs a view that fetches the title's buttons by name with a presenter that reacts to their
 * clicks. The presenter is given the title panel, the three panels it can lead to and the object
 * that carries the background.
 */
#pragma once
// The title screen: start, the help page, and the two offers (extra questions, ad-free day).
#include <QAbstractButton>
#include <QPointer>

#include "engine/Presenter.h"
#include "engine/View.h"

// Declaring the enum with its underlying type is enough to pass it by value here; the definition
// must keep qint32.
enum class BackgroundType : qint32;

class TitleView : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QAbstractButton* StartButton() const { return get<QAbstractButton>(u"StartButton"); }
    Q_INVOKABLE QAbstractButton* HelpButton() const { return get<QAbstractButton>(u"HelpButton"); }
    Q_INVOKABLE QAbstractButton* AddQuestionButton() const { return get<QAbstractButton>(u"AddQuestionButton"); }
    Q_INVOKABLE QAbstractButton* DeleteAdButton() const { return get<QAbstractButton>(u"DeleteAdButton"); }
};

class TitlePresenter : public engine::Presenter {
    Q_OBJECT
public:
    TitlePresenter(QWidget* title, QWidget* gameSettings, QWidget* addQuestion, QWidget* deleteAd, TitleView* view,
                   QObject* background)
        : title(title), gameSettings(gameSettings), addQuestion(addQuestion), deleteAd(deleteAd), _view(view), Background(background)
    {
    }

    // Connects no signals, so running it again does not double the click handlers.
    void Initialize() override;

protected:
    void awake() override;

private:
    void SetEvents();
    void OnStartButtonClicked();
    void OnHelpButtonClicked();
    void OnAddQuestionButtonClicked();
    void OnDeleteAdButtonClicked();
    void Next();
    void NextToAddQuestion();
    void NextToDeleteAd();
    void ChangeBackground(BackgroundType type);

    // A QPointer owns nothing and becomes null when its object is destroyed.
    QPointer<QWidget> title;
    QPointer<QWidget> gameSettings;
    QPointer<QWidget> addQuestion;
    QPointer<QWidget> deleteAd;
    QPointer<TitleView> _view;
    QPointer<QObject> Background;
};
