/*
 * Turns a board written as words into a laid board and reads slots, rows and columns back in the
 * same words, so tests compare plain text; swipes become the board's move calls.
 */
#include "board/BoardFixture.h"

#include <sstream>

void BoardFixture::Lay(const std::string& rows) {
    std::array<std::optional<MergeType>, 16> types{};
    std::istringstream in(rows);
    std::string word;
    std::size_t cell = 0;
    while (in >> word && cell < types.size()) {
        // A slash takes no cell and pads nothing: a row with fewer than four words is filled from
        // the next one.
        if (word == "/") continue;
        if (word != ".") {
            const auto type = MergeTypeFromName(word);
            ASSERT_TRUE(type.has_value()) << word;
            types[cell] = type;
        }
        ++cell;
    }
    Board().LayBoard(types);
}

std::string BoardFixture::Word(const MergeSlot& slot) {
    if (!slot.Occupied() || !slot.CurrentBlock()) return ".";
    return std::string(MergeTypeName(slot.CurrentBlock()->MergeType()));
}

std::string BoardFixture::Row(int y) {
    std::string text;
    for (int x = 0; x < 4; ++x) text += (x ? " " : "") + Word(*Grid().GetSlot(x, y));
    return text;
}

std::string BoardFixture::Column(int x) {
    std::string text;
    for (int y = 0; y < 4; ++y) text += (y ? " " : "") + Word(*Grid().GetSlot(x, y));
    return text;
}

void BoardFixture::Swipe(const std::string& direction) {
    // Start and step for x, then for y: right visits columns 2, 1, 0, as column 3 is already at
    // the edge.
    if (direction == "right") Board().Move({1, 0}, 2, -1, 0, 1);
    if (direction == "left") Board().Move({-1, 0}, 1, 1, 0, 1);
    if (direction == "up") Board().Move({0, 1}, 0, 1, 1, 1);
    if (direction == "down") Board().Move({0, -1}, 0, 1, 2, -1);
}
