// The image blitter: a row-copying path for the common unscaled, unrotated (maybe mirrored)
// case and an inverse-mapping path for scaled and rotated drawing.
#include "engine/gfx/raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace glacimo::raster {
namespace {

template <Paint P>
inline void put(Pixel& d, Pixel s, Color c, unsigned alpha) {
  if (s.a == 0) return;
  unsigned a = alpha == 255 ? s.a : mul255(s.a, alpha);
  if constexpr (P == Paint::Plain) {
    blend(d, s.r, s.g, s.b, a);
  } else if constexpr (P == Paint::Tinted) {
    blend(d, mul255(s.r, c.r), mul255(s.g, c.g), mul255(s.b, c.b), a);
  } else {
    blend(d, c.r, c.g, c.b, a);
  }
}

// Pixel i of a source row of n pixels lands on column base + step * i: the range of i that
// stays within [0, limit).
void visible(int base, int step, int n, int limit, int& i0, int& i1) {
  if (step > 0) {
    i0 = std::max(0, -base), i1 = std::min(n, limit - base);
  } else {
    i0 = std::max(0, base - limit + 1), i1 = std::min(n, base + 1);
  }
}

// x / 255 rounded down, exact for x up to 65534, in a form the compiler can vectorise.
inline unsigned div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// n source pixels over n target pixels with the drawing opacity (and tint) applied. Where
// the target pixels are fully opaque (the frame over its backdrop) this is blend()'s
// opaque-target case, without branches, so that wide runs (the backdrop's half-transparent
// layers) go several pixels at a time; a source pixel of opacity 0 leaves its target as it
// was and one of 255 replaces it, exactly as blend() does. Target pixels are checked as they
// are loaded, so the frame is read once; a group holding any that are not opaque goes one by
// one through blend().
template <bool Tint>
void blend_over_opaque(Pixel* d, const Pixel* s, int n, Color c, unsigned alpha) {
  constexpr Paint P = Tint ? Paint::Tinted : Paint::Plain;
  int i = 0;
#ifdef __SSE2__
  // Two pixels per register in 16-bit lanes; every intermediate stays below 65535.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(127);
  const __m128i k255 = _mm_set1_epi16(255), opacity = _mm_set1_epi16(short(alpha));
  const __m128i tint = _mm_setr_epi16(c.r, c.g, c.b, 255, c.r, c.g, c.b, 255);
  const __m128i alpha_lanes = _mm_set1_epi32(int(0xff000000u));
  // x / 255 rounded down is x * 0x8081 >> 23 for every 16-bit x: one high multiply and a shift.
  const __m128i k8081 = _mm_set1_epi16(short(0x8081));
  auto div255v = [&](__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, k8081), 7); };
  auto two = [&](__m128i src, __m128i dst) {
    if constexpr (Tint) src = div255v(_mm_add_epi16(_mm_mullo_epi16(src, tint), half));
    __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xff), 0xff);
    __m128i a = div255v(_mm_add_epi16(_mm_mullo_epi16(sa, opacity), half));
    __m128i inv = _mm_sub_epi16(k255, a);
    __m128i sum =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(dst, inv)), half);
    return div255v(sum);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dv, alpha_lanes), alpha_lanes)) != 0xffff) {
      for (int k = i; k < i + 4; ++k) put<P>(d[k], s[k], c, alpha);
      continue;
    }
    __m128i lo = two(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
    __m128i hi = two(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
    // The target stays fully opaque, as blend() leaves it.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                     _mm_or_si128(_mm_packus_epi16(lo, hi), alpha_lanes));
  }
#endif
  for (; i < n; ++i) put<P>(d[i], s[i], c, alpha);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GLACIMO_AVX2 1
// blend_over_opaque, four pixels per register on processors that have the wider registers:
// the same arithmetic and the same check of the target, so the same pixels. The last few
// pixels of a run go through the same registers, loaded and stored under a mask, so that the
// many short runs of a sparse overlay cost one step each instead of one per pixel.
// div255 in every 16-bit lane, as x * 0x8081 >> 23 (exact for every 16-bit x).
__attribute__((target("avx2"))) inline __m256i div255_avx2(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}

// Whether every one of four or eight target pixels is fully opaque.
__attribute__((target("avx2"))) inline bool all_opaque4(__m128i four) {
  const __m128i a = _mm_set1_epi32(int(0xff000000u));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(four, a), a)) == 0xffff;
}

