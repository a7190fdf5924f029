// A merge's sound rises with the level it makes: level 2, level 3, and a completing merge each
// have their own; a level past 3 that does not complete (a longer merge table) sounds as 3.
#include "board/BoardSound.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardSoundTest, AMergeSoundsByTheLevelItMakes) {
    struct Case {
        MergeType made;
        bool completes;
        AudioClipEnum sound;
    };
    const Case cases[] = {
        {MergeType::Water2, false, AudioClipEnum::MERGE_LEVEL2_SFX},
        {MergeType::Ground2, false, AudioClipEnum::MERGE_LEVEL2_SFX},
        {MergeType::Fire3, false, AudioClipEnum::MERGE_LEVEL3_SFX},
        {MergeType::Fire4, true, AudioClipEnum::MERGE_COMPLETE_SFX},
        {MergeType::Water4, false, AudioClipEnum::MERGE_LEVEL3_SFX},
        {MergeType::Water3, true, AudioClipEnum::MERGE_COMPLETE_SFX},  // a shorter table completes earlier
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MergeTypeName(c.made)) + (c.completes ? " completing" : ""));
        EXPECT_EQ(AudioClipEnumName(BoardSound::MergeSound(c.made, c.completes)), AudioClipEnumName(c.sound));
    }
}

}  // namespace
