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
    HelpView(QWidget* scrollViewContent, QAbstractButton* okButton) : scrollViewContent(scrollViewContent), okButton(okButton) {}
    QWidget* ScrollViewContent() const { return scrollViewContent; }
    QAbstractButton* OKButton() const { return okButton; }
    QList<QPair<QString, QObject*>> controls() const override { return {{QStringLiteral("OKButton"), okButton.data()}}; }

private:
    QPointer<QWidget> scrollViewContent;
    QPointer<QAbstractButton> okButton;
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
