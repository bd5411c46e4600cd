#pragma once
// Where content packs live: on the content server, per data version, kind and platform
//
//     <base>/<version>/AssetBundle/JsonData/<platform>/<platform>            the index pack
//     <base>/<version>/AssetBundle/JsonData/<platform>/<pack>               one pack
//     <base>/<version>/AssetBundle/JsonData/<platform>/<pack>.manifest      its text manifest
//
// and on the device, in "<persistent data folder>/JsonData", as "<pack>" and "<pack>.manifest",
// both encrypted. Pack names come from the server, so a name is used as a file name only once
// IsSafePackName has passed it.
#include <filesystem>
#include <string>
#include <string_view>

#include "content/packs/PackHash.h"

namespace Quorvane {

struct AssetBundleUtility {
    static constexpr const char* PLATFORM_ANDROID = "Android";
    static constexpr const char* PLATFORM_IOS = "iOS";
    static constexpr const char* JSON_DATA = "JsonData";
    static constexpr const char* MANIFEST_EXTENSION = ".manifest";
    // publishing folders
    static constexpr const char* JSON_DATA_EXPORT_ANDROID = "AssetBundles/JsonData/Android";
    static constexpr const char* JSON_DATA_EXPORT_IOS = "AssetBundles/JsonData/iOS";
    static constexpr const char* DOWNLOAD_RESOURCE_ANDROID = "AssetBundles/DownloadResource/Android";
    static constexpr const char* DOWNLOAD_RESOURCE_IOS = "AssetBundles/DownloadResource/iOS";
    static constexpr const char* PROJECT_RESOURCE_FOLDER = "WorkAssets/AssetBundle/Resource/";
    static constexpr const char* PROJECT_DOWNLOAD_RESOURCE_FOLDER = "WorkAssets/AssetBundle/DownloadResource/";

    // "<base>/<version>/AssetBundle/<type>/<platform>/"
    static std::string GetURL(std::string_view baseURL, std::string_view version, std::string_view type,
                              std::string_view platform);
    // The development-build form: "<trimmed build-server folder>/<version>/AssetBundle/JsonData/<platform>/".
    static std::string GetDevelopmentURL(std::string_view buildServerFolder, std::string_view version,
                                         std::string_view platform);
    // The hash of the first manifest line holding "    Hash: " (the line without that marker,
    // as 32 hexadecimal digits); all zeros without such a line or when it does not parse.
    static PackHash GetAssetBundleHash(std::string_view manifestText);

    // A pack name the server may give: not empty, not absolute, no "/", "\", "..", NUL or other
    // control character, not the folder itself (".") and not ending in ".manifest" (which would
    // be another pack's stored manifest). `why` says what is wrong.
    static bool IsSafePackName(std::string_view name, std::string* why = nullptr);

    // Device folders, computed once per data folder.
    static std::filesystem::path GetJsonDataLocalPath();         // "<persistent>/JsonData"
    static std::filesystem::path GetReadOnlyLocalPath();         // "<read-only>/AssetBundles/Android"
    static std::filesystem::path GetDownloadResourceLocalPath(); // "<persistent>/AssetBundles"
    // The unpacked tables of a data version in the project (development only).
    static std::string GetEditorLocalPath(std::string_view version);
};

}  // namespace Quorvane
