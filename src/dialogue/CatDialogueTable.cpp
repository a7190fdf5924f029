/*
 * Reads the cat's table from JSON and answers lookups by occasion. Load parses the file and passes
 * it to FromJson, which checks the field names of the root and of each row before reading values.
 * Get then scans the rows in file order.
 */
#include "dialogue/CatDialogueTable.h"

#include "dialogue/DialogueJson.h"
#include "platform/JsonAsset.h"

// The pointer leads into this table's own storage, so it must not outlive the table or a change to
// its rows.
const std::vector<std::string>* CatDialogueTable::Get(CatDialogueType type) const {
    for (const CatDialogue& entry : dialgoueTable)
        if (entry.type == type) return &entry.texts;
    return nullptr;
}

CatDialogueTable CatDialogueTable::FromJson(const JsonAsset& asset) {
    DialogueJson::OnlyFields(asset, "", {"dialgoueTable"});
    CatDialogueTable table;
    const auto& rows = asset.Array("/dialgoueTable");
    table.dialgoueTable.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The JSON pointer of the row, such as "/dialgoueTable/2" for the third, lets a failure
        // name the exact place.
        const std::string at = "/dialgoueTable/" + std::to_string(i);
        DialogueJson::OnlyFields(asset, at, {"type", "texts"});
        CatDialogue entry;
        entry.type = DialogueJson::Enum<CatDialogueType>(asset, at + "/type", {{"GetCoin", CatDialogueType::GetCoin}});
        entry.texts = DialogueJson::Texts(asset, at + "/texts");
        table.dialgoueTable.push_back(std::move(entry));
    }
    return table;
}

CatDialogueTable CatDialogueTable::Load(const std::filesystem::path& file) { return FromJson(JsonAsset::Load(file)); }
