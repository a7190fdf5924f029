// The libraries alone doing the full-load frame's work, beside the game's own frame: a
// DetourCrowd made directly on the lane's Detour mesh with the same agents (their places,
// parameters, avoidance quality and targets copied from the game's crowd), and plain SDL
// software-renderer blits of the same sprites at the same places and sizes (each image loaded
// and scaled to the size it shows at once, before the run, so every blit is 1 : 1, the best a
// program using SDL alone can do; tints, mirrors and turns left to SDL), the same UI pictures
// and rectangles and the same labels' text (rendered once), over a clear. BM_LaneFullLoadVsBareLibraries times the game's
// frame and the bare work in turns within one run and prints the ratio of their medians.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "FullLoadLane.h"
#include "platform/nav/NavMesh.h"
#include "platform/render/Sprite.h"
#include "platform/sdl/SdlDrawCommand.h"
#include "platform/sdl/SdlOffscreenBackend.h"

namespace {

constexpr int WIDTH = 2340, HEIGHT = 1080;
constexpr float STEP = 1.0f / 60;

// A crowd of Detour alone, a copy of the game's: the same mesh, avoidance settings, agents.
class BareCrowd {
public:
    explicit BareCrowd(const NavMesh& navigation) {
        dtCrowd& game = const_cast<dtCrowd&>(*navigation.DetourCrowd());  // getAgent is not const in Detour
        crowd = dtAllocCrowd();
        crowd->init(game.getAgentCount(), NavDef{}.maxAgentRadius, const_cast<dtNavMesh*>(navigation.DetourMesh()));
        for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
            crowd->setObstacleAvoidanceParams(i, game.getObstacleAvoidanceParams(i));
        for (int i = 0; i < game.getAgentCount(); ++i) {
            const dtCrowdAgent& agent = *game.getAgent(i);
            if (!agent.active) continue;
            dtCrowdAgentParams params = agent.params;
            params.userData = nullptr;
            const int index = crowd->addAgent(agent.npos, &params);
            if (index >= 0 && agent.targetRef) crowd->requestMoveTarget(index, agent.targetRef, agent.targetPos);
            if (index >= 0) ++agents;
        }
    }
    ~BareCrowd() { dtFreeCrowd(crowd); }
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;
    void Update() { crowd->update(STEP, nullptr); }
    int Agents() const { return agents; }

private:
    dtCrowd* crowd = nullptr;
    int agents = 0;
};

// SDL's software renderer alone drawing a recorded frame of the game: every world sprite and
// UI picture blitted from its own texture at its place (scaled, tinted as it shows), plain
// rectangles filled, and each label's text (rendered once, white) blitted in its colour.
class BareBlits {
public:
    BareBlits(const std::vector<SdlDrawCommand>& frame, const std::filesystem::path& fonts) {
        target = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        TTF_Init();
        font = TTF_OpenFont((fonts / "Comfortaa-Bold.ttf").string().c_str(), 48);
        for (const SdlDrawCommand& command : frame) {
            Blit blit{nullptr, command.target, command.color, command.flip, command.angle, command.centre};
            if (command.sprite) {
                const int w = std::max(1, static_cast<int>(command.target.w)), h = std::max(1, static_cast<int>(command.target.h));
                const std::string file = command.sprite->file.string();
                SDL_Texture*& texture = textures[file + "@" + std::to_string(w) + "x" + std::to_string(h)];
                if (!texture) texture = SizedTexture(file, w, h);
                blit.texture = texture;
            } else if (command.fit == SdlDrawCommand::Fit::Tile && font) {
                SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Wave 12", SDL_Color{255, 255, 255, 255});
                if (text) {
                    blit.texture = SDL_CreateTextureFromSurface(renderer, text);
                    texts.push_back(blit.texture);
                    blit.target.w = static_cast<float>(text->w);
                    blit.target.h = static_cast<float>(text->h);
                    SDL_FreeSurface(text);
                }
            }
            blits.push_back(blit);
        }
    }
    ~BareBlits() {
        for (auto& [file, texture] : textures) SDL_DestroyTexture(texture);
        for (auto& [file, image] : images) SDL_FreeSurface(image);
        for (SDL_Texture* texture : texts) SDL_DestroyTexture(texture);
        if (font) TTF_CloseFont(font);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    BareBlits(const BareBlits&) = delete;
    BareBlits& operator=(const BareBlits&) = delete;

    void Draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Blit& blit : blits) {
            const Uint8 r = blit.color >> 24, g = (blit.color >> 16) & 0xff, b = (blit.color >> 8) & 0xff,
                        a = blit.color & 0xff;
            if (!blit.texture) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, r, g, b, a);
                SDL_RenderFillRectF(renderer, &blit.target);
                continue;
            }
            SDL_SetTextureColorMod(blit.texture, r, g, b);
            SDL_SetTextureAlphaMod(blit.texture, a);
            if (blit.angle != 0 || blit.flip != SDL_FLIP_NONE)
                SDL_RenderCopyExF(renderer, blit.texture, nullptr, &blit.target, blit.angle, &blit.centre, blit.flip);
            else
                SDL_RenderCopyF(renderer, blit.texture, nullptr, &blit.target);
        }
        SDL_RenderFlush(renderer);
    }
    std::size_t Count() const { return blits.size(); }

