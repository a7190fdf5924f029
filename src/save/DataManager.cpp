#include "save/DataManager.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Storage.h"

void DataManager::Awake() {
    const bool duplicate = Instance != nullptr;
    if (!duplicate) {
        RegisterInstance(Instance);
    } else {
        // A later copy (another scene holding one) goes at the end of the frame; until then
        // it is inactive, so it neither starts nor answers pause and quit.
        GetEngine().Destroy(GetGameObject());
    }
    GetEngine().DontDestroyOnLoad(GetGameObject());
    path = GetEngine().GetStorage().DataDirectory() / FILE_NAME;
    LoadData();
    if (duplicate) GetGameObject().SetActive(false);
}

::SaveData DataManager::ReadRecord(const std::filesystem::path& file) {
    const ReadResult read = Storage::ReadWholeFile(file);
    if (read.status != ReadStatus::Ok) return {};
    auto parsed = ::SaveData::Parse(read.text);
    if (!parsed || parsed->highSlimeSaveCount < 0) return {};
    return *parsed;
}

void DataManager::LoadData() {
    if (GetEngine().Replaying() && replayRecord) {
        saveData = *replayRecord;
        return;
    }
    const ReadResult read = Storage::ReadWholeFile(path);
    if (read.status == ReadStatus::NotFound) {
        Log::Info(read.message);
        saveData.highSlimeSaveCount = 0;
        return;
    }
    std::string problem = read.message;
    if (read.status == ReadStatus::Ok) {
        if (auto parsed = ::SaveData::Parse(read.text, &problem)) {
            saveData = *parsed;
            // No run saves fewer than none: a negative best (written by hand) would make a
            // run that saved nothing a new best, so the game counts it as 0.
            if (saveData.highSlimeSaveCount < 0) {
                Log::Warning("save file " + path.string() + " holds a negative best (" +
                             std::to_string(saveData.highSlimeSaveCount) + "); the best count starts at 0");
                saveData.highSlimeSaveCount = 0;
            }
            return;
        }
    }
    // Set the unreadable file aside so the next save cannot destroy what it held.
    saveData.highSlimeSaveCount = 0;
    std::string renameError;
    const auto aside = Storage::SetAside(path, &renameError);
    fileHeldAside = !aside;
    Log::Error("save file " + path.string() + " is unreadable (" + problem + "); " +
               (aside ? "set aside as " + aside->string() : "could not set it aside: " + renameError) +
               "; the best count starts at 0");
}

void DataManager::KeepNewBest(int32_t saveCount) {
    saveData.highSlimeSaveCount = saveCount;
    bestUnwritten = true;
    Update();
}

// A rising best goes to the file at once, then at most every BEST_WRITE_SECONDS of real time:
// one write for the moment the run passes the best, a few more over a long run.
void DataManager::Update() {
    if (!bestUnwritten || GetEngine().GetTime().unscaledTime - lastWrite < BEST_WRITE_SECONDS) return;
    SavePlayerData();
}

bool DataManager::SavePlayerData() {
    bestUnwritten = false;
    lastWrite = GetEngine().GetTime().unscaledTime;
    if (GetEngine().Replaying()) return true;
    if (fileHeldAside) {
        Log::Error("the save file " + path.string() + " is unreadable and could not be set aside; not writing over it");
        return false;
    }
    // The best never goes down on disk: a larger count already in the file (written by
    // another run since this one read it) is kept, and this run takes it up too.
    const ReadResult stored = Storage::ReadWholeFile(path);
    if (stored.status == ReadStatus::Ok) {
        if (const auto parsed = ::SaveData::Parse(stored.text);
            parsed && parsed->highSlimeSaveCount > saveData.highSlimeSaveCount) {
            Log::Info("the save file holds a best of " + std::to_string(parsed->highSlimeSaveCount) +
                      ", more than this run's " + std::to_string(saveData.highSlimeSaveCount) + "; keeping it");
            saveData.highSlimeSaveCount = parsed->highSlimeSaveCount;
        }
    }
    std::string error;
    if (!Storage::WriteAtomic(path, saveData.ToJson(), &error)) {
        Log::Error("cannot write the save file: " + error);
        return false;
    }
    return true;
}

void DataManager::OnApplicationPause(bool pause) {
    if (pause) SavePlayerData();
}

void DataManager::OnApplicationQuit() { SavePlayerData(); }
