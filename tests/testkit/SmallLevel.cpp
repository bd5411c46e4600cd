/*
 * Fills a PacketGameInfo from the arguments and a few fixed values; the fields not set here keep
 * that type's defaults.
 */
#include "SmallLevel.h"

namespace Quorvane::Testing {

PacketGameInfo SmallLevel(const std::string& boardData, const std::string& goals, int32_t moves,
                          int32_t gid) {
    PacketGameInfo info;
    info.gid = gid;
    info.move_cnt = moves;
    info.powerup = 100;
    info.clear_condition = goals;
    info.drop_data = "20,20,20,20,20,20,0,0";
    info.board_data = boardData;
    return info;
}

}  // namespace Quorvane::Testing
