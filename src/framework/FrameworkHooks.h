#pragma once
// Connects the engine's error channel, the key-value store's error channel and the shared
// random source to the framework, so that every diagnostic goes through Debug and every
// random draw through the game's one seeded generator. Called once after Engine::Start.
namespace Quorvane::FrameworkHooks {

void Install();

}  // namespace Quorvane::FrameworkHooks
