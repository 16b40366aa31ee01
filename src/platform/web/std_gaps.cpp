// double to and from text for the browser build, on the C library's strtod and snprintf
// (the "C" locale is the only one a page has).
#include "platform/web/std_gaps.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

namespace {

// Parsing and printing of double share one idea: the C library does the numeric work, and the code
// around it enforces the charconv rules. from_chars has scan_number mark how much of the range is
// a number, then gives strtod a terminated copy of just that part. to_chars without a precision
// finds the shortest digits by trial, lays them out as fixed or scientific text, and copies the
// result out through put; with a precision it formats by snprintf directly. No state is kept
// between calls.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// `word` must be in lower case, since only the input's letters are folded.
bool starts_with_word(const char* p, const char* last, const char* word) {
  for (; *word != '\0'; ++p, ++word) {
    if (p == last) return false;
    char c = *p;
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != *word) return false;
  }
  return true;
}

// The end of the longest number at the start of [p, last) in from_chars' grammar, or p.
const char* scan_number(const char* p, const char* last, chars_format fmt) {
  const char* s = p;
  if (s != last && *s == '-') ++s;
  // Tested before "inf", which would otherwise match first and leave "inity" unread.
  if (starts_with_word(s, last, "infinity")) return s + 8;
  if (starts_with_word(s, last, "inf")) return s + 3;
  if (starts_with_word(s, last, "nan")) {
    const char* e = s + 3;
    if (e != last && *e == '(') {
      const char* q = e + 1;
      while (q != last && (is_digit(*q) || *q == '_' || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z')))
        ++q;
      // Without the closing parenthesis only "nan" is taken, so "nan(ab" ends before the "(".
      if (q != last && *q == ')') return q + 1;
    }
    return e;
  }
  const char* q = s;
  int digits = 0;
  while (q != last && is_digit(*q)) ++q, ++digits;
  if (q != last && *q == '.') {
    ++q;
    while (q != last && is_digit(*q)) ++q, ++digits;
  }
  // A lone "-" or "." has no digit and is no number, while "5." and ".5" both pass.
  if (digits == 0) return p;
  // general holds the scientific bit too, so only fixed (and hex) stop before an "e".
  const bool may_exp = (int(fmt) & int(chars_format::scientific)) != 0;
  if (may_exp && q != last && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    if (e != last && (*e == '+' || *e == '-')) ++e;
    // q moves past the "e" only when a digit follows: "1e+" reads as "1" in general and as nothing
    // in scientific.
    if (e != last && is_digit(*e)) {
      while (e != last && is_digit(*e)) ++e;
      q = e;
    } else if (fmt == chars_format::scientific) {
      return p;
    }
  } else if (fmt == chars_format::scientific) {
    return p;  // scientific asks for an exponent
  }
  return q;
}

// Writes all n characters or none, and adds no closing NUL.
to_chars_result put(char* first, char* last, const char* text, size_t n) {
  if (size_t(last - first) < n) return {last, errc::value_too_large};
  memcpy(first, text, n);
  return {first + n, errc{}};
}

// The fewest significant digits that read back as the value: "d.ddde±x" as %e gives it.
struct Shortest {
  char digits[20];
  int count = 0;
  int exponent = 0;
};

Shortest shortest(double v) {
  Shortest s;
  char buf[40];
  // Seventeen significant digits identify any finite double, so the loop ends there at the latest;
  // 0.1 already stops at p = 1.
  for (int p = 1; p <= 17; ++p) {
    snprintf(buf, sizeof buf, "%.*e", p - 1, v);
    if (strtod(buf, nullptr) == v || p == 17) break;
  }
  const char* c = buf;
  if (*c == '-') ++c;
  for (; *c != 'e'; ++c)
    if (is_digit(*c)) s.digits[s.count++] = *c;
  s.exponent = atoi(c + 1);
  while (s.count > 1 && s.digits[s.count - 1] == '0') --s.count;
  return s;
}

// Digits "125" give "12.5" with exponent 1, "12500" with exponent 4 and "0.00125" with exponent
// -3.
string fixed_text(bool negative, const Shortest& s) {
  string out = negative ? "-" : "";
  if (s.exponent >= 0) {
    for (int i = 0; i <= s.exponent; ++i) out += i < s.count ? s.digits[i] : '0';
    if (s.count > s.exponent + 1) {
      out += '.';
      out.append(s.digits + s.exponent + 1, size_t(s.count - s.exponent - 1));
    }
  } else {
    out += "0.";
    out.append(size_t(-s.exponent - 1), '0');
    out.append(s.digits, size_t(s.count));
  }
  return out;
}

string scientific_text(bool negative, const Shortest& s) {
  string out = negative ? "-" : "";
  out += s.digits[0];
  if (s.count > 1) {
    out += '.';
    out.append(s.digits + 1, size_t(s.count - 1));
  }
  char e[8];
  snprintf(e, sizeof e, "e%c%02d", s.exponent < 0 ? '-' : '+', abs(s.exponent));
  out += e;
  return out;
}

to_chars_result special(char* first, char* last, double value) {
  const char* text =
      isnan(value) ? (signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
  return put(first, last, text, strlen(text));
}

to_chars_result shortest_chars(char* first, char* last, double value, chars_format fmt) {
  if (!isfinite(value)) return special(first, last, value);
  const bool negative = signbit(value);
  const Shortest s = shortest(value);
  string text;
  if (fmt == chars_format::fixed) {
    text = fixed_text(negative, s);
  } else if (fmt == chars_format::scientific) {
    text = scientific_text(negative, s);
  } else if (fmt == chars_format::hex) {
    char buf[40];
    const int n = snprintf(buf, sizeof buf, "%a", value);
    const char* b = buf + (negative ? 1 : 0) + 2;  // no "0x"
    text = (negative ? "-" : "") + string(b, size_t(n - (b - buf)));
  } else {
    const string f = fixed_text(negative, s), e = scientific_text(negative, s);
    // The shorter text wins and a tie goes to fixed: 10000 stays "10000", but 100000 becomes
    // "1e+05".
    text = e.size() < f.size() ? e : f;
  }
  return put(first, last, text.data(), text.size());
}

}  // namespace

from_chars_result from_chars(const char* first, const char* last, double& value, chars_format fmt) {
  const char* end = scan_number(first, last, fmt);
  if (end == first) return {first, errc::invalid_argument};
  // The range need not end in NUL, and strtod on its own could read further than the format
  // allows.
  const string text(first, end);
  errno = 0;
  const double v = strtod(text.c_str(), nullptr);
  // `value` is left untouched on this path, yet the returned pointer is past the number.
  if (errno == ERANGE) return {end, errc::result_out_of_range};
  value = v;
  return {end, errc{}};
}

to_chars_result to_chars(char* first, char* last, double value) {
  return shortest_chars(first, last, value, chars_format::general);
}

to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
  return shortest_chars(first, last, value, fmt);
}

to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
  if (!isfinite(value)) return special(first, last, value);
  if (precision < 0) precision = 6;
  const char* spec = fmt == chars_format::fixed        ? "%.*f"
                     : fmt == chars_format::scientific ? "%.*e"
                     : fmt == chars_format::hex        ? "%.*a"
                                                       : "%.*g";
  const int n = snprintf(nullptr, 0, spec, precision, value);
  if (n < 0 || n >= last - first) {
    // snprintf needs one more place for its NUL, so a text that fills the range exactly is made in
    // a temporary and copied without it.
    if (n >= 0 && n == last - first) {
      string text(size_t(n) + 1, '\0');
      snprintf(text.data(), text.size(), spec, precision, value);
      return put(first, last, text.data(), size_t(n));
    }
    return {last, errc::value_too_large};
  }
  snprintf(first, size_t(last - first), spec, precision, value);
  return {first + n, errc{}};
}

}  // namespace std