__attribute__((target("avx2"))) inline bool all_opaque8(__m256i eight) {
  const __m256i a = _mm256_set1_epi32(int(0xff000000u));
  return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(eight, a), a)) == -1;
}

// Eight pixels as they are.
__attribute__((target("avx2"))) inline __m256i load8(const Pixel* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Eight source pixels over eight opaque target pixels. Opaque: every source pixel fully
// opaque (a run so marked), so each one's opacity is the drawing opacity itself and need not be
// worked out pixel by pixel.
template <bool Tint, bool Opaque>
__attribute__((target("avx2"))) inline __m256i over8(__m256i sv, __m256i dv, __m256i tint,
                                                     __m256i opacity, unsigned alpha) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i half = _mm256_set1_epi16(127), k255 = _mm256_set1_epi16(255);
  __m256i out[2];
  for (int k = 0; k < 2; ++k) {
    __m256i src = k == 0 ? _mm256_unpacklo_epi8(sv, zero) : _mm256_unpackhi_epi8(sv, zero);
    const __m256i dst = k == 0 ? _mm256_unpacklo_epi8(dv, zero) : _mm256_unpackhi_epi8(dv, zero);
    if constexpr (Tint) src = div255_avx2(_mm256_add_epi16(_mm256_mullo_epi16(src, tint), half));
    __m256i a = opacity;
    if constexpr (!Opaque) {
      a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, 0xff), 0xff);
      if (alpha != 255) a = div255_avx2(_mm256_add_epi16(_mm256_mullo_epi16(a, opacity), half));
    }
    const __m256i inv = _mm256_sub_epi16(k255, a);
    out[k] = div255_avx2(_mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(src, a), _mm256_mullo_epi16(dst, inv)), half));
  }
  return _mm256_or_si256(_mm256_packus_epi16(out[0], out[1]), _mm256_set1_epi32(int(0xff000000u)));
}

// A run of eight pixels or more: the last group is worked out from the target as it was before
// the rest, so that it can overlap the group before it instead of going under a mask (masked
// stores are slow on some processors). A shorter run goes under a mask.
template <bool Tint, bool Opaque>
__attribute__((target("avx2"))) void over_opaque_avx2(Pixel* d, const Pixel* s, int n, Color c,
                                                      unsigned alpha) {
  constexpr Paint P = Tint ? Paint::Tinted : Paint::Plain;
  const __m256i opacity = _mm256_set1_epi16(short(alpha));
  const __m256i tint = _mm256_setr_epi16(c.r, c.g, c.b, 255, c.r, c.g, c.b, 255, c.r, c.g, c.b, 255,
                                         c.r, c.g, c.b, 255);
  if (n < 8) {
    // All ones in the lanes of the run.
    const __m256i in_run =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    auto* dp = reinterpret_cast<int*>(d);
    const __m256i sv = _mm256_maskload_epi32(reinterpret_cast<const int*>(s), in_run);
    const __m256i dv = _mm256_maskload_epi32(dp, in_run);
    if (!all_opaque8(_mm256_or_si256(dv, _mm256_xor_si256(in_run, _mm256_set1_epi32(-1))))) {
      for (int k = 0; k < n; ++k) put<P>(d[k], s[k], c, alpha);
      return;
    }
    _mm256_maskstore_epi32(dp, in_run, over8<Tint, Opaque>(sv, dv, tint, opacity, alpha));
    return;
  }
  const int t = n - 8;
  const __m256i last = load8(d + t);
  const bool last_opaque = all_opaque8(last);
  const __m256i last_px =
      last_opaque ? over8<Tint, Opaque>(load8(s + t), last, tint, opacity, alpha) : last;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i dv = load8(d + i);
    if (!all_opaque8(dv)) {
      for (int k = i; k < i + 8; ++k) put<P>(d[k], s[k], c, alpha);
      continue;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                        over8<Tint, Opaque>(load8(s + i), dv, tint, opacity, alpha));
  }
  if (i == n) return;
  if (last_opaque) {
    // Where it overlaps the group before, it holds what that group wrote.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + t), last_px);
  } else {
    for (int k = i; k < n; ++k) put<P>(d[k], s[k], c, alpha);
  }
}

