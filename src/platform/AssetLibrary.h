// What every asset library shares (sprites, sounds, animation clips): its assets at stable
// addresses, found by their key, and an absent one refused naming it. Each library adds its
// own loading (platform/detail/AssetFolder.h lists a folder's files the way they all do).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/AssetError.h"

// `Key` is the member of `T` its library finds it by.
template <class T, std::string T::*Key>
class AssetLibrary {
public:
    AssetLibrary(const AssetLibrary&) = delete;  // the index points into the assets
    AssetLibrary& operator=(const AssetLibrary&) = delete;
    AssetLibrary(AssetLibrary&&) = default;  // a deque's elements stay where they are
    AssetLibrary& operator=(AssetLibrary&&) = default;

    // The asset of that key, or nullptr.
    const T* Find(std::string_view key) const {
        const auto found = byKey.find(std::string(key));
        return found == byKey.end() ? nullptr : found->second;
    }

    // The asset of that key; throws AssetError("<where>: <missing> '<key>'") if absent, with
    // the library's own words for `missing` ("no sprite named").
    const T& Require(std::string_view key, std::string_view where) const {
        const T* asset = Find(key);
        if (!asset) throw AssetError(std::string(where) + ": " + std::string(missing) + " '" + std::string(key) + "'");
        return *asset;
    }

    // Adds an asset (a file's, or one a test or a generator made) and returns it. An asset
    // with an `id` gets its index in the library, stable for the library's life. Of two
    // assets with one key, the later is found.
    const T& Add(T asset) {
        if constexpr (requires(T& a) { a.id; }) asset.id = static_cast<uint32_t>(assets.size());
        assets.push_back(std::move(asset));
        const T& added = assets.back();
        byKey[added.*Key] = &added;
        return added;
    }

    const std::deque<T>& All() const { return assets; }

protected:
    explicit AssetLibrary(std::string_view missing) : missing(missing) {}
    ~AssetLibrary() = default;

private:
    std::string_view missing;  // a literal of the library
    std::deque<T> assets;      // stable addresses: the index and the game keep pointers
    std::unordered_map<std::string, const T*> byKey;
};
