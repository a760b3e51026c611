// Fractions: numeric, letter and general readings; mixed numbers.
#pragma once

#include "tutorlang/node.h"
#include "tutorlang/speech/pass.h"

namespace tutorlang {

// The speech of a Fraction element (kind 1).
void SoundFraction(Node fraction, Pass pass);

// True when both operand rows of the fraction pass IsDigitRow.
bool IsDigitFraction(Node fraction);

}  // namespace tutorlang
