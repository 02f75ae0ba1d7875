/*
 * Joins the selection screen to its neighbours: OK leads on to the result, the extra button back
 * to the talk. Entering the screen also starts filling the result's rows ahead, so that OK has
 * little left to do.
 */
#pragma once
// The wolf selection: the players decide among themselves whom they suspect; nothing is
// recorded.
#include <QAbstractButton>
#include <QPointer>

#include "engine/Presenter.h"
#include "engine/View.h"

class SelectWolfView : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QAbstractButton* OKButton() const { return get<QAbstractButton>(u"OKButton"); }
    Q_INVOKABLE QAbstractButton* ExtraButton() const { return get<QAbstractButton>(u"ExtraButton"); }
};

class SelectWolfPresenter : public engine::Presenter {
    Q_OBJECT
public:
    SelectWolfPresenter(QWidget* talk, QWidget* result, QWidget* selectWolf, SelectWolfView* view)
        : talk(talk), result(result), selectWolf(selectWolf), _view(view)
    {
    }
    void Initialize() override;

protected:
    void awake() override;

private:
    void SetEvents();
    void OnOKButtonClicked();
    void OnExtraTalkButtonClicked();
    void Next();
    void Back();

    // The panels are not owned here; each pointer turns null once its widget is destroyed.
    QPointer<QWidget> talk;
    QPointer<QWidget> result;
    QPointer<QWidget> selectWolf;
    QPointer<SelectWolfView> _view;
};
