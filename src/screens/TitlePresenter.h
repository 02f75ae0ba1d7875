#pragma once
// The title screen: start, the help page, and the two offers (extra questions, ad-free day).
#include <QAbstractButton>
#include <QPointer>

#include "engine/Presenter.h"
#include "engine/View.h"

enum class BackgroundType : qint32;

class TitleView : public engine::View {
    Q_OBJECT
public:
    TitleView(QAbstractButton* startButton, QAbstractButton* helpButton, QAbstractButton* addQuestionButton,
              QAbstractButton* deleteAdButton)
        : startButton(startButton), helpButton(helpButton), addQuestionButton(addQuestionButton), deleteAdButton(deleteAdButton)
    {
    }
    QAbstractButton* StartButton() const { return startButton; }
    QAbstractButton* HelpButton() const { return helpButton; }
    QAbstractButton* AddQuestionButton() const { return addQuestionButton; }
    QAbstractButton* DeleteAdButton() const { return deleteAdButton; }
    QList<QPair<QString, QObject*>> controls() const override;

private:
    QPointer<QAbstractButton> startButton;
    QPointer<QAbstractButton> helpButton;
    QPointer<QAbstractButton> addQuestionButton;
    QPointer<QAbstractButton> deleteAdButton;
};

class TitlePresenter : public engine::Presenter {
    Q_OBJECT
public:
    TitlePresenter(QWidget* title, QWidget* gameSettings, QWidget* addQuestion, QWidget* deleteAd, TitleView* view,
                   QObject* background)
        : title(title), gameSettings(gameSettings), addQuestion(addQuestion), deleteAd(deleteAd), _view(view), Background(background)
    {
    }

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

    QPointer<QWidget> title;
    QPointer<QWidget> gameSettings;
    QPointer<QWidget> addQuestion;
    QPointer<QWidget> deleteAd;
    QPointer<TitleView> _view;
    QPointer<QObject> Background;
};
