// The archive keeps the newest sessions and the ones it is told to, whatever else is in the folder.
#include "save/ReplayArchive.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

TEST(ReplayArchiveTest, KeepsTheNewestSessionsAndTheNamedOnesAndNothingElseGoes) {
    TempDir dir;
    std::vector<std::string> sessions;
    for (int i = 0; i < 25; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "run-20261224-%06d-0000000%d.jsonl", 100000 + i, i % 10);
        sessions.push_back(name);
        dir.Write(name, "{}\n");
    }
    dir.Write("notes.txt", "not a session");
    dir.Write("run-20261224-000000-x.json", "not a session either");

    const auto removed = ReplayArchive::Prune(dir.Path(), {sessions[2]}, 20);

    // The oldest five go, except the one named; the newest 20 and the foreign files stay.
    EXPECT_EQ(removed, (std::vector<std::string>{sessions[0], sessions[1], sessions[3], sessions[4]}));
    const auto left = ReplayArchive::List(dir.Path());
    ASSERT_EQ(left.size(), 21u);
    EXPECT_EQ(left.front().filename(), sessions[2]);
    EXPECT_EQ(left.back().filename(), sessions[24]);
    EXPECT_TRUE(std::filesystem::exists(dir / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "run-20261224-000000-x.json"));
    EXPECT_TRUE(ReplayArchive::Prune(dir.Path(), {}, 21).empty());
}