bool has_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

// Eight fully opaque source pixels tinted: each channel c * t / 255 rounded, opaque.
__attribute__((target("avx2"))) inline __m256i tint8(__m256i sv, __m256i tint) {
  const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(127);
  const __m256i lo =
      div255_avx2(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), tint), half));
  const __m256i hi =
      div255_avx2(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), tint), half));
  return _mm256_or_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(int(0xff000000u)));
}

// A tinted run of eight or more fully opaque pixels at full drawing opacity: whatever the
// target held is replaced, so it is never read. The last group may overlap the one before it;
// both write the same pixels there.
__attribute__((target("avx2"))) void tint_opaque_avx2(Pixel* d, const Pixel* s, int n, Color c) {
  const __m256i tint = _mm256_setr_epi16(c.r, c.g, c.b, 255, c.r, c.g, c.b, 255, c.r, c.g, c.b, 255,
                                         c.r, c.g, c.b, 255);
  int i = 0;
  for (; i + 8 <= n; i += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), tint8(load8(s + i), tint));
  if (i < n)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 8), tint8(load8(s + n - 8), tint));
}
#endif

// A picture over target pixels, the opaque ones several at a time; opaque_run: every source
// pixel is fully opaque.
template <bool Tint>
void over_opaque(Pixel* d, const Pixel* s, int n, Color c, unsigned alpha,
                 bool opaque_run = false) {
#ifdef GLACIMO_AVX2
  if (has_avx2()) {
    if (opaque_run) {
      over_opaque_avx2<Tint, true>(d, s, n, c, alpha);
    } else {
      over_opaque_avx2<Tint, false>(d, s, n, c, alpha);
    }
    return;
  }
#endif
  (void)opaque_run;
  blend_over_opaque<Tint>(d, s, n, c, alpha);
}

// A half-transparent pixel s, ready as m (see RowSpans), over d at full drawing opacity. The
// pixel is read and written whole: byte stores may alias anything, which would have every
// pointer of the caller's loop read again after each one.
inline void put_ready(Pixel* d, const std::uint16_t* m, const Pixel* s) {
  Pixel t = *d;
  if (t.a != 255) {
    const Pixel src = *s;
    blend(t, src.r, src.g, src.b, src.a);
    *d = t;
    return;
  }
#ifdef __SSE2__
  // The pixel's channels in 16-bit lanes; the alpha lane is set back to opaque.
  std::uint32_t v;
  std::memcpy(&v, &t, sizeof v);
  const __m128i ready = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m));
  const __m128i weight = _mm_shufflelo_epi16(ready, 0xff);
  const __m128i x = _mm_add_epi16(
      _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128()), weight),
      ready);
  const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
  v = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(q, q))) | 0xff000000u;
  std::memcpy(static_cast<void*>(d), &v, sizeof v);
#else
  const unsigned w = m[3];
  *d = {std::uint8_t(div255(t.r * w + m[0])), std::uint8_t(div255(t.g * w + m[1])),
        std::uint8_t(div255(t.b * w + m[2])), 255};
#endif
}

#ifdef GLACIMO_AVX2
// Four opaque target pixels with four ready ones over them, in 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i mix_ready(__m128i four, __m256i ready) {
  const __m256i weight = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(ready, 0xff), 0xff);
  return div255_avx2(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(four), weight), ready));
}

// Four ready pixels over four opaque target pixels, as bytes.
__attribute__((target("avx2"))) inline __m128i four_ready(__m128i four, const std::uint16_t* m) {
  const __m256i mixed = mix_ready(four, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m)));
  return _mm_or_si128(
      _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(mixed, mixed), 0x08)),
      _mm_set1_epi32(int(0xff000000u)));
}

// Eight ready pixels over eight opaque target pixels, as bytes.
__attribute__((target("avx2"))) inline __m256i eight_ready(__m256i eight, const std::uint16_t* m) {
  const __m256i lo = mix_ready(_mm256_castsi256_si128(eight),
                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m)));
  const __m256i hi = mix_ready(_mm256_extracti128_si256(eight, 1),
                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + 16)));
  // Packing works within each half of the register: pixels 0 1 4 5 | 2 3 6 7, put in order.
  return _mm256_or_si256(_mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xd8),
                         _mm256_set1_epi32(int(0xff000000u)));
}

