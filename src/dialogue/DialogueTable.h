// The scripted dialogues; read from assets/dialogue/Dialogue.json:
//   {"dialogueSets": [{"type": "Prologue", "scripts": [{"name": "Mimi", "talk": "...",
//                      "character": "Cat"}, ...]}, ...]}
// A bad row stops the load with an AssetError naming the file and the JSON pointer.
#pragma once

#include <filesystem>
#include <vector>

#include "dialogue/DialogueSet.h"

class DialogueTable {
public:
    std::vector<DialogueSet> dialogueSets;

    // The lines of the first set of that kind; nullptr (no list) when there is none.
    const std::vector<ScriptData>* Get(DialogueType type) const;

    static DialogueTable FromJson(const JsonAsset& asset);
    static DialogueTable Load(const std::filesystem::path& file);
};
