/*
 * Looks up installed fonts through fontconfig and reports each as a file, a family name and a face
 * index. FindFamily accepts only the family named, while FindForLanguage takes the closest
 * sans-serif match that declares the language; ForGame combines the two into the pair the game
 * draws with. The searches call FcInit themselves, so callers need no set-up, and report failure
 * as an empty result. The fontconfig objects they create are held in unique_ptrs and freed on
 * every return path.
 */
#include "backends/sdl/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace Quorvane::SystemFonts {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
// Destroying a set also destroys the patterns in it, so a pointer into `fonts` holds only as long
// as the set.
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Only the file is required; a missing family or index leaves that field at its default. The
// strings read belong to the pattern and must not be freed.
std::optional<SystemFont> FontOf(FcPattern* pattern) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    SystemFont font;
    font.file = reinterpret_cast<const char*>(file);
    FcChar8* family = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family)
        font.family = reinterpret_cast<const char*>(family);
    // One font file can hold several faces, as a .ttc collection does, so the file name alone may
    // not identify the font.
    int index = 0;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch) font.faceIndex = index;
    return font;
}

// Demands an exact match: a font that lists the language only for another territory is refused.
// The language set belongs to the pattern.
bool CoversLanguage(FcPattern* pattern, const FcChar8* language) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) == FcResultMatch && langs &&
           FcLangSetHasLang(langs, language) == FcLangEqual;
}

}  // namespace

std::optional<SystemFont> FindFamily(const std::string& family, FontWeight weight) {
    if (!FcInit()) return std::nullopt;
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // The listed patterns carry only the properties named here, so one read further down has to be
    // added to this list too.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr));
    // FcFontList makes no substitutions: a family that is not installed gives an empty list, not a
    // similar font.
    std::unique_ptr<FcFontSet, FontSetDeleter> list(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!list || list->nfont == 0) return std::nullopt;
    // Of the family's faces, the upright one of the weight asked for, else the upright regular
    // one, else the first listed.
    const int wanted = weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    FcPattern* best = list->fonts[0];
    FcPattern* regular = nullptr;
    FcPattern* exact = nullptr;
    for (int i = 0; i < list->nfont && !exact; ++i) {
        // A property that cannot be read stays 0. For the slant that equals FC_SLANT_ROMAN, so the
        // face counts as upright; as a weight it matches neither regular nor bold.
        int faceWeight = 0, slant = 0;
        FcPatternGetInteger(list->fonts[i], FC_WEIGHT, 0, &faceWeight);
        FcPatternGetInteger(list->fonts[i], FC_SLANT, 0, &slant);
        if (slant != FC_SLANT_ROMAN) continue;
        // With bold wanted and the faces bold italic, regular, bold, the first is skipped, the
        // second kept as `regular`, and the third ends the loop as `exact`.
        if (faceWeight == wanted) exact = list->fonts[i];
        if (faceWeight == FC_WEIGHT_REGULAR && !regular) regular = list->fonts[i];
    }
    if (exact)
        best = exact;
    else if (regular)
        best = regular;
    auto font = FontOf(best);
    if (font) font->family = family;  // the face may list the family under several names
    return font;
}

std::optional<SystemFont> FindForLanguage(const std::string& language, FontWeight weight) {
    if (!FcInit()) return std::nullopt;
    const auto* lang = reinterpret_cast<const FcChar8*>(language.c_str());
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddString(pattern.get(), FC_LANG, lang);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Both substitutions have to precede FcFontSort: they apply the user's configuration and fill
    // in the properties left unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    // The sorted list rather than the single best match: fontconfig's best match falls back
    // to a font without the language when none has it, and we must know that.
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off, so fonts that add no new characters stay in the list. It runs
    // from closest to farthest, so the first that covers the language is the best one.
    std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted) return std::nullopt;
    for (int i = 0; i < sorted->nfont; ++i) {
        if (!CoversLanguage(sorted->fonts[i], lang)) continue;
        // Combines the request with the font found; should that fail, the listed pattern itself is
        // read. A font without a file is passed over for the next.
        Pattern full(FcFontRenderPrepare(nullptr, pattern.get(), sorted->fonts[i]));
        if (auto font = FontOf(full ? full.get() : sorted->fonts[i])) return font;
    }
    return std::nullopt;
}

// Takes just the first name of each family, in fontconfig's order rather than sorted. The result
// is empty when fontconfig cannot start.
std::vector<std::string> InstalledFamilies() {
    std::vector<std::string> families;
    if (!FcInit()) return families;
    Pattern pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> list(FcFontList(nullptr, pattern.get(), objects.get()));
    for (int i = 0; list && i < list->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(list->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
        std::string name = reinterpret_cast<const char*>(family);
        // Several listed patterns can share a first name, so repeats are dropped here.
        if (std::find(families.begin(), families.end(), name) == families.end())
            families.push_back(std::move(name));
    }
    return families;
}

const GameFonts& ForGame() {
    // Runs once, on the first call; fonts installed later are not noticed while the program runs.
    static const GameFonts fonts = [] {
        GameFonts f;
        auto hangul = FindForLanguage("ko", FontWeight::Bold);
        // With Arial present, the Korean font is the fallback, or there is none if it was not
        // found. Without Arial, the Korean font becomes primary and the fallback stays empty. Both
        // can end up empty, so callers must check primary.
        f.primary = FindFamily("Arial", FontWeight::Bold);
        if (f.primary)
            f.fallback = hangul;
        else
            f.primary = hangul;
        if (!f.primary) f.primary = FindForLanguage("en", FontWeight::Bold);  // English at least
        return f;
    }();
    return fonts;
}

}  // namespace Quorvane::SystemFonts
