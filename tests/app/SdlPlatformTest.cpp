// The SDL backend's pieces that stand alone: the system font lookup, SVG rasterising, the
// text cache and the mixer's audio device.
#ifdef QUORVANE_HAVE_SDL
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/headless/RecordingAudio.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlText.h"
#include "backends/sdl/SvgPictures.h"
#include "backends/sdl/SystemFonts.h"

namespace Quorvane {
namespace {

// Exercises each piece of the SDL backend by itself, on the fonts installed on the machine, the
// SVG files of the source tree's art folder and small WAV files. The renderers are SDL software
// renderers over a 64 by 64 surface and the mixer runs on SDL's dummy driver, so neither a window
// nor a sound card is needed. Objects that hold textures live in an inner block, which ends before
// their renderer is destroyed. Temporary files are named by process id and removed when their test
// is done.
const std::filesystem::path kArt = std::filesystem::path(QUORVANE_SOURCE_DATA) / "art";

// The process id keeps two runs at the same time from writing over each other's files. Nothing is
// created here, so a name that no test writes serves as the path of a missing file.
std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) /
           ("quorvane-" + std::to_string(::getpid()) + "-" + name);
}

// --- fonts

bool ProvidesGlyph(const SystemFont& font, uint32_t codePoint) {
    // SDL_ttf counts its initialisations, so the TTF_Quit below undoes this one alone and leaves
    // the library running for anyone who started it earlier. If it cannot start, the glyph counts
    // as not provided.
    if (TTF_Init() != 0) return false;
    // One font file may hold several faces, and the index picks the one the lookup chose. The size
    // of 16 has no bearing on which glyphs an outline font covers.
    TTF_Font* f = TTF_OpenFontIndex(font.file.c_str(), 16, font.faceIndex);
    // A font that did not open gives false without being asked. The answer is taken before the
    // font is closed.
    const bool provided = f && TTF_GlyphIsProvided32(f, codePoint);
    if (f) TTF_CloseFont(f);
    TTF_Quit();
    return provided;
}

TEST(SystemFonts, TheKoreanLookupFindsAFontWithHangulAndTheGameAlwaysHasOne) {
    auto hangul = SystemFonts::FindForLanguage("ko");
    ASSERT_TRUE(hangul) << "no font covering Korean (fonts-nanum is part of the set-up)";
    EXPECT_TRUE(std::filesystem::exists(hangul->file));
    // The font must cover Latin as well as Hangul, since it may have to draw mixed text with no
    // second font beside it.
    EXPECT_TRUE(ProvidesGlyph(*hangul, U'퀘')) << hangul->file;
    EXPECT_TRUE(ProvidesGlyph(*hangul, U'Q')) << hangul->file;

    const GameFonts& game = SystemFonts::ForGame();
    ASSERT_TRUE(game.primary);
    // Without a fallback the primary font has to cover Korean itself, so the check goes to
    // whichever of the two is responsible for it.
    const SystemFont& korean = game.fallback ? *game.fallback : *game.primary;
    EXPECT_TRUE(ProvidesGlyph(korean, U'퀘'));
    if (game.fallback) {
        EXPECT_EQ(game.primary->family, "Arial");
    }
}

TEST(SystemFonts, AFamilyIsFoundOnlyUnderItsExactName) {
    EXPECT_FALSE(SystemFonts::FindFamily("No Such Family Quorvane"));  // no substitute stands in
    auto hangul = SystemFonts::FindForLanguage("ko");
    ASSERT_TRUE(hangul);
    const auto families = SystemFonts::InstalledFamilies();
    // A family with several weights or files must still be listed once, and under the same name
    // the lookup reports.
    EXPECT_EQ(std::count(families.begin(), families.end(), hangul->family), 1);
    auto again = SystemFonts::FindFamily(hangul->family);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->family, hangul->family);
}

