// A level file is read whole up to its bound and refused one byte past it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ScratchFolder.h"
#include "board/document/LevelFile.h"

namespace Quorvane {
namespace {

// Pads a tiny JSON object with spaces to each size in turn, writes it to one scratch file and
// reads it back, expecting text or an error.
TEST(LevelFileTest, AFileOfTheMostBytesIsReadAndOneByteMoreIsRefused) {
    Testing::ScratchFolder folder("level-file");
    std::filesystem::create_directories(folder.path());
    for (const std::uintmax_t size : {kMaxLevelFileBytes, kMaxLevelFileBytes + 1}) {
        SCOPED_TRACE(size);
        const std::filesystem::path file = folder / "level.json";
        // The spaces and the two bytes of "{}" add up to exactly size. The temporary stream closes
        // as this statement ends, so the bytes are flushed before the read.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(size - 2, ' ') << "{}";
        const LevelFileRead read = ReadLevelFile(file);
        if (size == kMaxLevelFileBytes) {
            ASSERT_TRUE(read.text) << read.error;
            EXPECT_EQ(read.text->size(), size);
        } else {
            EXPECT_FALSE(read.text);
            // The number is written out, not derived from kMaxLevelFileBytes.
            EXPECT_NE(read.error.find("a level document may hold at most 1048576 bytes"), std::string::npos)
                << read.error;
        }
    }
}

}  // namespace
}  // namespace Quorvane
