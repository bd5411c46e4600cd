/*
 * Initialises the one shared login service synchronously.
 */
#include "platform/SocialLogin.h"

namespace Quorvane {

void LocalSocialLogin::Init(std::function<void()> onInitialized) {
    // Set first, so the callback already sees IsInitialized() as true.
    initialized_ = true;
    if (onInitialized) onInitialized();
}

LocalSocialLogin& TheSocialLogin() {
    static LocalSocialLogin service;
    return service;
}

}  // namespace Quorvane
