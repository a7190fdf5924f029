/*
 * Each picture is a job whose atomic state goes from Pending through Working and Done to Taken. A
 * compare-exchange out of Pending lets just one thread, a worker or the caller of Take, run Decode
 * on it. The constructor fills the job list and the name index before it starts the workers, and
 * neither gains or loses entries afterwards, so lookups take no lock.
 */
#include "platform/sdl/SdlSpriteDecoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <system_error>

SdlSpriteDecoder::SdlSpriteDecoder(const std::filesystem::path& folder, int threads) {
    IMG_Init(IMG_INIT_PNG);  // loads the PNG decoder once, before any worker uses it
    std::vector<std::pair<uintmax_t, std::filesystem::path>> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != ".png") continue;
        std::error_code sizeError;
        const uintmax_t size = it->file_size(sizeError);
        // A file whose size cannot be read counts as 0: it is still listed, but sorts last.
        files.emplace_back(sizeError ? 0 : size, it->path());
    }
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    jobs.reserve(files.size());
    for (auto& [size, file] : files) {
        // The key is made before the path is moved into the job below, and the index is the place
        // that job is about to get.
        byFile.emplace(Key(file), static_cast<int>(jobs.size()));
        jobs.push_back(std::make_unique<Job>());
        jobs.back()->file = std::move(file);
    }
    // The upper bound stays at least 1 for an empty folder: 4 threads for 2 files give 2, for none
    // 1.
    const int count = std::clamp(threads, 1, std::max(1, static_cast<int>(jobs.size())));
    workers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) workers.push_back(std::make_unique<SdlWorkerThread>("sprites", [this] { Work(); }));
}

SdlSpriteDecoder::~SdlSpriteDecoder() {
    // Set before the join, so each worker ends after the picture it is on instead of emptying the
    // list.
    stopping = true;
    workers.clear();  // waits for each
    // A Taken surface belongs to its caller; a failed decode left nullptr, which SDL_FreeSurface
    // ignores.
    for (auto& job : jobs)
        if (job->state.load() == Done) SDL_FreeSurface(job->surface);
}

// 0 cores (unknown) gives 1, 4 give 3, 16 give 4.
int SdlSpriteDecoder::ThreadsFor(unsigned cores) { return std::clamp(static_cast<int>(cores) - 1, 1, 4); }

std::string SdlSpriteDecoder::Key(const std::filesystem::path& file) { return file.lexically_normal().string(); }

int SdlSpriteDecoder::Find(const std::filesystem::path& file) const {
    const auto found = byFile.find(Key(file));
    return found == byFile.end() ? -1 : found->second;
}

bool SdlSpriteDecoder::Has(const std::filesystem::path& file) const { return Find(file) >= 0; }

bool SdlSpriteDecoder::Ready(const std::filesystem::path& file) const { return Ready(Find(file)); }

void SdlSpriteDecoder::Work() {
    while (!stopping) {
        const std::size_t at = next++;
        if (at >= jobs.size()) return;
        Job& job = *jobs[at];
        uint8_t expected = Pending;
        // Fails when Take has claimed this job first; the worker moves on to the next.
        if (job.state.compare_exchange_strong(expected, Working)) Decode(job);
    }
}

void SdlSpriteDecoder::Decode(Job& job) {
    if (SDL_Surface* read = IMG_Load(job.file.string().c_str())) {
        job.surface = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!job.surface) job.problem = std::string("cannot convert ") + job.file.string() + ": " + SDL_GetError();
        SDL_FreeSurface(read);
    } else {
        job.problem = std::string("cannot read ") + job.file.string() + ": " + IMG_GetError();
    }
    {
        // Without the lock, Done could fall between a waiter's check of the state and its sleep,
        // and the wake-up would be lost.
        const std::lock_guard<std::mutex> lock(mutex);
        job.state = Done;
    }
    ++decoded;
    done.notify_all();
}

SDL_Surface* SdlSpriteDecoder::Take(const std::filesystem::path& file, std::string& problem) {
    const int at = Find(file);
    if (at < 0) {
        problem = file.string() + " is not among the decoded pictures";
        return nullptr;
    }
    Job& job = *jobs[static_cast<std::size_t>(at)];
    uint8_t expected = Pending;
    if (job.state.compare_exchange_strong(expected, Working)) {
        Decode(job);  // no worker has reached it yet: decoding it here is quicker than waiting
    } else if (expected == Working) {
        // A failed exchange has put the state it found into expected; Done and Taken need no wait.
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return job.state.load() != Working; });
    }
    uint8_t finished = Done;
    // Just one caller can win this step. A failed decode is used up too, so its problem is
    // reported once.
    if (!job.state.compare_exchange_strong(finished, Taken)) {
        problem = file.string() + " was taken already";
        return nullptr;
    }
    problem = job.problem;
    SDL_Surface* surface = job.surface;
    job.surface = nullptr;
    return surface;
}
