/*
 * Checks how the language is chosen, stored and shown, and which font texts receive. A language
 * code can come from the stored "localLang" value, the device, a one-run override or the player's
 * choice; the tests feed these in different orders and read the result from GetCurrentLanguage(),
 * table rows and text components. The managers are reached through Instance(), so their state can
 * outlive a test: the fixture resets the language manager before and after, and puts the device
 * language and font source back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HeadlessTest.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "framework/Debug.h"
#include "framework/FontManager.h"
#include "framework/LocalizationManager.h"
#include "framework/LocalizationText.h"
#include "framework/TableManager.h"
#include "platform/Device.h"

namespace Quorvane {
namespace {

constexpr const char* kMissingColumn = "언어에 맞는 스트링 테이블이 없습니다";

// Starts a test with no language chosen in memory and collects errors in logged, so a test can
// tell a quiet empty result from a reported one.
class LocalizationTest : public Testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Debug::SetConsoleSink([this](LogType type, const std::string& message, const std::string&) {
            if (type == LogType::Error) logged.push_back(message);
        });
        savedLanguage = Device().language;
        LocalizationManager::Instance().ResetForTesting();
    }
    void TearDown() override {
        Device().language = savedLanguage;
        LocalizationManager::Instance().ResetForTesting();
        FontManager::SetInstalledFontSource(nullptr);
        HeadlessTest::TearDown();
    }

    static LocalizationManager& localization() { return LocalizationManager::Instance(); }
    static int stored() { return PlayerPrefs::GetInt("localLang", LocalizationManager::NOT_STORED); }

    // The first start on a device set to the language.
    void FirstStart(const std::string& deviceLanguage) {
        // Both traces of an earlier choice have to go before Initialize(): the stored key, which
        // would win over the device, and the choice held in memory.
        PlayerPrefs::DeleteKey("localLang");
        localization().ResetForTesting();
        Device().language = deviceLanguage;
        localization().Initialize();
    }

    // Loads the tables first if needed. The reference can be kept across language changes, since
    // GetLocalString() picks the column at the time of the call.
    const Table_stringtableRow& OkRow() {
        TableManager* tables = TableManager::Instance();
        if (!tables->isLoadComplete()) tables->LoadAllData([] {});
        const Table_stringtableRow* row = tables->GetstringtableRow(Table_stringtableRow::OK);
        EXPECT_NE(row, nullptr);
        return *row;
    }

    std::string savedLanguage;
    std::vector<std::string> logged;
};

// "Klingon" has no code of its own; it ends as 42, which is stored and used like the others.
TEST_F(LocalizationTest, TheFirstStartTakesTheDeviceLanguageAndStoresIt) {
    struct Case {
        const char* device;
        int code;
    };
    for (const Case& c :
         std::vector<Case>{{"Korean", 23}, {"English", 10}, {"Japanese", 22}, {"Klingon", 42}}) {
        SCOPED_TRACE(c.device);
        FirstStart(c.device);
        EXPECT_EQ(stored(), c.code);
        EXPECT_EQ(localization().GetCurrentLanguage(), c.code);
    }
}

TEST_F(LocalizationTest, ALaterStartKeepsTheStoredLanguageWhateverTheDeviceSays) {
    PlayerPrefs::SetInt("localLang", 10);
    Device().language = "Korean";
    localization().Initialize();
    EXPECT_EQ(localization().GetCurrentLanguage(), 10);
    EXPECT_EQ(stored(), 10);
}

TEST_F(LocalizationTest, SwitchingTheLanguageSwitchesTheColumnAndIsStored) {
    FirstStart("English");
    const Table_stringtableRow& ok = OkRow();
    EXPECT_EQ(ok.GetLocalString(), "OK");

    localization().SetCurrentLanuage(SystemLanguage::Korean);
    EXPECT_EQ(stored(), 23);
    EXPECT_EQ(ok.GetLocalString(), "확인");

    // The stored choice is what the next start finds.
    localization().ResetForTesting();
    Device().language = "English";
    localization().Initialize();
    EXPECT_EQ(ok.GetLocalString(), "확인");

    // No column falls back to the other.
    Table_stringtableRow koreanOnly{7, "한국어만", ""};
    localization().SetCurrentLanuage(SystemLanguage::English);
    // An empty English cell is a valid answer: the lookup returns it as it is and logs no error,
    // unlike a language that has no column at all.
    EXPECT_EQ(koreanOnly.GetLocalString(), "");
    EXPECT_TRUE(logged.empty());
}

TEST_F(LocalizationTest, ALanguageWithoutAColumnGivesEmptyTextsAndLogsEveryLookup) {
    FirstStart("Japanese");
    const Table_stringtableRow& ok = OkRow();
    logged.clear();
    EXPECT_EQ(ok.GetLocalString(), "");
    EXPECT_EQ(ok.GetLocalString(), "");
    EXPECT_EQ(logged, (std::vector<std::string>{kMissingColumn, kMissingColumn}));
}

TEST_F(LocalizationTest, BeforeAChoiceTheStoredCodeIsReadAfreshAndEnglishIsTheLastResort) {
    // No Initialize() here: the language is still unchosen after SetUp, so the getter reads 23
    // from storage without adopting it.
    PlayerPrefs::SetInt("localLang", 23);
    EXPECT_EQ(localization().GetCurrentLanguage(), 23);
    PlayerPrefs::DeleteKey("localLang");
    // With the key gone the getter falls back to 10, and this time the result is both stored and
    // kept in memory, which is why the 23 written next has no effect.
    EXPECT_EQ(localization().GetCurrentLanguage(), 10) << "the stored code was not cached";
    EXPECT_EQ(stored(), 10);
    PlayerPrefs::SetInt("localLang", 23);
    EXPECT_EQ(localization().GetCurrentLanguage(), 10) << "English is chosen now";
}

TEST_F(LocalizationTest, ABoundTextRefusesWritesAndAnUnboundOneTakesThem) {
    GameObject* title = GameObject::Create("TitleLabel");
    auto* bound = title->AddComponent<LocalizationText>();
    // The text has to be set before the id: once stringTableID is given, SetText() leaves the text
    // alone and logs an error.
    bound->SetText("Level Clear!");
    bound->stringTableID = 20;
    bound->SetText("overwritten");
    EXPECT_EQ(bound->GetText(), "Level Clear!");
    EXPECT_EQ(logged, (std::vector<std::string>{"TitleLabel set stringTableId"}));

    auto* free = GameObject::Create("Count")->AddComponent<LocalizationText>();
    free->SetText("12");
    EXPECT_EQ(free->GetText(), "12");
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(LocalizationTest, TheSystemFontIsArialWhenInstalledElseTheFirstListedFont) {
    struct Case {
        std::vector<std::string> installed;
        std::optional<Font> font;
    };
    // Arial wins from any place in the list, but by its exact name: "Arial Black" and "arial" do
    // not count, so the third list yields its first entry.
    const std::vector<Case> cases{
        {{"DejaVu Sans", "Arial", "NanumGothic"}, Font{"Arial", 16}},
        {{"NanumGothic", "DejaVu Sans"}, Font{"NanumGothic", 16}},
        {{"Arial Black", "arial"}, Font{"Arial Black", 16}},
        {{}, std::nullopt},
    };
    FontManager* fonts = FontManager::Instance();
    for (const Case& c : cases) {
        FontManager::SetInstalledFontSource([installed = c.installed] { return installed; });
        EXPECT_EQ(fonts->GetSystemFont(), c.font);
        fonts->Initialize();
        EXPECT_EQ(fonts->currentFont, c.font);
    }
}

TEST_F(LocalizationTest, SettingAFontReachesEveryExistingTextButNotLaterOnes) {
    auto* hud = GameObject::Create("Hud");
    auto* localized = hud->AddComponent<LocalizationText>();
    auto* normal = GameObject::Create("Score", hud)->AddComponent<LocalizationText>();
    normal->eFontType = LocalizationText::E_FontType::NORMAL;
    hud->SetActive(false);  // inactive texts exist too

    FontManager::SetInstalledFontSource([] { return std::vector<std::string>{"Arial"}; });
    // Initialize() hands the font to the texts that exist at that moment, including NORMAL ones
    // and those on inactive objects; a text added afterwards starts with no font.
    FontManager::Instance()->Initialize();
    EXPECT_EQ(localized->font, (Font{"Arial", 16}));
    EXPECT_EQ(normal->font, (Font{"Arial", 16}));

    auto* later = GameObject::Create("Later")->AddComponent<LocalizationText>();
    EXPECT_FALSE(later->font.has_value());
}

TEST_F(LocalizationTest, ALanguageForOneRunIsShownButNeverStored) {
    const Table_stringtableRow& ok = OkRow();
    for (const int storedBefore : {LocalizationManager::NOT_STORED, 10}) {
        SCOPED_TRACE(storedBefore);
        PlayerPrefs::DeleteKey("localLang");
        if (storedBefore != LocalizationManager::NOT_STORED) PlayerPrefs::SetInt("localLang", storedBefore);
        localization().ResetForTesting();
        Device().language = "English";
        localization().OverrideForThisRun(SystemLanguage::Korean);
        localization().Initialize();
        EXPECT_EQ(ok.GetLocalString(), "확인");
        // Covers both starting points: an absent key stays absent and a stored 10 stays 10,
        // although Korean is the language shown.
        EXPECT_EQ(stored(), storedBefore);
    }
}

TEST_F(LocalizationTest, ThePlayersChoiceRewritesEveryBoundTextAtOnceEndsAOneRunLanguageAndIsStored) {
    // Called for its side effect: the tables must be loaded before LocalString(20) below.
    OkRow();
    localization().OverrideForThisRun(SystemLanguage::Korean);
    localization().Initialize();
    auto* bound = GameObject::Create("Title")->AddComponent<LocalizationText>();
    bound->SetText(TableManager::LocalString(20));
    bound->stringTableID = 20;
    auto* free = GameObject::Create("Count")->AddComponent<LocalizationText>();
    free->SetText("12");
    ASSERT_EQ(bound->GetText(), "레벨 클리어!");

    // Row 20 is read again for the bound text, which SetText() would refuse to change; the free
    // text has no row to be rebuilt from and keeps "12".
    localization().ApplyLanguage(SystemLanguage::English);
    EXPECT_EQ(bound->GetText(), "Level Clear!");
    EXPECT_EQ(free->GetText(), "12");
    EXPECT_EQ(stored(), static_cast<int>(SystemLanguage::English));
    localization().Initialize();  // a later start in this process: the one-run language is over
    EXPECT_EQ(localization().GetCurrentLanguage(), static_cast<int>(SystemLanguage::English));
    EXPECT_TRUE(logged.empty());
}

}  // namespace
}  // namespace Quorvane
