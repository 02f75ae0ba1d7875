#pragma once
// The help panel: the rules of the game, readable without a network. Its OK button is
// also bound (in the layout) to hide the panel.
#include <QAbstractButton>
#include <QPointer>

#include "engine/Presenter.h"
#include "engine/View.h"

class HelpView : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QWidget* ScrollViewContent() const { return get<QWidget>(u"ScrollViewContent"); }
    Q_INVOKABLE QAbstractButton* OKButton() const { return get<QAbstractButton>(u"OKButton"); }
};

class HelpPresenter : public engine::Presenter {
    Q_OBJECT
public:
    HelpPresenter(QWidget* help, HelpView* view) : help(help), _view(view) {}
    void Initialize() override {}

protected:
    void awake() override;

private:
    void OnOKButtonClicked() {}

    QPointer<QWidget> help;
    QPointer<HelpView> _view;
};
