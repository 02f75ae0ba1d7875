#include "PrivacyPolicyButton.h"

#include "platform/Browser.h"
#include "platform/Services.h"
#include "screens/ScreenSwitch.h"

void PrivacyPolicyButton::awake() { OnClick(privacyPolicyButton.data(), this, &PrivacyPolicyButton::OnPrivacyPolicyButton); }

void PrivacyPolicyButton::OnPrivacyPolicyButton()
{
    if (auto* browser = platform::services().browser) browser->openUrl(privacyPolicyURL);
}
