/*
 * Registers the three fields of Dialogue as settings under their own names.
 */
#include "tutorial/Dialogue.h"

#include "platform/engine/Engine.h"

BW_RECORD(Dialogue, "Dialogue") {
    t.Setting("name", &Dialogue::name);
    t.Setting("speakerSprite", &Dialogue::speakerSprite);
    t.Setting("sentences", &Dialogue::sentences);
}
