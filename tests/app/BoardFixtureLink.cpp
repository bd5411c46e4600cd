// The board fixture lives with the board tests; the app tests build boards with it too (state
// dumps, the bot's move choice), so its code is compiled into this test program as well.
#include "../board/BoardFixture.cpp"
