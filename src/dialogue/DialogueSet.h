// One scripted dialogue: its kind and its lines in speaking order.
#pragma once

#include <string>
#include <vector>

#include "dialogue/DialogueType.h"
#include "dialogue/ScriptData.h"

class JsonAsset;

class DialogueSet {
public:
    DialogueType type = DialogueType::Prologue;
    std::vector<ScriptData> scripts;

    // Reads the set at `pointer` of a dialogue table file.
    static DialogueSet FromJson(const JsonAsset& asset, const std::string& pointer);
};
