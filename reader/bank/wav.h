// WAV files of PCM samples, read and written on the RIFF layout directly:
// the clips of a bank and the audition made of them. Only what the bank
// needs: integer PCM (format tag 1, or the extensible tag with the PCM
// sub-format), any channel count, rate and sample width.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace speak {

struct WavFormat {
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 22050;
  std::uint16_t bitsPerSample = 16;

  std::uint16_t BlockAlign() const {
    return static_cast<std::uint16_t>(channels * ((bitsPerSample + 7) / 8));
  }
  bool operator==(const WavFormat& other) const {
    return channels == other.channels && sampleRate == other.sampleRate &&
           bitsPerSample == other.bitsPerSample;
  }
  bool operator!=(const WavFormat& other) const { return !(*this == other); }
};

// "mono, 16-bit PCM, 22050 Hz".
std::string Describe(const WavFormat& format);

struct WavSound {
  WavFormat format;
  std::vector<std::uint8_t> samples;  // whole sample frames, little-endian
};

// Parses a whole RIFF/WAVE file: the fmt and data chunks in any order
// among others, odd chunks padded. Refused, with `fault` set to why: an
// empty file, one that is not RIFF/WAVE, a file shorter than its header or a
// chunk says (a data chunk that promises more samples than there are, a
// header written before the size was known or a file cut short), samples
// that end within a frame, and anything but integer PCM.
std::optional<WavSound> ParseWav(const std::vector<std::uint8_t>& bytes, std::string& fault);

// A canonical 44-byte header (format tag 1) and the samples.
std::vector<std::uint8_t> EncodeWav(const WavSound& sound);

// `milliseconds` of silence in `format` (the middle value for 8-bit
// unsigned samples, zero otherwise).
std::vector<std::uint8_t> Silence(const WavFormat& format, std::uint32_t milliseconds);

}  // namespace speak