// A run of at least four ready pixels over the frame eight at a time: one multiply and one add
// per channel. The run's last group is worked out from the target as it was before the rest,
// so that it can overlap the group before it (masked stores are slow on some processors);
// groups holding a target pixel that is not opaque go one by one.
__attribute__((target("avx2"))) void ready_over_opaque_avx2(Pixel* d, const std::uint16_t* m,
                                                            const Pixel* s, int n) {
  if (n < 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + n - 4));
    if (!all_opaque4(a) || !all_opaque4(b)) {
      for (int k = 0; k < n; ++k) put_ready(d + k, m + 4 * k, s + k);
      return;
    }
    const __m128i pa = four_ready(a, m), pb = four_ready(b, m + 4 * (n - 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), pa);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), pb);
    return;
  }
  const int t = n - 8;
  const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + t));
  const bool last_opaque = all_opaque8(last);
  const __m256i last_px = last_opaque ? eight_ready(last, m + 4 * t) : last;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    auto* dp = reinterpret_cast<__m256i*>(d + i);
    const __m256i dv = _mm256_loadu_si256(dp);
    if (!all_opaque8(dv)) {
      for (int k = i; k < i + 8; ++k) put_ready(d + k, m + 4 * k, s + k);
      continue;
    }
    _mm256_storeu_si256(dp, eight_ready(dv, m + 4 * i));
  }
  if (i == n) return;
  if (last_opaque) {
    // Where it overlaps the group before, it holds what that group wrote.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + t), last_px);
  } else {
    for (int k = i; k < n; ++k) put_ready(d + k, m + 4 * k, s + k);
  }
}
#endif

// A half-transparent run at full drawing opacity from its ready pixels.
inline void ready_run(Pixel* d, const std::uint16_t* m, const Pixel* s, int n) {
#ifdef GLACIMO_AVX2
  if (n >= 4 && has_avx2()) {
    ready_over_opaque_avx2(d, m, s, n);
    return;
  }
#endif
  if (n >= 4) {
    over_opaque<false>(d, s, n, kWhite, 255);
    return;
  }
  for (int i = 0; i < n; ++i) put_ready(d + i, m + 4 * i, s + i);
}

// A sparse picture's dots, the visible ones (columns i0 .. i1 - 1, rows j0 .. j1 - 1 of the
// picture) landing on column left + sx * x and row top + sy * y.
void draw_dots(Image& dst, const RowSpans& t, const Image& src, int left, int top, int sx, int sy,
               int i0, int i1, int j0, int j1) {
  const unsigned across = unsigned(i1 - i0);
  Pixel* const to = dst.data();
  const Pixel* const from = src.data();
  const long to_row = long(sy) * dst.width(), from_row = src.width();
  const long to_top = long(top) * dst.width() + left;
  for (const Dot *p = t.dots(j0), *e = t.dots(j1); p != e; ++p) {
    const Dot dot = *p;
    if (unsigned(dot.x - i0) >= across) continue;
    put_ready(to + (to_top + to_row * dot.y + sx * dot.x), dot.ready,
              from + from_row * dot.y + dot.x);
  }
}

// n pixels set to p, inline where outlines fill their many short runs.
inline void fill_run(Pixel* d, int n, Pixel p) {
  std::uint32_t v;
  std::memcpy(&v, &p, sizeof v);
  int i = 0;
#ifdef __SSE2__
  const __m128i four = _mm_set1_epi32(int(v));
  // Most runs of an outline are a few pixels: two stores that overlap in the middle.
  if (n >= 4 && n <= 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), four);
    return;
  }
  if (n >= 2 && n < 4) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), four);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + n - 2), four);
    return;
  }
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), four);
  if (i < n && n >= 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), four);
    return;
  }
#endif
  for (; i < n; ++i) std::memcpy(static_cast<void*>(d + i), &v, sizeof v);
}

