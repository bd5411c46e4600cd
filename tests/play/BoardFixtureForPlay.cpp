// The board's test fixture (BoardTest, Picture), built once into the play tests too, so that
// level-play tests build their boards the same way the board's own tests do. Include
// "../board/BoardFixture.h" (from tests/play) to use it; do not compile it a second time.
#include "../board/BoardFixture.cpp"
