// Decodes the sprite files of a folder on worker threads, from the moment the window starts
// (before the window, the renderer and the engine are made), so that the atlas packs pictures
// that are already decoded instead of decoding them one by one on the drawing thread. The
// largest files go first. A picture asked for before a worker has reached it is decoded on
// the asking thread at once; one a worker is decoding is waited for. Only pixels are made
// here (ARGB8888 surfaces); textures are the renderer's, on the drawing thread.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/SdlWorkerThread.h"

class SdlSpriteDecoder {
public:
    // Lists every .png under `folder` (recursively) and starts `threads` workers (at least 1).
    SdlSpriteDecoder(const std::filesystem::path& folder, int threads);
    ~SdlSpriteDecoder();
    SdlSpriteDecoder(const SdlSpriteDecoder&) = delete;
    SdlSpriteDecoder& operator=(const SdlSpriteDecoder&) = delete;

    // The workers a machine with `cores` processors gets: all but one, at most 4 (they decode
    // every sprite within the first frames; more only take the processor from the window's
    // own start).
    static int ThreadsFor(unsigned cores);

    // Whether `file` is one of the folder's pictures.
    bool Has(const std::filesystem::path& file) const;
    // Whether `file`'s decoding has ended (Take would not wait).
    bool Ready(const std::filesystem::path& file) const;
    // The same by the file's place among the folder's pictures (-1: not one of them), so a
    // caller that asks every frame looks the name up once.
    int Find(const std::filesystem::path& file) const;
    bool Ready(int job) const { return job >= 0 && jobs[static_cast<std::size_t>(job)]->state.load() >= Done; }
    // The decoded picture of `file`, owned by the caller from now on; waits for a worker that
    // is decoding it, or decodes it here. nullptr with `problem` set when it cannot be read,
    // when it is not one of the folder's files, or when it was taken already.
    SDL_Surface* Take(const std::filesystem::path& file, std::string& problem);
    // Pictures whose decoding has ended (taken or not).
    int DecodedCount() const { return decoded.load(); }
    int FileCount() const { return static_cast<int>(jobs.size()); }

private:
    enum State : uint8_t { Pending, Working, Done, Taken };
    struct Job {
        std::filesystem::path file;
        std::atomic<uint8_t> state{Pending};
        SDL_Surface* surface = nullptr;  // written before state turns Done
        std::string problem;
    };
    static std::string Key(const std::filesystem::path& file);
    void Work();
    void Decode(Job& job);

    std::vector<std::unique_ptr<Job>> jobs;  // largest file first
    std::unordered_map<std::string, int> byFile;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopping{false};
    std::atomic<int> decoded{0};
    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::unique_ptr<SdlWorkerThread>> workers;  // on SDL's threads: they call SDL_image
};
