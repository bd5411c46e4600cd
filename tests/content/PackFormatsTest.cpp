// The formats of content packs: the cipher of stored files, the zip container, the manifest's
// hash and asset block, and the index pack's list.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "content/packs/AssetBundleUtility.h"
#include "content/packs/PackArchive.h"
#include "content/packs/PackCipher.h"
#include "content/packs/PackIndex.h"
#include "content/packs/PackManifest.h"

namespace Quorvane {
namespace {

// A refused text is recorded as a failure with its reason, and value_or then hands back a default
// key instead of reading an empty optional. EXPECT is used because the ASSERT macros only work in
// functions that return void.
PackCipher::Key KeyOf(const char* text) {
    std::string error;
    auto key = PackCipher::KeyFromText(text, error);
    EXPECT_TRUE(key) << error;
    return key.value_or(PackCipher::Key{});
}

TEST(PackCipherTest, KeyAndVectorAreTheUtf16LittleEndianBytesOfEightCharacters) {
    const PackCipher::Key key = KeyOf("Quorvane");
    // Each ASCII letter gives its own byte and then a zero, low byte first, so 'Q' becomes 0x51
    // 0x00. Eight letters make the 16 bytes that an AES-128 key needs.
    const PackCipher::Key expected{'Q', 0, 'u', 0, 'o', 0, 'r', 0, 'v', 0, 'a', 0, 'n', 0, 'e', 0};
    EXPECT_EQ(key, expected);
    // AES-128-CBC with PKCS#7: 16 plain bytes take two blocks, the round trip is exact
    const std::string plain = "0123456789abcdef";
    const std::string cipher = PackCipher::Encrypt(key, plain);
    EXPECT_EQ(cipher.size(), 32u);
    std::string error;
    EXPECT_EQ(PackCipher::Decrypt(key, cipher, error), plain);
    // the vector is the key: the first block is AES(key, plain ^ key)
    unsigned char xored[16], block[32];
    // CBC XORs the vector into the first plain block before encrypting it. Doing that by hand with
    // the key in the vector's place leaves a single raw block encryption, which ECB provides.
    for (int i = 0; i < 16; ++i) xored[i] = static_cast<unsigned char>(plain[i] ^ key[i]);
    EVP_CIPHER_CTX* ecb = EVP_CIPHER_CTX_new();
    int n = 0;
    EVP_EncryptInit_ex(ecb, EVP_aes_128_ecb(), nullptr, key.data(), nullptr);
    // With padding on, EVP would expect a final call that adds another block. With it off, the 16
    // input bytes come out whole from the one update call, and the context can be freed straight
    // after.
    EVP_CIPHER_CTX_set_padding(ecb, 0);
    EVP_EncryptUpdate(ecb, block, &n, xored, 16);
    EVP_CIPHER_CTX_free(ecb);
    EXPECT_EQ(cipher.substr(0, 16), std::string(reinterpret_cast<char*>(block), 16));
    // PKCS#7 adds padding even when there is nothing to pad, so an empty text gives 0 + 16 = 16
    // bytes and not an empty result.
    EXPECT_EQ(PackCipher::Encrypt(key, "").size(), 16u);
}

TEST(PackCipherTest, KeyTextsThatDoNotGiveSixteenBytesAreRefused) {
    // What counts is the UTF-16 length, not the UTF-8 length: "short" gives 10 bytes and
    // "ninechars" 18, while the Hangul text takes 24 bytes in UTF-8 but 16 in UTF-16. The
    // surrogate pair takes 4 bytes, so six more letters make 4 + 12 = 16 and seven make 18. The
    // literals are split after \x80 because a hex escape would otherwise swallow the letters a to
    // f. In the last case 0x28 cannot follow 0xC3 in UTF-8.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"Quorvane", true}, {"", false},          {"short", false},
        {"ninechars", false}, {"한국어키텍스트다", true},  // eight Hangul syllables: 16 bytes
        {"\xF0\x9F\x98\x80" "abcdef", true},        // one surrogate pair + six: 16 bytes
        {"\xF0\x9F\x98\x80" "abcdefg", false},      {"\xC3\x28xxxxxx", false},  // not UTF-8
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(PackCipher::KeyFromText(c.text, error).has_value(), c.accepted) << c.text;
        // A refusal has to come with a reason; the wording is left open here.
        if (!c.accepted) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(PackCipherTest, AnotherKeyOrDamagedDataDoesNotDecrypt) {
    // 1000 is 62 blocks and 8 bytes, so the padding is eight bytes of value 8 and the cipher text
    // is 1008 bytes long.
    const std::string plain(1000, 'x');
    const std::string cipher = PackCipher::Encrypt(KeyOf("Quorvane"), plain);
    std::string error;
    EXPECT_FALSE(PackCipher::Decrypt(KeyOf("Elsewher"), cipher, error));
    EXPECT_NE(error.find("another key"), std::string::npos);
    // 1008 - 5 = 1003 bytes is no multiple of 16, so the length alone gives the damage away, with
    // a message different from the one for a wrong key.
    EXPECT_FALSE(PackCipher::Decrypt(KeyOf("Quorvane"), cipher.substr(0, cipher.size() - 5), error));
    EXPECT_NE(error.find("16-byte blocks"), std::string::npos);
    // Zero bytes do divide into whole blocks, yet they are no valid cipher text: even an empty
    // plain text encrypts to one block.
    EXPECT_FALSE(PackCipher::Decrypt(KeyOf("Quorvane"), "", error));
    std::string damaged = cipher;
    // Byte 988 of 1008 is at offset 12 of the block before the last. CBC carries a flipped bit
    // there into the same place of the last plain block, which is one of its eight padding bytes.
    // The second flip is in the last cipher block itself and scrambles that whole block.
    damaged[damaged.size() - 20] ^= 0x40;  // the padding block's neighbour: the last block decrypts wrong
    damaged[damaged.size() - 1] ^= 0x01;
    EXPECT_FALSE(PackCipher::Decrypt(KeyOf("Quorvane"), damaged, error));
}

TEST(PackArchiveTest, AWholeArchiveOpensAndTruncatedOrDamagedOnesDoNot) {
    const std::string bytes = PackArchive::Build({{"Assets/x/jsontable/config.json", "{\"a\":1}"},
                                                  {"Assets/x/jsontable/shop.json", std::string(5000, 's')}});
    EXPECT_EQ(bytes, PackArchive::Build({{"Assets/x/jsontable/config.json", "{\"a\":1}"},
                                         {"Assets/x/jsontable/shop.json", std::string(5000, 's')}}))
        << "the same entries make the same bytes";
    std::string error;
    auto pack = PackArchive::Open(bytes, error);
    ASSERT_TRUE(pack) << error;
    // An asset is looked up by its bare file name, without folder or extension. The result is a
    // pointer that is null for an unknown name, so it is asserted before it is dereferenced.
    ASSERT_NE(pack->FindAsset("config"), nullptr);
    EXPECT_EQ(*pack->FindAsset("config"), "{\"a\":1}");
    EXPECT_EQ(pack->FindAsset("missing"), nullptr);

    // The cuts leave nothing, a piece of the first header, half the archive, and all but one byte.
    // A zip is read from the end record at its tail, so even the last missing byte has to be
    // noticed.
    for (std::size_t cut : {std::size_t(0), std::size_t(10), bytes.size() / 2, bytes.size() - 1}) {
        EXPECT_FALSE(PackArchive::Open(bytes.substr(0, cut), error)) << "cut at " << cut;
        EXPECT_FALSE(error.empty());
    }
    // a flipped byte inside the first entry's data: its CRC no longer matches
    std::string damaged = bytes;
    // The JSON text can be found in the raw archive only if its entry is stored uncompressed; the
    // assertion below stops the test if that ever changes.
    const std::size_t at = damaged.find("{\"a\":1}");
    ASSERT_NE(at, std::string::npos);
    // Index 3 of {"a":1} is the quote after the a. Overwriting one byte keeps the sizes and
    // offsets right, which leaves the checksum as the only thing that disagrees.
    damaged[at + 3] = 'b';
    EXPECT_FALSE(PackArchive::Open(damaged, error));
    EXPECT_NE(error.find("config.json"), std::string::npos) << error;
    EXPECT_FALSE(PackArchive::Open("not a zip archive at all", error));
    // An archive without entries is still a valid zip with its end record, unlike the empty byte
    // string refused above.
    auto empty = PackArchive::Open(PackArchive::Build({}), error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->paths().empty());
}

// What an archive claims is checked before anything is unpacked: the sizes its directory gives
// (a few bytes that say they unpack to gigabytes), the number of entries and the names.
TEST(PackArchiveTest, AnArchiveThatClaimsTooMuchOrHoldsANameTwiceIsRefused) {
    // The two names and the two texts have equal lengths, so the edits below can overwrite bytes
    // in place without moving any offset.
    const std::string bytes = PackArchive::Build({{"Assets/x/jsontable/a.json", "{\"a\":1}"},
                                                  {"Assets/x/jsontable/b.json", "{\"b\":2}"}});
    std::string error;

    // The second entry's uncompressed size raised to almost 4 GiB in its local header (offset 22)
    // and in the central directory's record of it (offset 24), so that the two agree.
    std::string huge = bytes;
    const auto raise = [&huge](std::size_t at) {
        // Zip sizes are little-endian, so 00 FF FF FF reads as 0xFFFFFF00, 256 bytes short of 4
        // GiB. Four FF bytes would be zip64's mark for a size that is kept elsewhere.
        for (std::size_t i = 0; i < 4; ++i) huge[at + i] = i == 0 ? '\x00' : '\xff';
    };
    // Searching from the end finds the last record of each kind, which is the second entry's.
    const std::size_t local = huge.rfind(std::string("PK\x03\x04", 4));
    const std::size_t directory = huge.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(directory, std::string::npos);
    raise(local + 22);
    raise(directory + 24);
    EXPECT_FALSE(PackArchive::Open(huge, error));
    EXPECT_EQ(error, "the pack unpacks to more than 256 MiB");

    // Both names spelled the same, in the local headers and the directory alike.
    std::string twice = bytes;
    // Once the letter is changed the text at this position no longer matches, so searching again
    // from the same place moves on to the next copy. A zip checksum covers an entry's data and not
    // its name, so the checksums still hold.
    for (std::size_t at = twice.find("b.json"); at != std::string::npos; at = twice.find("b.json", at))
        twice[at] = 'a';
    EXPECT_FALSE(PackArchive::Open(twice, error));
    EXPECT_FALSE(error.empty());

    std::vector<std::pair<std::string, std::string>> many;
    // The loop runs up to and including MAX_ENTRIES, which makes one entry too many. Taking one
    // off below leaves exactly the limit, and that must still open.
    for (std::size_t i = 0; i <= PackArchive::MAX_ENTRIES; ++i) many.emplace_back(std::to_string(i) + ".json", "1");
    EXPECT_FALSE(PackArchive::Open(PackArchive::Build(many), error));
    EXPECT_EQ(error, "the pack has too many entries");
    many.pop_back();
    EXPECT_TRUE(PackArchive::Open(PackArchive::Build(many), error)) << error;
}

TEST(PackManifestTest, TheHashIsTheFirstHashLineOrZero) {
    const std::string hash = "0f343b0931126a20f133d67c2b018a3b";
    // The marker is a line of exactly four spaces and "Hash: ", so the "Hashes:" and
    // "AssetFileHash:" lines are passed over. Of two such lines the first wins, a CRLF ending does
    // no harm, the last line needs no line break, and upper-case digits are read but printed in
    // lower case. A missing or malformed hash gives the zero hash and no error.
    const struct {
        std::string text;
        std::string expected;  // empty: zero
    } cases[] = {
        {"ManifestFileVersion: 0\nHashes:\n  AssetFileHash:\n    serializedVersion: 2\n    Hash: " + hash + "\n", hash},
        {"    Hash: " + hash + "\r\n    Hash: 00000000000000000000000000000001\n", hash},
        {"    Hash: " + std::string("0F343B0931126A20F133D67C2B018A3B"), hash},
        {"  Hash: " + hash + "\n", ""},                     // two spaces: not the marker
        {"    Hash: 0f343b0931126a20f133d67c2b018a3\n", ""},  // 31 digits
        {"    Hash: zz343b0931126a20f133d67c2b018a3b\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const PackHash got = AssetBundleUtility::GetAssetBundleHash(c.text);
        if (c.expected.empty()) {
            EXPECT_TRUE(got.IsZero()) << c.text;
        } else {
            EXPECT_EQ(got.ToString(), c.expected) << c.text;
        }
    }
}

TEST(PackManifestTest, OnlyValidAssetsInThePacksOwnFolderAreNamed) {
    const std::string manifest = AssetBundleManifestUtility::Write(
        PackHash::Of("x"),
        {"Assets/WorkAssets/jsontable/config.json", "Assets/WorkAssets/jsontable/config.json.meta",
         "Assets/WorkAssets/jsontable/picture.png", "Assets/WorkAssets/other/shop.json",
         "Assets/WorkAssets/jsontable/hit.wav", "Assets/WorkAssets/jsontable/font.otf",
         "Assets/WorkAssets/jsontable/chip.template", "Assets/WorkAssets/jsontable/my table.v2.json"},
        {"shared"});
    EXPECT_EQ(AssetBundleUtility::GetAssetBundleHash(manifest), PackHash::Of("x"));
    // a ".meta" file holds ".json" too, but is no asset: it does not name "config" a second time
    const std::vector<std::string> expected{"config", "hit", "font", "chip", "mytable"};
    // The names keep the manifest's order. A name loses its spaces and everything from its first
    // dot, so "my table.v2.json" becomes "mytable". The picture drops out by its extension and
    // shop.json by its folder.
    EXPECT_EQ(AssetBundleManifestUtility::AssetNames(manifest, "jsontable"), expected);
    // The paths between the two headings are joined, each with a '?' in front in place of its "-
    // ". The Dependencies line closes the block, so it has to come after Assets: for anything to
    // be returned.
    EXPECT_EQ(AssetBundleManifestUtility::GetMinimal("Assets:\n- a/b.json\n- c/d.json\nDependencies: []\n"),
              "?a/b.json?c/d.json");
    EXPECT_EQ(AssetBundleManifestUtility::GetMinimal("Assets:\n- a/b.json\n"), "") << "no Dependencies line";
    EXPECT_EQ(AssetBundleManifestUtility::GetMinimal("Assets:\nDependencies: []\n"), "");
    EXPECT_EQ(AssetBundleManifestUtility::GetMinimal("Dependencies:\nAssets:\n- a/b.json"), "");

    const struct {
        const char* path;
        bool valid;
    } filter[] = {{"", false}, {"a/b.json", true}, {"a/b.ogg", true}, {"a/b.wav", true}, {"a/b.otf", true},
                  {"a/b.template", true}, {"a/b.png", false}, {"a/b.txt", false}};
    for (const auto& f : filter) EXPECT_EQ(AssetBundleManifestUtility::IsValid(f.path), f.valid) << f.path;
}

TEST(PackIndexTest, UnsafeOrInconsistentListsAreRefusedWhole) {
    // A bare JSON member without braces, pasted into the objects below so that a valid hash never
    // gets in the way of the fault under test.
    const std::string h = "\"hash\":\"0f343b0931126a20f133d67c2b018a3b\"";
    // Pack names become file names in the device folder, so separators, drive letters, dot names
    // and NUL are refused. "x.manifest" would collide with the file that holds the manifest of a
    // pack "x". A dependency may be listed after the pack that needs it, as in the second case,
    // but it must be listed. The backslashes are escaped twice, for C++ and for JSON: the source's
    // four reach the parser as two and mean one.
    const struct {
        std::string json;
        const char* problem;  // nullptr: accepted
    } cases[] = {
        {"{\"packs\":[{\"name\":\"jsontable\"," + h + "}]}", nullptr},
        {"{\"packs\":[{\"name\":\"a\"," + h + ",\"dependencies\":[\"b\"]},{\"name\":\"b\"," + h + "}]}", nullptr},
        {"{\"packs\":[{\"name\":\"../x\"," + h + "}]}", "unsafe"},
        {"{\"packs\":[{\"name\":\"..\"," + h + "}]}", "unsafe"},
        {"{\"packs\":[{\"name\":\"/etc/passwd\"," + h + "}]}", "unsafe"},
        {"{\"packs\":[{\"name\":\"a/b\"," + h + "}]}", "unsafe"},
        {"{\"packs\":[{\"name\":\"a\\\\b\"," + h + "}]}", "unsafe"},
        {"{\"packs\":[{\"name\":\"C:x\"," + h + "}]}", "unsafe"},
        {"{\"packs\":[{\"name\":\"\"," + h + "}]}", "unsafe"},
        {"{\"packs\":[{\"name\":\"a\\u0000b\"," + h + "}]}", "unsafe"},
        {"{\"packs\":[{\"name\":\".\"," + h + "}]}", "unsafe"},
        {"{\"packs\":[{\"name\":\"x.manifest\"," + h + "}]}", "unsafe"},
        {"{\"packs\":[{\"name\":\"a\"," + h + "},{\"name\":\"a\"," + h + "}]}", "second time"},
        {"{\"packs\":[{\"name\":\"a\"," + h + ",\"dependencies\":[\"zz\"]}]}", "does not list"},
        {"{\"packs\":[{\"name\":\"a\",\"hash\":\"1234\"}]}", "32 hexadecimal"},
        {"{\"packs\":[{\"name\":\"a\"}]}", "needs a text"},
        {"{\"packs\":[{\"name\":\"a\"," + h + ",\"dependencies\":\"b\"}]}", "not a list"},
        {"{\"packs\":{}}", "no array"},
        {"[1,2]", "no array"},
        {"{\"packs\":[", "not valid JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto index = PackIndex::Parse(c.json, error);
        if (!c.problem) {
            EXPECT_TRUE(index) << c.json << ": " << error;
            continue;
        }
        EXPECT_FALSE(index) << c.json;
        // Only a part of the message is matched, so its wording may change around that part.
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.json << ": " << error;
    }
    std::string error;
    PackIndex index;
    // A list written by ToJson must pass Parse's own checks, including the one for a dependency
    // that is listed later.
    index.packs.push_back({"a", PackHash::Of("a"), {"b"}});
    index.packs.push_back({"b", PackHash::Of("b"), {}});
    auto back = PackIndex::Parse(index.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->packs.size(), 2u);
    EXPECT_EQ(back->packs[0].hash, PackHash::Of("a"));
    EXPECT_EQ(back->packs[0].dependencies, std::vector<std::string>{"b"});
}

TEST(AssetBundleUtilityTest, ThePackFolderURLIsBaseVersionKindAndPlatform) {
    EXPECT_EQ(AssetBundleUtility::GetURL("https://cdn.example", "1.0.0", "JsonData", "Android"),
              "https://cdn.example/1.0.0/AssetBundle/JsonData/Android/");
    EXPECT_EQ(AssetBundleUtility::GetURL("https://cdn.example/", "1.0.0", "JsonData", "iOS"),
              "https://cdn.example/1.0.0/AssetBundle/JsonData/iOS/");
    // The development address takes no kind, since it is fixed to JsonData, and blanks around the
    // base are trimmed. As with GetURL, the slash after the base appears once whether or not the
    // base brings its own.
    EXPECT_EQ(AssetBundleUtility::GetDevelopmentURL("  https://build.example ", "2.1", "Android"),
              "https://build.example/2.1/AssetBundle/JsonData/Android/");
}

}  // namespace
}  // namespace Quorvane
