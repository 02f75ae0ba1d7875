/*
 * Connects the button's click to a handler that passes the stored address to the browser service,
 * if there is one.
 */
#include "PrivacyPolicyButton.h"

#include "services/Browser.h"
#include "services/Services.h"
#include "engine/Presenter.h"

void PrivacyPolicyButton::awake() { engine::onClick(privacyPolicyButton.data(), this, &PrivacyPolicyButton::OnPrivacyPolicyButton); }

void PrivacyPolicyButton::OnPrivacyPolicyButton()
{
    if (auto* browser = platform::services().browser) browser->openUrl(privacyPolicyURL);
}
