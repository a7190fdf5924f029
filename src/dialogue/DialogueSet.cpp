/*
 * Builds one dialogue from the JSON object at a given pointer. It reads the kind first, then the
 * lines in array order, which becomes the speaking order. Field names are checked before values at
 * both levels.
 */
#include "dialogue/DialogueSet.h"

#include "dialogue/DialogueJson.h"
#include "platform/JsonAsset.h"

DialogueSet DialogueSet::FromJson(const JsonAsset& asset, const std::string& pointer) {
    DialogueJson::OnlyFields(asset, pointer, {"type", "scripts"});
    DialogueSet set;
    set.type = DialogueJson::Enum<DialogueType>(asset, pointer + "/type", {{"Prologue", DialogueType::Prologue}});
    const auto& lines = asset.Array(pointer + "/scripts");
    set.scripts.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Extends the caller's pointer: the second line of the first set is
        // "/dialogueSets/0/scripts/1".
        const std::string at = pointer + "/scripts/" + std::to_string(i);
        DialogueJson::OnlyFields(asset, at, {"name", "talk", "character"});
        ScriptData line;
        line.name = asset.String(at + "/name");  // a narrator's line may have no name
        // Unlike the name, the talk must not be empty, so Text reads it.
        line.talk = DialogueJson::Text(asset, at + "/talk");
        line.character = DialogueJson::Enum<Character>(
            asset, at + "/character", {{"NONE", Character::NONE}, {"Cat", Character::Cat}, {"Girl", Character::Girl}});
        set.scripts.push_back(std::move(line));
    }
    return set;
}
