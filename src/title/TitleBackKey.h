// The back key on the title: it closes the popup that is open (the stats popup closes itself),
// and with none open it asks whether to quit. Made before the stats popup, so that the Esc
// that closes the stats popup does not ask to quit in the same frame.
#pragma once

#include <vector>

#include "platform/Component.h"

class PopupObject;

class TitleBackKey : public Component {
public:
    struct Fields {
        PopupObject* quitPopup = nullptr;  // opened by the back key
        PopupObject* stats = nullptr;      // closed by its own back key
        std::vector<PopupObject*> popups;  // closed by the back key (the quit popup among them)
    };
    explicit TitleBackKey(Fields fields) : fields(std::move(fields)) {}

    void SetStats(PopupObject* stats) { fields.stats = stats; }

    void Update() override;
    // The back key: true if it closed or opened something.
    bool Back();
    // The name of the open popup's object among `popups`, or nullptr.
    const char* OpenPopup() const;

private:
    Fields fields;
};
