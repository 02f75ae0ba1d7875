/*
 * Connects the OK button's click, skipping a missing view or button.
 */
#include "HelpPresenter.h"

void HelpPresenter::awake()
{
    if (_view && _view->OKButton()) connect(_view->OKButton(), &QAbstractButton::clicked, this, [this] { OnOKButtonClicked(); });
}