// n pixels copied. Most runs of a sprite are a few pixels long: those go as two fixed-size
// copies that overlap in the middle instead of a call into the library's copy.
inline void copy_pixels(Pixel* d, const Pixel* s, int n) {
  const auto copy = [&](size_t bytes) {
    const size_t tail = sizeof(Pixel) * size_t(n) - bytes;
    char head[32], end[32];
    std::memcpy(head, s, bytes);
    std::memcpy(end, reinterpret_cast<const char*>(s) + tail, bytes);
    std::memcpy(static_cast<void*>(d), head, bytes);
    std::memcpy(reinterpret_cast<char*>(d) + tail, end, bytes);
  };
  if (n >= 16) {
    std::memcpy(static_cast<void*>(d), s, sizeof(Pixel) * size_t(n));
  } else if (n >= 8) {
    copy(32);
  } else if (n >= 4) {
    copy(16);
  } else if (n >= 2) {
    copy(8);
  } else if (n == 1) {
    d[0] = s[0];
  }
}

// One run of source pixels s[0..n) onto d[0..n) (left to right), or onto d[0], d[-1], ...
// when mirrored.
template <Paint P>
inline void run_forward(Pixel* d, const Pixel* s, int n, bool opaque, Color colour,
                        unsigned alpha) {
  if (opaque && alpha == 255) {
    if constexpr (P == Paint::Plain) {
      copy_pixels(d, s, n);
      return;
    } else if constexpr (P == Paint::Flat) {
      fill_run(d, n, Pixel{colour.r, colour.g, colour.b, 255});
      return;
    } else {
      // Tinted and opaque: each pixel is replaced by its tinted colour, whatever the target
      // held.
#ifdef GLACIMO_AVX2
      if (n >= 8 && has_avx2()) {
        tint_opaque_avx2(d, s, n, colour);
        return;
      }
#endif
      for (int i = 0; i < n; ++i) {
        const Pixel p = s[i];
        d[i] = {std::uint8_t(div255(p.r * colour.r + 127u)),
                std::uint8_t(div255(p.g * colour.g + 127u)),
                std::uint8_t(div255(p.b * colour.b + 127u)), 255};
      }
      return;
    }
  }
  if constexpr (P != Paint::Flat) {
    // A few pixels (a snowflake's arm) cost less one by one than setting up the wide path.
    if (n < 4) {
      for (int i = 0; i < n; ++i) put<P>(d[i], s[i], colour, alpha);
      return;
    }
    over_opaque<P == Paint::Tinted>(d, s, n, colour, alpha, opaque);
    return;
  }
  for (int i = 0; i < n; ++i) put<P>(d[i], s[i], colour, alpha);
}

template <Paint P>
inline void run_mirrored(Pixel* d, const Pixel* s, int n, bool opaque, Color colour,
                         unsigned alpha) {
  if (opaque && alpha == 255 && P == Paint::Plain) {
    for (int i = 0; i < n; ++i) d[-i] = s[i];
    return;
  }
  for (int i = 0; i < n; ++i) put<P>(d[-i], s[i], colour, alpha);
}

