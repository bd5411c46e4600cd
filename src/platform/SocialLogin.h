#pragma once
// The social-login service the game starts at launch and tells of the app's activation. There
// is no such service on this platform: the local one initialises at once and keeps count of
// what it was told, so start-up runs the same path it would on a phone.
#include <functional>

namespace Quorvane {

class SocialLogin {
public:
    virtual ~SocialLogin() = default;
    virtual bool IsInitialized() const = 0;
    // Starts the service; `onInitialized` runs once it is ready.
    virtual void Init(std::function<void()> onInitialized) = 0;
    // The app came to the front.
    virtual void ActivateApp() = 0;
};

class LocalSocialLogin : public SocialLogin {
public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override { ++activations_; }
    int activations() const { return activations_; }

private:
    bool initialized_ = false;
    int activations_ = 0;
};

// The service of this run.
LocalSocialLogin& TheSocialLogin();

}  // namespace Quorvane
