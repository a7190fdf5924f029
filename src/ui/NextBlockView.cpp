/*
 * Polls the board each frame, but touches the sprite and panel only when the next element differs
 * from the one remembered in `shown`; the pop's countdown and scale are written every frame.
 */
#include "ui/NextBlockView.h"

#include "board/MergeBoard.h"
#include "board/MergeSystem.h"
#include "core/PlaySettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"

void NextBlockView::Update() {
    const BlockType next =
        PlaySettings::Current.preview && fields.board ? fields.board->NextElement() : BlockType::None;
    if (next != shown) {
        shown = next;
        // A change to None only hides the panel: the old sprite stays and no pop starts.
        if (fields.tile && next != BlockType::None) {
            const MergeSystem* system = MergeSystem::Instance;
            fields.tile->sprite = system && system->mergeTable ? system->mergeTable->GetSprite(FirstMergeType(next))
                                                               : nullptr;
            popLeft = POP_SECONDS;
        }
        if (fields.panel && fields.panel->ActiveSelf() != (next != BlockType::None))
            fields.panel->SetActive(next != BlockType::None);
    }
    if (!fields.tile) return;
    // Reduced motion: the new element shows without its pop.
    if (GetEngine().GetPresentation().reduceMotion) popLeft = 0;
    popLeft = popLeft > 0 ? popLeft - GetEngine().GetTime().deltaTime : 0;
    // With 0.09 of the 0.18 s left the scale is 1.1; a countdown that has run below zero gives
    // exactly 1.
    const float pop = popLeft > 0 ? 1.0f + 0.2f * (popLeft / POP_SECONDS) : 1.0f;
    fields.tile->GetTransform().localScale = {pop, pop, 1};
}
