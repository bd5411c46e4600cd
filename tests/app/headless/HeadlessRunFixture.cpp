/*
 * Turns pictures of rows into small levels: GeneratedLevel fixes the rows and hands them to Level,
 * which passes the picture, goals and moves on to SmallLevel.
 */
#include "HeadlessRunFixture.h"

#include "../../board/BoardFixture.h"
#include "SmallLevel.h"

namespace Quorvane::App::HeadlessTesting {

using BoardTesting::Picture;

const std::vector<std::string> kThreeReds{"gbrpcy", "rrgypp"};

PacketGameInfo Level(const std::vector<std::string>& rows, const std::string& goals, int moves) {
    return Testing::SmallLevel(Picture(rows), goals, moves, 3);
}

PacketGameInfo GeneratedLevel(const std::string& goals, int moves) {
    return Level({"SSSS", "????", "????", "????", "????"}, goals, moves);
}

}  // namespace Quorvane::App::HeadlessTesting
