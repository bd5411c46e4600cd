/*
 * Passes the start and end of the scene on to the pieces of each lobby section. Each handle is
 * checked first, so a piece that is not set is skipped and the others still get the call.
 */
#include "shell/lobby/LobbySections.h"

#include "shell/lobby/LobbyCarList.h"
#include "shell/lobby/LobbyGirlList.h"
#include "shell/lobby/LobbyTooltip.h"
#include "shell/lobby/LobbyValueBtn.h"

namespace Quorvane {

void LobbyBottom::StartScene() {
    if (LobbyValueBtn* play = btnPlay.Get()) play->Show(false);
    if (LobbyValueBtn* build = btnBuild.Get()) build->Show(false);
    if (LobbyTooltip* guide = guidePlay.Get()) guide->StartScene();
    if (LobbyTooltip* bubble = talk.Get()) bubble->StartScene();
    if (LobbyGirlList* girl = girls.Get()) girl->StartScene();
}

void LobbyBottom::EndScene() {
    // Drops the button's click listeners, so they have to be added again before the next use.
    if (LobbyValueBtn* play = btnPlay.Get()) play->EndScene();
    if (LobbyValueBtn* build = btnBuild.Get()) build->EndScene();
    // Hiding without a fade switches the bubble off at once and cancels a running fade or
    // automatic hide.
    if (LobbyTooltip* guide = guidePlay.Get()) guide->Hide(false);
    if (LobbyTooltip* bubble = talk.Get()) bubble->Hide(false);
    if (LobbyGirlList* girl = girls.Get()) girl->EndScene();
}

void LobbyBg::StartScene() {
    if (LobbyCarList* list = cars.Get()) list->StartScene();
}

void LobbyEffect::StartScene() {
    coin.StartScene();
    create.StartScene();
    createParticle.StartScene();
}

void LobbyEffect::EndScene() {
    coin.EndScene();
    create.EndScene();
    createParticle.EndScene();
}

}  // namespace Quorvane