private:
    // The image of `file` scaled to width × height (linear filtering), as a blended texture.
    SDL_Texture* SizedTexture(const std::string& file, int width, int height) {
        SDL_Surface*& image = images[file];
        if (!image) {
            SDL_Surface* decoded = IMG_Load(file.c_str());
            if (!decoded) return nullptr;
            image = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(decoded);
            if (!image) return nullptr;
        }
        SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!sized) return nullptr;
        if (image->w == width && image->h == height) {
            SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(image, nullptr, sized, nullptr);
        } else {
            SDL_SoftStretchLinear(image, nullptr, sized, nullptr);
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, sized);
        SDL_FreeSurface(sized);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return texture;
    }

    struct Blit {
        SDL_Texture* texture;
        SDL_FRect target;
        uint32_t color;
        SDL_RendererFlip flip;
        float angle;
        SDL_FPoint centre;
    };
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;
    std::map<std::string, SDL_Surface*> images;
    std::map<std::string, SDL_Texture*> textures;
    std::vector<SDL_Texture*> texts;
    std::vector<Blit> blits;
};

// The full-load lane, and the bare libraries set up from one recorded frame of it.
struct SideBySide {
    FullLoadLane lane;
    std::unique_ptr<BareCrowd> crowd;
    std::unique_ptr<BareBlits> blits;

    bool Start(benchmark::State& state) {
        if (!lane.Start(state, WIDTH, HEIGHT, 200, 120)) return false;
        SdlDrawer& drawer = *lane.Drawer();
        drawer.SetRecording(true);
        lane.GetEngine().StepFixed();
        blits = std::make_unique<BareBlits>(drawer.Recorded(), std::filesystem::path(SLIMELANE_ASSETS) / "fonts");
        drawer.SetRecording(false);
        crowd = std::make_unique<BareCrowd>(lane.GetEngine().Navigation());
        for (int i = 0; i < 5; ++i) {  // warm: the textures' blit maps, the crowd's paths
            blits->Draw();
            crowd->Update();
        }
        state.counters["agents"] = crowd->Agents();
        state.counters["blits"] = static_cast<double>(blits->Count());
        return true;
    }
};

void BM_BareCrowd(benchmark::State& state) {
    SideBySide side;
    if (!side.Start(state)) return;
    for (auto _ : state) side.crowd->Update();
}
BENCHMARK(BM_BareCrowd)->Unit(benchmark::kMillisecond);

void BM_BareSdlBlits(benchmark::State& state) {
    SideBySide side;
    if (!side.Start(state)) return;
    uint64_t mallocs = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCounter::MallocCalls();
        side.blits->Draw();
        mallocs += AllocationCounter::MallocCalls() - before;
    }
    state.counters["mallocs/frame"] = benchmark::Counter(static_cast<double>(mallocs) / std::max<double>(1, state.iterations()));
}
BENCHMARK(BM_BareSdlBlits)->Unit(benchmark::kMillisecond);

double Median(std::vector<double>& values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// One game frame, then the bare crowd update and blits, in turns; the reported time is the
// game frame's; the counters give both medians in ms and their ratio (goal: 0.8 at most).
void BM_LaneFullLoadVsBareLibraries(benchmark::State& state) {
    SideBySide side;
    if (!side.Start(state)) return;
    using Clock = std::chrono::steady_clock;
    std::vector<double> game, bare, crowdOnly, blitsOnly;
    game.reserve(100000);
    bare.reserve(100000);
    crowdOnly.reserve(100000);
    blitsOnly.reserve(100000);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        side.lane.GetEngine().StepFixed();
        const auto t1 = Clock::now();
        state.PauseTiming();
        const auto b0 = Clock::now();
        side.crowd->Update();
        const auto b1 = Clock::now();
        side.blits->Draw();
        const auto b2 = Clock::now();
        if (game.size() < game.capacity()) {
            game.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            bare.push_back(std::chrono::duration<double, std::milli>(b2 - b0).count());
            crowdOnly.push_back(std::chrono::duration<double, std::milli>(b1 - b0).count());
            blitsOnly.push_back(std::chrono::duration<double, std::milli>(b2 - b1).count());
        }
        state.ResumeTiming();
    }
    const double gameMs = Median(game), bareMs = Median(bare);
    state.counters["game ms"] = gameMs;
    state.counters["bare ms"] = bareMs;
    state.counters["bare crowd ms"] = Median(crowdOnly);
    state.counters["bare blits ms"] = Median(blitsOnly);
    state.counters["game/bare"] = bareMs > 0 ? gameMs / bareMs : 0;
}
BENCHMARK(BM_LaneFullLoadVsBareLibraries)->Unit(benchmark::kMillisecond);

}  // namespace
