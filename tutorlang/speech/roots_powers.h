// Roots with an index, square roots and powers.
#pragma once

#include "tutorlang/node.h"
#include "tutorlang/speech/pass.h"

namespace tutorlang {

void SoundRoot(Node root, Pass pass);              // kind 5
void SoundSquareRoot(Node squareRoot, Pass pass);  // kind 8
void SoundPower(Node power, Pass pass);            // kind 7

}  // namespace tutorlang
