#include "roots_powers.h"

#include <string>

#include "clip_accumulator.h"
#include "digit_runs.h"
#include "ordinal.h"
#include "sign_clips.h"
#include "walker.h"

namespace tutorlang {

void SoundRoot(Node root, Pass pass) {
  const Node index = readNode(root, layout::rootIndex);
  const Node radicand = readNode(root, layout::rootRadicand);

  // The index is read as one ordinal number, never walked glyph by glyph.
  clipAccumulator.Empty();
  const std::u16string indexText = GlyphText(index);
  if (!indexText.empty())
    ReadOrdinal(indexText);
  clipAccumulator.Append(clips::kRootOfIndex);
  StoreSpeech(ownSlot(index), clipAccumulator.Joined(), pass);
  clipAccumulator.Empty();

  StoreSpeech(ownSlot(radicand), clips::kRadicandFrom, pass);
  WalkSpeech(radicand, pass);
}

void SoundSquareRoot(Node squareRoot, Pass pass) {
  StoreSpeech(ownSlot(squareRoot), clips::kSquareRoot, pass);
  WalkSpeech(readNode(squareRoot, layout::squareRootRadicand), pass);
}

void SoundPower(Node power, Pass pass) {
  const Node exponent = readNode(power, layout::powerExponent);
  clipAccumulator.Empty();
  if (IsDigitRow(exponent)) {
    // A digit exponent is read as one number behind "Znaki\st".
    clipAccumulator.Append(clips::kPower);
    const std::u16string list = ReadNumber(GlyphText(exponent));
    StoreSpeech(ownSlot(power), list, pass);
    clipAccumulator.Empty();
    return;
  }
  StoreSpeech(ownSlot(power), clips::kPower, pass);
  WalkSpeech(exponent, pass);
}

}  // namespace tutorlang
