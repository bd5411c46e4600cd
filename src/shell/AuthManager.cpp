/*
 * Signs the player in as the one local user, answering callbacks before returning; an empty
 * currentUID means that nobody is signed in.
 */
#include "shell/AuthManager.h"

#include "framework/UserKeyStore.h"

namespace Quorvane {

void AuthManager::Init(std::function<void(bool isLocal)> onInit) {
    currentUID.clear();
    IsLocal = true;
    if (onInit) onInit(IsLocal);
}

void AuthManager::LoginWithLocal(LoginResult onResult) {
    if (!IsLogin()) currentUID = LOCAL_UID;
    if (onResult) onResult(currentUID);
}

void AuthManager::Logout() {
    UserKeyStore::DeleteKey(FB_TOKEN_KEY);
    currentUID.clear();
}

}  // namespace Quorvane
