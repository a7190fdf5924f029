/*
 * Runs the given work on an SDL thread that uses this object, which the destructor's wait keeps
 * alive until Run returns.
 */
#include "platform/sdl/SdlWorkerThread.h"

#include <utility>

SdlWorkerThread::SdlWorkerThread(const char* name, std::function<void()> work) : work(std::move(work)) {
    thread = SDL_CreateThread(&SdlWorkerThread::Run, name, this);
    if (!thread) Run(this);
}

SdlWorkerThread::~SdlWorkerThread() {
    if (thread) SDL_WaitThread(thread, nullptr);
}

int SdlWorkerThread::Run(void* self) {
    static_cast<SdlWorkerThread*>(self)->work();
    return 0;
}
