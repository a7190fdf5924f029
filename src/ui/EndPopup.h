// The summary shown when health runs out: slimes saved in this run, the wave reached and the
// best saved count ever, with a button that starts a new run and one that goes home. A run
// that beat the stored best also shows the "NEW BEST!" ribbon with its sound. While the run's
// points are kept, a row for them joins the three (the rows share the same room), with a
// "NEW BEST" badge of its own when the run beat the best points.
#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/math/Math.h"

class Button;
class GameObject;
class Label;
class RectTransform;

class EndPopup : public Component {
public:
    struct Fields {
        Button* restartButton = nullptr;
        Label* waveText = nullptr;
        Label* slimeText = nullptr;
        Label* bestText = nullptr;
        // The way home and the new-best moment (its clips play when it is shown).
        Button* homeButton = nullptr;
        GameObject* newBest = nullptr;
        // The run's points: their row (after the three above, hidden without points), its
        // number and its new-best badge.
        GameObject* pointsRow = nullptr;
        Label* pointsText = nullptr;
        GameObject* pointsBest = nullptr;
    };
    static constexpr const char* HOME_SCENE = "Title";
    // Real seconds after it comes up in which its buttons take no tap and no key: keys and
    // taps meant for the board just before the end do not restart the run unseen.
    static constexpr double QUIET_SECONDS = 0.5;
    explicit EndPopup(Fields fields) : fields(fields) {}

    void Awake() override;
    void Show();
    void Hide();
    virtual void SetText();
    const Fields& Parts() const { return fields; }

    // Loads the title (its home button; the back key while it shows).
    void GoHome();
    // The popup shows the new-best moment.
    bool ShowsNewBest() const;
    // The popup shows the row of the run's points, and its new-best badge.
    bool ShowsPoints() const;
    bool ShowsNewBestPoints() const;

protected:
    virtual void RestartGame();
    void HoldTaps(GameObject& object, double until);
    void ShowNewBest(bool shown);
    // Lays the rows out: the layout's places without the points row, else the four rows
    // evenly in the room from the top of the first to the bottom of the last.
    void LayRows(bool withPoints);
    Fields fields;

private:
    struct Place {
        RectTransform* rect = nullptr;
        Vec2 position{0, 0};
        Vec2 size{0, 0};
    };
    std::array<Place, 4> rows{};  // saved, wave, best, points, as the layout places them
};
