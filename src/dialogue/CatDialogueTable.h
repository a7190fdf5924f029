// The cat's short lines, grouped by occasion; read from assets/dialogue/CatDialogue.json:
//   {"dialgoueTable": [{"type": "GetCoin", "texts": ["...", "..."]}, ...]}
// A bad row stops the load with an AssetError naming the file and the JSON pointer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/CatDialogue.h"

class JsonAsset;

class CatDialogueTable {
public:
    std::vector<CatDialogue> dialgoueTable;

    // The lines of the first entry of that occasion; nullptr (no list) when there is none.
    const std::vector<std::string>* Get(CatDialogueType type) const;

    static CatDialogueTable FromJson(const JsonAsset& asset);
    static CatDialogueTable Load(const std::filesystem::path& file);
};
