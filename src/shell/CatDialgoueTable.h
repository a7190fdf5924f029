// The cat's short lines, grouped by occasion; read from assets/dialogue/CatDialogue.json:
//   {"dialgoueTable": [{"type": "GetCoin", "texts": ["...", "..."]}, ...]}
// A bad row stops the load with an AssetError naming the file and the JSON pointer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/CatDialgoue.h"

class JsonAsset;

class CatDialgoueTable {
public:
    std::vector<CatDialgoue> dialgoueTable;

    // The lines of the first entry of that occasion; nullptr (no list) when there is none.
    const std::vector<std::string>* Get(CatDialogueType type) const;

    static CatDialgoueTable FromJson(const JsonAsset& asset);
    static CatDialgoueTable Load(const std::filesystem::path& file);
};