// Unscaled and unrotated, possibly mirrored either way: straight row copies, run by run when
// the picture has a run table (transparent pixels are never visited).
template <Paint P>
void copy_rows(Image& dst, const Blit& b) {
  int sx = b.xscale > 0 ? 1 : -1, sy = b.yscale > 0 ? 1 : -1;
  // A mirrored sprite covers the pixels on the other side of its origin.
  int left = sx > 0 ? b.x - b.origin_x : b.x + b.origin_x - 1;
  int top = sy > 0 ? b.y - b.origin_y : b.y + b.origin_y - 1;
  int i0, i1, j0, j1;
  visible(left, sx, b.src_w, dst.width(), i0, i1);
  visible(top, sy, b.src_h, dst.height(), j0, j1);
  if (i0 >= i1) return;
  const RowSpans* spans = b.spans != nullptr && b.spans->fits(*b.src) ? b.spans : nullptr;
  if (spans == nullptr) {
    for (int j = j0; j < j1; ++j) {
      const Pixel* s = b.src->row(j);
      Pixel* d = dst.row(top + sy * j);
      if (sx > 0) {
        run_forward<P>(d + left + i0, s + i0, i1 - i0, false, b.colour, b.alpha);
      } else {
        for (int i = i0; i < i1; ++i) put<P>(d[left - i], s[i], b.colour, b.alpha);
      }
    }
    return;
  }
  // At full drawing opacity, half-transparent pixels blend from their ready form.
  const bool ready = P == Paint::Plain && b.alpha == 255;
  if (ready && spans->sparse()) {
    draw_dots(dst, *spans, *b.src, left, top, sx, sy, i0, i1, j0, j1);
    return;
  }
  // Everything the loop needs is read once into locals: the pixel stores are byte stores,
  // which may alias anything, so members read in the loop would be read again after each.
  const Color colour = b.colour;
  const unsigned alpha = b.alpha;
  const std::uint32_t* row = spans->busy_rows().data();
  const std::uint32_t* const last_row = row + spans->busy_rows().size();
  if (j0 > 0) row = std::lower_bound(row, last_row, std::uint32_t(j0));
  const Pixel* const from = b.src->data();
  const long from_row = b.src->width();
  Pixel* const to = dst.data();
  const long width = dst.width();
  for (; row != last_row && int(*row) < j1; ++row) {
    const int j = int(*row);
    const Pixel* const s = from + from_row * j;
    // Row j's pixel i lands at d[i] (d[-i] mirrored), for the visible i.
    const long d = width * (top + sy * j) + left;
    for (const Span *r = spans->begin(j), *const end = spans->end(j); r != end; ++r) {
      const Span run = *r;
      const int a = std::max<int>(run.x, i0), e = std::min<int>(run.x + run.n, i1);
      if (a >= e) continue;
      if (ready && !run.opaque && sx > 0) {
        ready_run(to + (d + a), spans->ready(run) + 4 * (a - run.x), s + a, e - a);
      } else if (sx > 0) {
        run_forward<P>(to + (d + a), s + a, e - a, run.opaque, colour, alpha);
      } else {
        run_mirrored<P>(to + (d - a), s + a, e - a, run.opaque, colour, alpha);
      }
    }
  }
}

// Cosine and sine of an angle in degrees, exact at the quarter turns.
void turn(double degrees, double& c, double& s) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360;
  if (a == 0) {
    c = 1, s = 0;
  } else if (a == 90) {
    c = 0, s = 1;
  } else if (a == 180) {
    c = -1, s = 0;
  } else if (a == 270) {
    c = 0, s = -1;
  } else {
    double r = a * std::numbers::pi / 180;
    c = std::cos(r), s = std::sin(r);
  }
}

// Widest target the column table of unrotated scaled drawing serves (wider ones map each
// pixel as rotated drawing does).
constexpr int kMaxColumns = 2048;

