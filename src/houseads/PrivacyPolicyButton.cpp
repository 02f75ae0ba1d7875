/*
 * awake() ties the button's click to the handler, which passes the stored URL to the browser
 * service, if any.
 */
#include "PrivacyPolicyButton.h"

#include "platform/Browser.h"
#include "platform/Services.h"
#include "engine/Presenter.h"

void PrivacyPolicyButton::awake() { engine::onClick(privacyPolicyButton.data(), this, &PrivacyPolicyButton::OnPrivacyPolicyButton); }

void PrivacyPolicyButton::OnPrivacyPolicyButton()
{
    if (auto* browser = platform::services().browser) browser->openUrl(privacyPolicyURL);
}
