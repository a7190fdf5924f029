// Makes the merge table reachable from everywhere through its class-wide registration.
#pragma once

#include "board/MergeTable.h"
#include "platform/Component.h"

class MergeSystem : public Component {
public:
    static inline thread_local MergeSystem* Instance = nullptr;

    MergeSystem() = default;
    // Keeps its own copy of the table (its sprites belong to the scene's engine).
    explicit MergeSystem(MergeTable table) : owned(std::move(table)), mergeTable(&owned) {}

    void Awake() override { RegisterInstance(Instance); }

private:
    MergeTable owned;

public:
    const MergeTable* mergeTable = nullptr;
};
