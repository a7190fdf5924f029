// A 64-bit fingerprint of the whole simulation after a step: two runs with equal hashes at
// every step played the same game. Stable across processes and machines, allocation-free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Engine;

class StateHash {
public:
    // The hash of everything the game's course depends on (docs/architecture.md, "Fixed
    // steps and the state hash"): the engine's clock, random source and timed routines, the
    // run's state and numbers, the waves, the slimes, the traps and the board.
    static uint64_t Of(Engine& engine);
    // The hash as the state dump shows it: 16 lower-case hex digits.
    static std::string Hex(uint64_t hash);

    // FNV-1a over a fixed byte layout: integers as 8 bytes from the lowest, floating-point
    // numbers by their bit pattern, so the value never depends on the machine's byte order.
    void AddInt(int64_t value) { AddBits(static_cast<uint64_t>(value)); }
    void AddBits(uint64_t bits);
    void AddBool(bool value) { AddBits(value ? 1 : 0); }
    void AddFloat(float value);
    void AddDouble(double value);
    void AddText(std::string_view text);
    uint64_t Value() const { return value; }

private:
    uint64_t value = 14695981039346656037ull;
};
