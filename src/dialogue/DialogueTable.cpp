/*
 * Loads the scripted dialogues and finds one by kind. Load parses the file, and FromJson checks
 * the root and leaves each set to DialogueSet::FromJson.
 */
#include "dialogue/DialogueTable.h"

#include "dialogue/DialogueJson.h"
#include "platform/JsonAsset.h"

// The result points into this table, so the table must outlive its use and stay unchanged
// meanwhile.
const std::vector<ScriptData>* DialogueTable::Get(DialogueType type) const {
    for (const DialogueSet& set : dialogueSets)
        if (set.type == type) return &set.scripts;
    return nullptr;
}

DialogueTable DialogueTable::FromJson(const JsonAsset& asset) {
    DialogueJson::OnlyFields(asset, "", {"dialogueSets"});
    DialogueTable table;
    const auto& sets = asset.Array("/dialogueSets");
    table.dialogueSets.reserve(sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i)
        table.dialogueSets.push_back(DialogueSet::FromJson(asset, "/dialogueSets/" + std::to_string(i)));
    return table;
}

DialogueTable DialogueTable::Load(const std::filesystem::path& file) { return FromJson(JsonAsset::Load(file)); }