template <Paint P>
void map_back(Image& dst, const Blit& b, double c, double s) {
  // Forward: a source offset (u, v) from the origin goes to
  //   (x + xs u c + ys v s, y - xs u s + ys v c)
  // which is counter-clockwise on a screen whose y grows downward.
  double xs = b.xscale, ys = b.yscale;
  double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
  for (int k = 0; k < 4; ++k) {
    double u = ((k & 1) ? b.src_w - b.origin_x : -b.origin_x) * xs;
    double v = ((k & 2) ? b.src_h - b.origin_y : -b.origin_y) * ys;
    double px = u * c + v * s, py = -u * s + v * c;
    minx = std::min(minx, px), maxx = std::max(maxx, px);
    miny = std::min(miny, py), maxy = std::max(maxy, py);
  }
  // The target pixels whose centres can fall inside the transformed rectangle.
  double fx0 = std::max(std::floor(b.x + minx), 0.0);
  double fx1 = std::min(std::ceil(b.x + maxx), double(dst.width()));
  double fy0 = std::max(std::floor(b.y + miny), 0.0);
  double fy1 = std::min(std::ceil(b.y + maxy), double(dst.height()));
  if (fx0 >= fx1 || fy0 >= fy1) return;
  int x0 = int(fx0), x1 = int(fx1), y0 = int(fy0), y1 = int(fy1);
  double du = c / xs, dv = s / ys;  // source step per target pixel to the right
  double w = b.src_w, h = b.src_h;
  if (s == 0 && x1 - x0 <= kMaxColumns) {
    // Unrotated: the source column depends on the target column only and the row on the
    // target row only, so each is worked out once (the same arithmetic as below, so the
    // same pixels). Neighbouring target columns showing the same source column make one run,
    // and a run whose source pixel and drawing are fully opaque paints one colour whatever
    // lies under it: it is worked out once and filled, so a large scaled picture (the closing
    // skull, runs 21 pixels wide) costs little per pixel.
    int run_n[kMaxColumns], run_u[kMaxColumns];
    int runs = 0;
    {
      const double dx = x0 + 0.5 - b.x;
      const double u0 = (dx * c - (y0 + 0.5 - b.y) * s) / xs + b.origin_x;
      for (int x = x0; x < x1; ++x) {
        const double u = u0 + (x - x0) * du;
        const int column = u < 0 || u >= w ? -1 : int(u);
        if (runs > 0 && run_u[runs - 1] == column) {
          ++run_n[runs - 1];
        } else {
          run_n[runs] = 1, run_u[runs] = column;
          ++runs;
        }
      }
    }
    for (int y = y0; y < y1; ++y) {
      const double dx = x0 + 0.5 - b.x, dy = y + 0.5 - b.y;
      const double v = (dx * s + dy * c) / ys + b.origin_y;
      if (v < 0 || v >= h) continue;
      const Pixel* src = b.src->row(int(v));
      Pixel* to = dst.row(y) + x0;
      for (int r = 0; r < runs; to += run_n[r++]) {
        const int u = run_u[r];
        if (u < 0 || src[u].a == 0) continue;
        if (src[u].a == 255 && b.alpha == 255) {
          Pixel p{};
          put<P>(p, src[u], b.colour, b.alpha);
          fill_run(to, run_n[r], p);
        } else {
          for (int k = 0; k < run_n[r]; ++k) put<P>(to[k], src[u], b.colour, b.alpha);
        }
      }
    }
    return;
  }
  for (int y = y0; y < y1; ++y) {
    double dx = x0 + 0.5 - b.x, dy = y + 0.5 - b.y;
    double u0 = (dx * c - dy * s) / xs + b.origin_x;
    double v0 = (dx * s + dy * c) / ys + b.origin_y;
    Pixel* d = dst.row(y);
    for (int x = x0; x < x1; ++x) {
      double u = u0 + (x - x0) * du, v = v0 + (x - x0) * dv;
      if (u < 0 || v < 0 || u >= w || v >= h) continue;
      put<P>(d[x], b.src->row(int(v))[int(u)], b.colour, b.alpha);
    }
  }
}

template <Paint P>
void run(Image& dst, const Blit& b) {
  double c = 1, s = 0;
  // Nearly every sprite is drawn upright: no remainder of the angle to work out for those.
  if (b.angle != 0) turn(b.angle, c, s);
  if (std::abs(b.xscale) == 1 && std::abs(b.yscale) == 1 && c == 1) {
    copy_rows<P>(dst, b);
  } else {
    map_back<P>(dst, b, c, s);
  }
}

}  // namespace

void fill_pixels(Pixel* d, int n, Pixel p) { fill_run(d, n, p); }

namespace {

#ifdef GLACIMO_AVX2
// blend_pixels eight pixels per register: the colour's share c * a + 127 is the same for
// every pixel, so each channel costs one multiply and one add before the division by 255.
__attribute__((target("avx2"))) void blend_pixels_avx2(Pixel* d, int n, Color c, unsigned a) {
  const unsigned inv = 255 - a;
  const __m256i zero = _mm256_setzero_si256(), weight = _mm256_set1_epi16(short(inv));
  const __m256i share = _mm256_setr_epi16(
      short(c.r * a + 127), short(c.g * a + 127), short(c.b * a + 127), 0, short(c.r * a + 127),
      short(c.g * a + 127), short(c.b * a + 127), 0, short(c.r * a + 127), short(c.g * a + 127),
      short(c.b * a + 127), 0, short(c.r * a + 127), short(c.g * a + 127), short(c.b * a + 127), 0);
  const __m256i alpha_lanes = _mm256_set1_epi32(int(0xff000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    auto* dp = reinterpret_cast<__m256i*>(d + i);
    const __m256i dv = _mm256_loadu_si256(dp);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(dv, alpha_lanes), alpha_lanes)) !=
        -1) {
      for (int k = i; k < i + 8; ++k) blend(d[k], c.r, c.g, c.b, a);
      continue;
    }
    const __m256i lo = div255_avx2(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), weight), share));
    const __m256i hi = div255_avx2(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), weight), share));
    _mm256_storeu_si256(dp, _mm256_or_si256(_mm256_packus_epi16(lo, hi), alpha_lanes));
  }
  for (; i < n; ++i) blend(d[i], c.r, c.g, c.b, a);
}
#endif

}  // namespace

