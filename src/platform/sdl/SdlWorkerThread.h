// A worker thread made by SDL, for work that calls SDL (decoding pictures, opening the sound).
// SDL keeps data of its own for every thread that calls it (the message of the last failed
// call) and frees it only when one of its own threads ends: work on a std::thread that meets
// an SDL error leaves that behind at exit.
#pragma once

#include <SDL.h>

#include <functional>

class SdlWorkerThread {
public:
    // Starts `work` on a new thread named `name`; where SDL cannot make one, runs it here.
    SdlWorkerThread(const char* name, std::function<void()> work);
    // Waits for the work to end.
    ~SdlWorkerThread();
    SdlWorkerThread(const SdlWorkerThread&) = delete;
    SdlWorkerThread& operator=(const SdlWorkerThread&) = delete;

private:
    static int Run(void* self);

    std::function<void()> work;
    SDL_Thread* thread = nullptr;
};
