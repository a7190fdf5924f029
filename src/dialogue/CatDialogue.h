// The cat's lines for one occasion.
#pragma once

#include <string>
#include <vector>

#include "dialogue/CatDialogueType.h"

struct CatDialogue {
    CatDialogueType type = CatDialogueType::GetCoin;
    std::vector<std::string> texts;
};
