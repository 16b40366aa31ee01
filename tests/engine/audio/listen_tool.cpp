// A listening tool rather than a check, so it is disabled: it renders every bundled sound and
// music piece to WAV files (the music played twice through the mixer's looping, to hear the
// seam). Run it with
//   GLACIMO_WAV_DIR=/tmp/wav build/glacimo_tests --gtest_also_run_disabled_tests
//       --gtest_filter='*WriteWavFiles'
// and measure with `sox FILE -n stat`. The default folder is /tmp/glacimo_wav.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/synth.hpp"

namespace glacimo {
namespace {

std::string_view bundled(std::string_view path) {
  for (const BundledAsset& a : bundled_assets())
    if (a.path == path) return a.text;
  return {};
}

bool write_wav(const std::filesystem::path& path, const std::vector<float>& samples) {
  std::ofstream f(path, std::ios::binary);
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  put(36 + data, 4);
  f.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(kSampleRate, 4);
  put(kSampleRate * 2, 4);
  put(2, 2);
  put(16, 2);
  f.write("data", 4);
  put(data, 4);
  for (float x : samples) {
    long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767);
    put(static_cast<std::uint32_t>(v) & 0xffff, 2);
  }
  return static_cast<bool>(f);
}

TEST(SynthListen, DISABLED_WriteWavFiles) {
  const char* dir_env = std::getenv("GLACIMO_WAV_DIR");
  std::filesystem::path dir = dir_env ? dir_env : "/tmp/glacimo_wav";
  std::filesystem::create_directories(dir);

  for (const SoundBuffer& s : synthesize_sounds("sounds.txt", bundled("sounds.txt")))
    ASSERT_TRUE(write_wav(dir / (s.name + ".wav"), s.samples)) << s.name;

  for (const SoundBuffer& m : synthesize_music("music.txt", bundled("music.txt"))) {
    Mixer mixer;
    mixer.play(m, 1, 1, 1, true);
    std::vector<float> twice(m.samples.size() * 2);
    mixer.mix(twice.data(), static_cast<int>(twice.size()));
    ASSERT_TRUE(write_wav(dir / (m.name + ".wav"), twice)) << m.name;
  }
}

}  // namespace
}  // namespace glacimo
