/*
 * Connects the OK button during awake; a click leaves the panel through ads::leaveFor.
 */
#include "RewardResultPresenter.h"

#include "OfferSwitch.h"

void RewardResultPresenter::SetEvents() { engine::onClick(OKButton(), this, &RewardResultPresenter::OnOKButtonClicked); }

void RewardResultPresenter::Back() { ads::leaveFor(this, offerResult, title); }
