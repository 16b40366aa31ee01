// The synthesizer: sound effects from parameter lines (assets/sounds.txt), rendered once at
// start-up into SoundBuffers, and music from note patterns (assets/music.txt), rendered whole
// or made as it plays, so the game needs no audio files. A malformed line is reported with the
// file name and line number.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.hpp"

namespace glacimo {

struct AssetError;  // engine/assets/asset_error.hpp

// Every sound described in the text; throws AssetError naming file and line on a fault.
std::vector<SoundBuffer> synthesize_sounds(std::string_view file_name, std::string_view text);
// Every music piece described in the text; throws AssetError likewise.
std::vector<SoundBuffer> synthesize_music(std::string_view file_name, std::string_view text);

// The music read from its text with every fault found, but not yet rendered: start-up reads it
// at once (a malformed line still stops the game before its first picture) and renders the
// pieces afterwards, in the background.
class MusicScore {
 public:
  // Throws AssetError naming the file and the line.
  MusicScore(std::string_view file_name, std::string_view text);
  ~MusicScore();
  MusicScore(MusicScore&&) noexcept;
  MusicScore& operator=(MusicScore&&) noexcept;

  std::size_t size() const;
  const std::string& name(std::size_t piece) const;
  // One piece, exactly as synthesize_music gives it. One thread at a time.
  SoundBuffer render(std::size_t piece) const;
  // One piece made as it plays, sample for sample the render's in 16 bits. Preparing it takes
  // a walk through its echoing parts; it then needs none of the score. One thread at a time.
  std::shared_ptr<const StreamedSound> stream(std::size_t piece) const;

 private:
  struct Parsed;
  std::unique_ptr<Parsed> parsed_;
};

}  // namespace glacimo
