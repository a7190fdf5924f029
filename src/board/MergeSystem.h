// Makes the merge table reachable from everywhere through its class-wide registration.
#pragma once

#include "board/MergeTable.h"
#include "platform/Component.h"

class MergeSystem : public Component {
public:
    static inline thread_local MergeSystem* Instance = nullptr;

    MergeSystem() = default;
    explicit MergeSystem(const MergeTable* table) : mergeTable(table) {}

    const MergeTable* mergeTable = nullptr;

    void Awake() override { RegisterInstance(Instance); }
};
