#pragma once
// Sign-in. The game has only local accounts: every entry point (local, guest, the social ones)
// signs the player in as the local user.
#include <functional>
#include <string>

#include "framework/Singleton.h"

namespace Quorvane {

class AuthManager : public SingletonForSceneObject<AuthManager> {
public:
    static constexpr const char* LOCAL_UID = "LocalUser";
    static constexpr const char* FB_TOKEN_KEY = "fbToken";
    using LoginResult = std::function<void(const std::string& uid)>;

    std::string currentUID;
    bool IsLocal = true;

    bool IsLogin() const { return !currentUID.empty(); }
    const std::string& CurrentUID() const { return currentUID; }

    // Forgets any signed-in user and reports local mode.
    void Init(std::function<void(bool isLocal)> onInit);
    void LoginWithLocal(LoginResult onResult);
    void LoginWithGuest(LoginResult onResult) { LoginWithLocal(std::move(onResult)); }
    void LoginWithGoogle(LoginResult onResult) { LoginWithLocal(std::move(onResult)); }
    void LoginWithFacebook(LoginResult onResult) { LoginWithLocal(std::move(onResult)); }
    // Clears the stored social-login token and forgets the signed-in user.
    void Logout();
};

}  // namespace Quorvane