void blend_pixels(Pixel* d, int n, Color c, unsigned a) {
#ifdef GLACIMO_AVX2
  if (n >= 8 && has_avx2()) {
    blend_pixels_avx2(d, n, c, a);
    return;
  }
#endif
  int i = 0;
#ifdef __SSE2__
  // Four pixels per register (the browser's build has these too).
  const unsigned inv = 255 - a;
  const __m128i zero = _mm_setzero_si128(), weight = _mm_set1_epi16(short(inv));
  const __m128i share =
      _mm_setr_epi16(short(c.r * a + 127), short(c.g * a + 127), short(c.b * a + 127), 0,
                     short(c.r * a + 127), short(c.g * a + 127), short(c.b * a + 127), 0);
  const __m128i alpha_lanes = _mm_set1_epi32(int(0xff000000u)),
                k8081 = _mm_set1_epi16(short(0x8081));
  const auto mix = [&](__m128i px) {
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(px, weight), share);
    return _mm_srli_epi16(_mm_mulhi_epu16(x, k8081), 7);
  };
  for (; i + 4 <= n; i += 4) {
    auto* dp = reinterpret_cast<__m128i*>(d + i);
    const __m128i dv = _mm_loadu_si128(dp);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dv, alpha_lanes), alpha_lanes)) != 0xffff) {
      for (int k = i; k < i + 4; ++k) blend(d[k], c.r, c.g, c.b, a);
      continue;
    }
    const __m128i lo = mix(_mm_unpacklo_epi8(dv, zero)), hi = mix(_mm_unpackhi_epi8(dv, zero));
    _mm_storeu_si128(dp, _mm_or_si128(_mm_packus_epi16(lo, hi), alpha_lanes));
  }
#endif
  for (; i < n; ++i) blend(d[i], c.r, c.g, c.b, a);
}

void fill_image(Image& img, Pixel p) {
  if (img.empty()) return;
  // One row filled, then copied down: a copy of the image's size instead of a pixel loop.
  Pixel* first = img.row(0);
  fill_pixels(first, img.width(), p);
  for (int y = 1; y < img.height(); ++y)
    std::memcpy(static_cast<void*>(img.row(y)), first, sizeof(Pixel) * size_t(img.width()));
}

void fill_spans(Image& dst, const RowSpans& t, int left, int top, Color c) {
  const Pixel p{c.r, c.g, c.b, 255};
  const int j0 = std::max(0, -top), j1 = std::min(t.rows(), dst.height() - top);
  const int width = dst.width();
  const std::uint32_t* row = t.busy_rows().data();
  const std::uint32_t* const last_row = row + t.busy_rows().size();
  Pixel* const to = dst.data();
  if (j0 > 0) row = std::lower_bound(row, last_row, std::uint32_t(j0));
  for (; row != last_row && int(*row) < j1; ++row) {
    const int j = int(*row);
    Pixel* const d = to + long(width) * (top + j);
    for (const Span *r = t.begin(j), *const end = t.end(j); r != end; ++r) {
      const int a = std::max(left + r->x, 0), e = std::min(left + r->x + r->n, width);
      if (a < e) fill_run(d + a, e - a, p);
    }
  }
}

void blit(Image& dst, const Blit& b) {
  if (!b.src || b.alpha == 0 || b.src_w <= 0 || b.src_h <= 0) return;
  if (b.src_w > b.src->width() || b.src_h > b.src->height()) return;
  if (!(b.xscale != 0 && b.yscale != 0 && std::isfinite(b.xscale) && std::isfinite(b.yscale)))
    return;
  if (!std::isfinite(b.angle)) return;
  switch (b.paint) {
    case Paint::Plain:
      run<Paint::Plain>(dst, b);
      break;
    case Paint::Tinted:
      if (b.colour == kWhite) {
        run<Paint::Plain>(dst, b);
      } else {
        run<Paint::Tinted>(dst, b);
      }
      break;
    case Paint::Flat:
      run<Paint::Flat>(dst, b);
      break;
  }
}

}  // namespace glacimo::raster
