#pragma once
// The hint loop and the shuffle hold the board by handle across frames and remember the board root
// they began on: once the level has removed or rebuilt its board they end instead of touching the
// new one.
#include "board/BoardHandler.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Quorvane {

// The board a routine began on (`boardRoot`), while it is still the level's board; otherwise null.
inline BoardHandler* SameBoard(const Handle<BoardHandler>& boardHandler, const Handle<GameObject>& boardRoot) {
    BoardHandler* handler = boardHandler.Get();
    if (!handler || !boardRoot.Get() || !(handler->boardObj == boardRoot)) return nullptr;
    return handler;
}

}  // namespace Quorvane
