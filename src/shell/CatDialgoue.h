// The cat's lines for one occasion.
#pragma once

#include <string>
#include <vector>

#include "shell/CatDialogueType.h"

struct CatDialgoue {
    CatDialogueType type = CatDialogueType::GetCoin;
    std::vector<std::string> texts;
};