TEST(TextRenderer, GlyphsMissingFromThePrimaryFontComeFromTheFallback) {
    auto latinOnly = SystemFonts::FindFamily("DejaVu Sans");
    auto hangul = SystemFonts::FindForLanguage("ko");
    if (!latinOnly || !hangul) GTEST_SKIP() << "needs DejaVu Sans and a Korean font";
    // If the Latin font had this syllable, the fallback would never be used and the widths below
    // would prove nothing.
    ASSERT_FALSE(ProvidesGlyph(*latinOnly, U'퀘'));
    TextRenderer mixed(GameFonts{latinOnly, hangul});
    TextRenderer koreanOnly(GameFonts{hangul, std::nullopt});
    TextRenderer latin(GameFonts{latinOnly, std::nullopt});
    const SDL_Color white{255, 255, 255, 255};
    // The pixel width shows which font drew a text, because the three renderers differ only in
    // their fonts. A failed render gives -1, a width no surface has.
    auto width = [&](TextRenderer& r, const char* text) {
        SurfacePtr s = r.RenderSurface(text, 32, white, TextAlign::Left);
        return s ? s->w : -1;
    };
    EXPECT_EQ(width(mixed, "퀘르베인"), width(koreanOnly, "퀘르베인"));
    EXPECT_EQ(width(mixed, "Quorvane"), width(latin, "Quorvane"));
    // Each run is as wide as it is in its own font, with nothing added where they meet: runs of
    // 130 and 140 pixels would give 270.
    EXPECT_EQ(width(mixed, "퀘르베인Quorvane"), width(koreanOnly, "퀘르베인") + width(latin, "Quorvane"));
    // a space goes with the script before it
    EXPECT_EQ(width(mixed, "퀘르베인 Quorvane"), width(koreanOnly, "퀘르베인 ") + width(latin, "Quorvane"));
}

