#include "HeadlessRunFixture.h"

#include "../../board/BoardFixture.h"

namespace Quorvane::App::HeadlessTesting {

using BoardTesting::Picture;

const std::vector<std::string> kThreeReds{"gbrpcy", "rrgypp"};

PacketGameInfo Level(const std::vector<std::string>& rows, const std::string& goals, int moves) {
    PacketGameInfo info;
    info.gid = 3;
    info.move_cnt = moves;
    info.powerup = 100;
    info.clear_condition = goals;
    info.drop_data = "20,20,20,20,20,20,0,0";
    info.board_data = Picture(rows);
    return info;
}

PacketGameInfo GeneratedLevel(const std::string& goals, int moves) {
    return Level({"SSSS", "????", "????", "????", "????"}, goals, moves);
}

}  // namespace Quorvane::App::HeadlessTesting
