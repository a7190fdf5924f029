// The banner "WAVE {0}" with the number of the coming wave, shown between two waves.
#pragma once

#include <cstdint>

#include "platform/Component.h"

class Label;

class WaveUI : public Component {
public:
    explicit WaveUI(Label* waveText) : waveText(waveText) {}

    void Init() { SetWaveText(0); }
    void SetWaveText(int32_t wave);
    void Show(int32_t wave);
    void Hide();
    const Label* WaveText() const { return waveText; }

private:
    Label* waveText;
};
