#pragma once
// The process-wide key-value store the game reads its settings and progress from.
//
// PlayerPrefs owns one current store. Until one is set, the first use opens the player's
// store file in the player's data folder (Paths::UserDataDir()); tests and headless runs
// set their own store first, usually a MemoryKeyValueStore, so that no player file is
// touched. Every Set is saved before it returns; there is nothing to flush.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/KeyValueStore.h"

namespace Quorvane {

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // True once the value is saved in the store's file; false when it could not be saved (the
    // store has reported why through the error sink). After a false the run still reads the new
    // value, and the store saves it with a later call that reaches the file.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    // A missing key, or one written as another type, reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    // True once the file no longer holds the key (or any key), as for the Sets.
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // Replaces the current store. An empty pointer drops it, so that the next use opens the
    // player's store file again.
    static void SetStore(std::unique_ptr<KeyValueStore> store);

    // Changes with every set, delete and replaced store: a reader that keeps values in memory
    // (settings asked for every frame) reads them again only once this has moved.
    static uint64_t Generation();

    // Where the player's store file reports damage and failed saves (stderr until set).
    // Applies to the file store open now and to any opened later. The sink runs while
    // PlayerPrefs is busy and must not call back into it.
    static void SetErrorSink(std::function<void(const std::string&)> errorSink);
};

}  // namespace Quorvane
