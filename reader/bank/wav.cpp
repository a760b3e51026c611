#include "reader/bank/wav.h"

#include <cstring>

namespace speak {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kRiffHeader = 12;
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kPcmFormatSize = 16;
constexpr std::size_t kExtensibleFormatSize = 40;
constexpr std::size_t kSubFormatAt = 24;  // within an extensible fmt chunk
// KSDATAFORMAT_SUBTYPE_PCM: the format tag 1 as the GUID's first bytes.
constexpr std::uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                            0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t Read16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
std::uint32_t Read32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>(tag[i]));
}
bool IsTag(const std::uint8_t* at, const char* tag) {
  return std::memcmp(at, tag, 4) == 0;
}

// The fmt chunk's fields, or a fault.
std::optional<WavFormat> ParseFormat(const std::uint8_t* chunk, std::size_t size,
                                     std::string& fault) {
  if (size < kPcmFormatSize) {
    fault = "its fmt chunk is too short";
    return std::nullopt;
  }
  const std::uint16_t tag = Read16(chunk);
  const bool extensiblePcm = tag == kFormatExtensible && size >= kExtensibleFormatSize &&
                             std::memcmp(chunk + kSubFormatAt, kPcmSubFormat, 16) == 0;
  if (tag != kFormatPcm && !extensiblePcm) {
    fault = "it is not integer PCM (format tag " + std::to_string(tag) + ")";
    return std::nullopt;
  }
  WavFormat format;
  format.channels = Read16(chunk + 2);
  format.sampleRate = Read32(chunk + 4);
  format.bitsPerSample = Read16(chunk + 14);
  if (format.channels == 0 || format.sampleRate == 0 || format.bitsPerSample == 0 ||
      format.bitsPerSample > 32) {
    fault = "its fmt chunk gives no usable channels, rate or sample width";
    return std::nullopt;
  }
  if (Read16(chunk + 12) != format.BlockAlign()) {
    fault = "its block alignment does not match its channels and sample width";
    return std::nullopt;
  }
  return format;
}

}  // namespace

std::string Describe(const WavFormat& format) {
  const std::string channels = format.channels == 1 ? "mono"
                               : format.channels == 2
                                   ? "stereo"
                                   : std::to_string(format.channels) + " channels";
  return channels + ", " + std::to_string(format.bitsPerSample) + "-bit PCM, " +
         std::to_string(format.sampleRate) + " Hz";
}

std::optional<WavSound> ParseWav(const std::vector<std::uint8_t>& bytes, std::string& fault) {
  if (bytes.empty()) {
    fault = "it is empty";
    return std::nullopt;
  }
  if (bytes.size() < kRiffHeader || !IsTag(bytes.data(), "RIFF") ||
      !IsTag(bytes.data() + 8, "WAVE")) {
    fault = "it is not a RIFF/WAVE file";
    return std::nullopt;
  }
  const std::uint64_t riffEnd = std::uint64_t{8} + Read32(bytes.data() + 4);
  if (riffEnd > bytes.size()) {
    fault = "it is cut short: its header gives " + std::to_string(riffEnd) +
            " bytes, the file holds " + std::to_string(bytes.size());
    return std::nullopt;
  }
  const auto end = static_cast<std::size_t>(riffEnd);
  std::optional<WavFormat> format;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  for (std::size_t at = kRiffHeader; at + kChunkHeader <= end;) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::size_t room = end - at - kChunkHeader;
    const std::size_t size = Read32(chunk + 4);
    const std::string tag(reinterpret_cast<const char*>(chunk), 4);
    if (size > room) {
      fault = tag == "data" ? "its data chunk promises " + std::to_string(size) +
                                  " bytes of samples, the file holds " + std::to_string(room)
                            : "its " + tag + " chunk runs past the end";
      return std::nullopt;
    }
    if (tag == "fmt ") {
      format = ParseFormat(chunk + kChunkHeader, size, fault);
      if (!format)
        return std::nullopt;
    } else if (tag == "data" && !data) {
      data = chunk + kChunkHeader;
      dataSize = size;
    }
    at += kChunkHeader + size + (size & 1);
  }
  if (!format) {
    fault = "it has no fmt chunk";
    return std::nullopt;
  }
  if (!data) {
    fault = "it has no data chunk";
    return std::nullopt;
  }
  if (dataSize % format->BlockAlign() != 0) {
    fault = "its samples end within a frame (" + std::to_string(dataSize) + " bytes, frames of " +
            std::to_string(format->BlockAlign()) + ")";
    return std::nullopt;
  }
  WavSound sound;
  sound.format = *format;
  sound.samples.assign(data, data + dataSize);
  return sound;
}

std::vector<std::uint8_t> EncodeWav(const WavSound& sound) {
  const WavFormat& format = sound.format;
  const auto dataSize = static_cast<std::uint32_t>(sound.samples.size());
  std::vector<std::uint8_t> out;
  out.reserve(44 + sound.samples.size() + 1);
  PutTag(out, "RIFF");
  Put32(out, 36 + dataSize + (dataSize & 1));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, kPcmFormatSize);
  Put16(out, kFormatPcm);
  Put16(out, format.channels);
  Put32(out, format.sampleRate);
  Put32(out, format.sampleRate * format.BlockAlign());
  Put16(out, format.BlockAlign());
  Put16(out, format.bitsPerSample);
  PutTag(out, "data");
  Put32(out, dataSize);
  out.insert(out.end(), sound.samples.begin(), sound.samples.end());
  if (dataSize & 1)
    out.push_back(0);
  return out;
}

std::vector<std::uint8_t> Silence(const WavFormat& format, std::uint32_t milliseconds) {
  const std::uint64_t frames = static_cast<std::uint64_t>(format.sampleRate) * milliseconds / 1000;
  const std::uint8_t quiet = format.bitsPerSample <= 8 ? 0x80 : 0x00;
  return std::vector<std::uint8_t>(static_cast<std::size_t>(frames * format.BlockAlign()), quiet);
}

}  // namespace speak
