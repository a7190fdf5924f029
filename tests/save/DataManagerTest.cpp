// The save manager: reading the best count at start-up, writing it on the triggers, and
// keeping the player's record safe from crashes and broken files.
#include "save/DataManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "support/TempDir.h"

namespace {

class DataManagerTest : public ::testing::Test {
protected:
    // A scene holding one save manager per entry of `copies` (1: just the first).
    void Start(int copies = 1) {
        engine = std::make_unique<Engine>(EngineDef{0, dir.Path(), {}, 1.0 / 60, false});
        engine->Scenes().Register("Save", [copies](Engine& e) {
            for (int i = 0; i < copies; ++i) e.CreateObject("DataManger").AddComponent<DataManager>();
        });
        engine->LoadSceneNow("Save");
        engine->StepFixed();
    }
    void TearDown() override { engine.reset(); }
    int Best() const { return DataManager::Instance->SaveData().highSlimeSaveCount; }
    std::vector<std::string> CorruptCopies() const {
        std::vector<std::string> found;
        for (const auto& name : dir.Files())
            if (name.rfind("CliffSaveFile.corrupt-", 0) == 0) found.push_back(name);
        return found;
    }

    TempDir dir;
    LogCapture log;
    std::unique_ptr<Engine> engine;
};

TEST_F(DataManagerTest, FirstLaunchStartsAtZeroAndWritesNothingYet) {
    Start();
    EXPECT_EQ(Best(), 0);
    EXPECT_EQ(log.Count("Could not find file"), 1);
    EXPECT_EQ(log.Count((dir / "CliffSaveFile").string()), 1);
    EXPECT_FALSE(dir.Exists("CliffSaveFile"));
    DataManager::Instance->SaveHighScore(3);  // in memory only
    EXPECT_FALSE(dir.Exists("CliffSaveFile"));
    engine->Quit();
    EXPECT_EQ(dir.Read("CliffSaveFile"), "{\"highSlimeSaveCount\":3}");
}

TEST_F(DataManagerTest, ReadsTheStoredBest) {
    struct Case {
        const char* file;
        int best;
    };
    for (const Case& c : {Case{"{\"highSlimeSaveCount\":37}", 37}, Case{"{}", 0},
                          Case{"{\"highSlimeSaveCount\":8,\"x\":1}", 8},
                          // A hand-written negative best counts as none, or saving nothing would beat it.
                          Case{"{\"highSlimeSaveCount\":-1}", 0},
                          Case{"{\"highSlimeSaveCount\":-2147483648}", 0}}) {
        dir.Write("CliffSaveFile", c.file);
        Start();
        EXPECT_EQ(Best(), c.best) << c.file;
        engine.reset();
    }
}

TEST_F(DataManagerTest, SaveHighScoreNeverCompares) {
    dir.Write("CliffSaveFile", "{\"highSlimeSaveCount\":10}");
    Start();
    DataManager::Instance->SaveHighScore(5);
    EXPECT_EQ(Best(), 5);
}

// The file may have changed since this run read it; a save keeps whichever best is larger.
TEST_F(DataManagerTest, ASaveNeverLowersTheStoredBest) {
    struct Case {
        const char* stored;  // what the file holds when the save comes; nullptr: no file
        int inMemory;
        int kept;
    };
    const std::vector<Case> cases = {
        {"{\"highSlimeSaveCount\":50}", 10, 50},
        {"{\"highSlimeSaveCount\":10}", 50, 50},
        {"{\"highSlimeSaveCount\":7}", 7, 7},
        {nullptr, 10, 10},
        {"{}", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no file");
        Start();
        DataManager::Instance->SaveHighScore(c.inMemory);
        if (c.stored) dir.Write("CliffSaveFile", c.stored);
        EXPECT_TRUE(DataManager::Instance->SavePlayerData());
        EXPECT_EQ(dir.Read("CliffSaveFile"), "{\"highSlimeSaveCount\":" + std::to_string(c.kept) + "}");
        EXPECT_EQ(Best(), c.kept);
        engine.reset();
        std::filesystem::remove(dir / "CliffSaveFile");
    }
}

// A run passing the best writes it at once; while it keeps rising the file follows at most
// every few seconds of real time (the latest count, as soon as that time is up), not at every
// slime saved.
TEST_F(DataManagerTest, ANewBestIsWrittenAtOnceThenAtMostEveryFewSeconds) {
    struct Step {
        double at;     // real seconds from the first new best
        int32_t best;  // the new best made then; 0 for none
        const char* file;
    };
    const double gap = DataManager::BEST_WRITE_SECONDS;
    const Step steps[] = {{0, 5, "5"},          {1, 6, "5"},         {2, 7, "5"},  {gap - 0.1, 0, "5"},
                          {gap + 0.05, 0, "7"}, {gap + 1, 8, "7"},   {2 * gap + 0.1, 0, "8"},
                          {4 * gap, 0, "8"},    {5 * gap, 9, "9"}};
    Start();
    const double start = engine->GetTime().unscaledTime;
    for (const Step& step : steps) {
        SCOPED_TRACE("at " + std::to_string(step.at) + " s");
        while (engine->GetTime().unscaledTime - start < step.at - 1e-9) engine->StepFixed();
        if (step.best > 0) DataManager::Instance->KeepNewBest(step.best);
        EXPECT_EQ(dir.Read("CliffSaveFile"), std::string("{\"highSlimeSaveCount\":") + step.file + "}");
    }
}

TEST_F(DataManagerTest, PauseWritesResumeDoesNot) {
    Start();
    engine->ApplicationPause(true);
    EXPECT_EQ(dir.Read("CliffSaveFile"), "{\"highSlimeSaveCount\":0}");
    std::filesystem::remove(dir / "CliffSaveFile");
    engine->ApplicationPause(false);
    EXPECT_FALSE(dir.Exists("CliffSaveFile"));
}

TEST_F(DataManagerTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    dir.Write("CliffSaveFile", "{\"highSlimeSaveCount\":4}");
    Start(2);
    DataManager* first = DataManager::Instance;
    ASSERT_NE(first, nullptr);
    int managers = 0;
    for (const auto& object : engine->Objects())
        if (object->GetComponent<DataManager>()) ++managers;
    EXPECT_EQ(managers, 1);  // the copy went at the end of the first frame
    EXPECT_EQ(DataManager::Instance, first);
    EXPECT_EQ(Best(), 4);
    EXPECT_TRUE(first->GetGameObject().GetScene()->IsPersistent());
}

TEST_F(DataManagerTest, AnUnreadableFileIsSetAsideNotOverwritten) {
    for (const char* garbage : {"garbage", "", "[1,2]", "{\"highSlimeSaveCount\":\"x\"}"}) {
        dir.Write("CliffSaveFile", garbage);
        log.Clear();
        Start();
        EXPECT_EQ(Best(), 0) << garbage;
        EXPECT_EQ(log.ErrorCount(), 1) << garbage;
        EXPECT_FALSE(dir.Exists("CliffSaveFile")) << garbage;
        const auto aside = CorruptCopies();
        ASSERT_EQ(aside.size(), 1u) << garbage;
        EXPECT_EQ(dir.Read(aside[0]), garbage);
        // The run goes on and its saves create a fresh file; the old one stays aside.
        DataManager::Instance->SaveHighScore(2);
        engine->Quit();
        EXPECT_EQ(dir.Read("CliffSaveFile"), "{\"highSlimeSaveCount\":2}");
        EXPECT_EQ(dir.Read(aside[0]), garbage);
        engine.reset();
        std::filesystem::remove(dir / aside[0]);
        std::filesystem::remove(dir / "CliffSaveFile");
    }
}

TEST_F(DataManagerTest, AFailedWriteIsLoggedAndTheBestStaysInMemory) {
    Start();
    DataManager::Instance->SaveHighScore(12);
    std::filesystem::remove_all(dir.Path());  // the directory is gone: nothing can be written
    log.Clear();
    EXPECT_FALSE(DataManager::Instance->SavePlayerData());
    EXPECT_EQ(log.Count("cannot write the save file", Log::Level::Error), 1);
    EXPECT_EQ(Best(), 12);
    std::filesystem::create_directories(dir.Path());
    EXPECT_TRUE(DataManager::Instance->SavePlayerData());
    EXPECT_EQ(dir.Read("CliffSaveFile"), "{\"highSlimeSaveCount\":12}");
}

// A process killed while it saves leaves the old record or the new, never a torn file.
TEST_F(DataManagerTest, KillingTheProcessDuringSavesNeverTearsTheFile) {
    dir.Write("CliffSaveFile", "{\"highSlimeSaveCount\":1}");
    for (int attempt = 0; attempt < 12; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DataManager::Instance = nullptr;
            Engine own(EngineDef{0, dir.Path(), {}, 1.0 / 60, false});
            own.Scenes().Register("Save", [](Engine& e) { e.CreateObject("DataManger").AddComponent<DataManager>(); });
            own.LoadSceneNow("Save");
            for (int i = 0;; ++i) {
                DataManager::Instance->SaveHighScore(i % 2 ? 1000000 + i : i);
                DataManager::Instance->SavePlayerData();
            }
        }
        usleep(2000 + attempt * 1500);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string text = dir.Read("CliffSaveFile");
        EXPECT_TRUE(SaveData::Parse(text)) << "after kill " << attempt << ": '" << text << "'";
    }
}

}  // namespace
