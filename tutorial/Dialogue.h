#pragma once
// A conversation: the speaker's name and picture and the sentences shown one at a time in the dialogue box.
#include <string>
#include <vector>

struct Dialogue {
    std::string name;
    std::string speakerSprite;  // sprite name, shown by the box's layout; the logic never reads it
    std::vector<std::string> sentences;
};