// A message in a box: each line wider than the box breaks at a space that fits, in either
// language; a single word wider than the box stays whole (the renderer then draws it smaller).
TEST(TextRenderer, ALineWiderThanItsWrapWidthBreaksBetweenWords) {
    TextRenderer texts(SystemFonts::ForGame());
    ASSERT_TRUE(texts.ok());
    const SDL_Color white{255, 255, 255, 255};
    // A single line at the same size and alignment, whose height is the unit for counting lines
    // below.
    const SurfacePtr one = texts.RenderSurface("Quorvane", 26, white, TextAlign::Center);
    ASSERT_TRUE(one);
    struct Case {
        const char* text;
        // In pixels, the same unit as the surface widths it is compared with.
        int wrap;
        int lines;  // at least
    };
    const Case cases[] = {
        {"Your progress could not be saved. Please check the free space on your device.", 300, 3},
        {"진행 상황을 저장하지 못했어요. 저장 공간을 확인해 주세요.", 300, 2},
        {"Quorvane", 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SurfacePtr whole = texts.RenderSurface(c.text, 26, white, TextAlign::Center);
        const SurfacePtr wrapped = texts.RenderSurface(c.text, 26, white, TextAlign::Center, c.wrap);
        ASSERT_TRUE(whole && wrapped);
        EXPECT_LE(wrapped->w, c.wrap);
        // The height gives only a lower bound, because the number of lines depends on which font
        // is installed. For three lines the surface must be at least three times as high as the
        // single one.
        EXPECT_GE(wrapped->h, one->h * c.lines);
        // A text that already fits must not change in width because a wrap width was given.
        if (c.lines == 1) {
            EXPECT_EQ(wrapped->w, whole->w);
        }
    }
    // There is no space to break at, so the word comes back as one line and wider than the 40
    // pixels asked for.
    const SurfacePtr word = texts.RenderSurface("Quorvanequorvane", 26, white, TextAlign::Center, 40);
    ASSERT_TRUE(word);
    EXPECT_EQ(word->h, one->h);
    EXPECT_GT(word->w, 40);
}

TEST(TextRenderer, TheCacheKeepsTheMostRecentlyDrawnTextsUpToItsBound) {
    // The renderer draws into this surface, so the surface has to outlive it and is freed last.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    {
        // The second argument is the cache's bound: at most four texts are kept.
        TextRenderer texts(SystemFonts::ForGame(), 4);
        ASSERT_TRUE(texts.ok());
        // Textures belong to a renderer, so it has to be set before the first Get.
        texts.SetRenderer(renderer);
        const SDL_Color white{255, 255, 255, 255}, red{255, 0, 0, 255};
        const auto first = texts.Get("하나", 20, white, TextAlign::Center);
        ASSERT_TRUE(first.texture);
        EXPECT_EQ(texts.Get("하나", 20, white, TextAlign::Center).texture, first.texture);  // a hit
        EXPECT_NE(texts.Get("하나", 20, red, TextAlign::Center).texture,
                  first.texture);  // colour is part of the key
        EXPECT_NE(texts.Get("하나", 21, white, TextAlign::Center).texture, first.texture);  // and so is size
        // White at 20, red at 20 and white at 21 are three entries; the repeated white one added
        // none.
        EXPECT_EQ(texts.cachedCount(), 3u);
        // The first new text fills the cache to four. The next three push out the red text, then
        // the size 21 text, then the first new text, while the one drawn again in each round stays
        // because it is never the oldest.
        for (const char* t : {"둘", "셋", "넷", "다섯"}) {
            texts.Get(t, 20, white, TextAlign::Center);
            EXPECT_EQ(texts.Get("하나", 20, white, TextAlign::Center).texture, first.texture)
                << "drawing a text again keeps it";
        }
        EXPECT_EQ(texts.cachedCount(), 4u);
        EXPECT_FALSE(texts.Get("", 20, white, TextAlign::Center).texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// --- pictures

TEST(SvgDocument, PicturesRasteriseToTheirOwnSizeTimesTheScale) {
    struct Case {
        const char* file;
        float scale;
        int width, height;
    };
    // The expected sizes are the picture's own size times the scale: Biscuit is 224 by 448, so at
    // 0.5 it gives 112 by 224, and eff_4x1 is 224 by 56, so at 1.5 it gives 336 by 84.
    for (const Case& c : {Case{"Cell.svg", 1, 56, 56}, Case{"Cell.svg", 2, 112, 112},
                          Case{"Biscuit.svg", 0.5f, 112, 224}, Case{"eff_4x1.svg", 1.5f, 336, 84}}) {
        std::string error;
        auto document = SvgDocument::Load(kArt / c.file, error);
        ASSERT_TRUE(document) << c.file << ": " << error;
        SurfacePtr surface = document->Rasterize(c.scale, error);
        ASSERT_TRUE(surface) << error;
        EXPECT_EQ(surface->w, c.width) << c.file << " at " << c.scale;
        EXPECT_EQ(surface->h, c.height) << c.file << " at " << c.scale;
    }
    // The cell's middle is its light fill, #eef2fb, fully opaque.
    std::string error;
    SurfacePtr cell = SvgDocument::Load(kArt / "Cell.svg", error)->Rasterize(1, error);
    // The pitch is in bytes and a pixel takes four, so dividing by 4 turns it into pixels per row.
    // With a pitch of 224 this is index 28 * 56 + 28 = 1596, row 28 and column 28.
    const uint32_t middle = static_cast<uint32_t*>(cell->pixels)[28 * cell->pitch / 4 + 28];
    EXPECT_EQ(middle, 0xffeef2fbu);
}

TEST(SvgDocument, AViewBoxAloneGivesTheSizeAndBadFilesAreRefusedWithAReason) {
    const auto viewBoxOnly = TempPath("viewbox.svg");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    std::ofstream(viewBoxOnly)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 10"><rect width="30" height="10"/></svg>)";
    std::string error;
    auto document = SvgDocument::Load(viewBoxOnly, error);
    ASSERT_TRUE(document) << error;
    EXPECT_EQ(document->size(), (Vec2{30, 10}));

    const auto broken = TempPath("broken.svg");
    std::ofstream(broken) << "<svg><unclosed";
    for (const auto& bad : {broken, TempPath("missing.svg")}) {
        // Cleared each time, so that the second file cannot pass on the reason left by the first.
        error.clear();
        EXPECT_FALSE(SvgDocument::Load(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    std::filesystem::remove(viewBoxOnly);
    std::filesystem::remove(broken);
}

TEST(PictureLibrary, EveryPictureOfTheArtFolderIsFoundByItsStem) {
    PictureLibrary library(kArt);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kArt))
        if (entry.path().extension() == ".svg") {
            ++files;
            EXPECT_TRUE(library.Has(entry.path().stem().string())) << entry.path();
        }
    // Every file was found by name above; equal counts add that the library lists nothing else.
    EXPECT_EQ(library.Names().size(), files);
    EXPECT_TRUE(library.Has("VerticalBomb 1"));
    // This is the picture's own size and needs no renderer. An unknown name gives zero by zero
    // instead of failing.
    EXPECT_EQ(library.Size("Biscuit"), (Vec2{224, 448}));
    EXPECT_EQ(library.Size("NoSuchPicture"), (Vec2{0, 0}));
}

TEST(PictureLibrary, TexturesAreMadeOnUseAndRemadeWhenTheScaleChanges) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    {
        PictureLibrary library(kArt);
        library.SetRenderer(renderer);
        EXPECT_EQ(library.textureCount(), 0u);
        Size2i pixels;
        ASSERT_TRUE(library.Texture("ChipRed", &pixels));
        EXPECT_EQ(pixels.width, 56);
        // The picture is 56 pixels wide at scale 1, so its next texture must be 56 * 1.5 = 84
        // wide.
        library.SetRasterScale(1.5f);
        ASSERT_TRUE(library.Texture("ChipRed", &pixels));
        EXPECT_EQ(pixels.width, 84);
        // The texture of the old scale is replaced, not kept beside the new one.
        EXPECT_EQ(library.textureCount(), 1u);
        EXPECT_FALSE(library.Texture("NoSuchPicture"));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// --- audio

// A mono 16-bit PCM WAV file of `seconds` of silence.
void WriteWav(const std::filesystem::path& file, int rate, double seconds) {
    // Two bytes per sample: 22050 Hz for 0.5 seconds gives 11025 samples and 22050 bytes.
    const uint32_t samples = static_cast<uint32_t>(rate * seconds), data = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes as they lie in memory, which is the order WAV wants on a little-endian
    // machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk and 8 of the
    // data header make 36, plus the samples. The format chunk is 16 bytes long and says PCM, one
    // channel.
    out.write("RIFF", 4), u32(36 + data), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
    u32(static_cast<uint32_t>(rate)), u32(static_cast<uint32_t>(rate) * 2), u16(2), u16(16);
    out.write("data", 4), u32(data);
    const std::vector<char> silence(data, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Gives each test a half-second clip and a file that is no sound. SDL reads the driver name when
// audio is opened, so SetUp sets it before any test opens a device. TearDown also runs after a
// failed assertion, so the files are removed then too.
class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        wav_ = TempPath("clip.wav");
        WriteWav(wav_, 22050, 0.5);  // resampled by the mixer; the length must survive that
        junk_ = TempPath("junk.wav");
        std::ofstream(junk_) << "not a sound";
    }
    void TearDown() override {
        std::filesystem::remove(wav_);
        std::filesystem::remove(junk_);
    }
    std::filesystem::path wav_, junk_;
};

TEST_F(AudioDeviceTest, TheMixerOpensOnTheDummyDriverAndKnowsClipLengths) {
    std::string error;
    auto device = SdlAudioDevice::Open(error);
    ASSERT_TRUE(device) << error;
    auto clip = device->LoadClip(wav_, "clip");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "clip");
    EXPECT_NEAR(clip->length, 0.5f, 0.005f);
    const auto button = std::filesystem::path(QUORVANE_SOURCE_DATA) / "sound/effect/pt_sfx_common_button.wav";
    auto real = device->LoadClip(button, "pt_sfx_common_button");
    ASSERT_TRUE(real);
    // The length read straight from the file's header is the reference for the one the mixer
    // reports.
    EXPECT_NEAR(real->length, WavLengthSeconds(button), 0.005f);
    EXPECT_FALSE(device->LoadClip(junk_, "junk"));
    EXPECT_FALSE(device->LoadClip(TempPath("missing.wav"), "missing"));
}

TEST_F(AudioDeviceTest, AChannelPlaysLoopsAndStopsItsClipWhileOneShotsOverlap) {
    std::string error;
    auto device = SdlAudioDevice::Open(error);
    ASSERT_TRUE(device) << error;
    auto clip = device->LoadClip(wav_, "clip");
    ASSERT_TRUE(clip);
    auto channel = device->CreateChannel();
    auto other = device->CreateChannel();
    EXPECT_FALSE(channel->IsPlaying());
    channel->SetClip(clip);
    // The clip lasts only half a second; looping keeps it from ending by itself while the checks
    // run.
    channel->SetLoop(true);
    channel->SetVolume(0.5f);
    channel->Play();
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_FALSE(other->IsPlaying());
    for (int i = 0; i < 40; ++i)
        channel->PlayOneShot(clip, 1.0f);  // more than the first set of mixer channels
    // One looping clip and 40 one-shots, counted over all mixer channels. The one-shots are short,
    // so they are counted right after they start.
    EXPECT_EQ(Mix_Playing(-1), 41);
    EXPECT_TRUE(channel->IsPlaying());
    channel->SetMute(true);  // a muted channel goes on playing, silently
    EXPECT_TRUE(channel->IsPlaying());
    // Stop ends the one-shots started through this channel as well as its clip, which the count of
    // zero shows.
    channel->Stop();
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);

    // The channel still has its clip after Stop, so it can play again without SetClip.
    channel->Play();
    channel.reset();  // a channel that goes away stops what it played
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioDeviceTest, WithoutAnAudioDeviceTheGameRunsSilentButClipsKeepTheirLength) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The driver name matters only during this call; it is put back at once so that later tests
    // open the dummy driver.
    auto device = OpenAudioDevice();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(dynamic_cast<SilentAudioDevice*>(device.get()));
    auto clip = device->LoadClip(wav_, "clip");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 0.5f, 0.001f);
    EXPECT_FALSE(device->LoadClip(junk_, "junk"));
    auto channel = device->CreateChannel();
    channel->SetClip(clip);
    channel->SetLoop(true);
    channel->Play();
    // The silent channel keeps track of playing and stopping although nothing is heard, so callers
    // see the same states.
    EXPECT_TRUE(channel->IsPlaying());
    channel->Stop();
    EXPECT_FALSE(channel->IsPlaying());
}

}  // namespace
}  // namespace Quorvane
#endif
