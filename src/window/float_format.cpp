/*
 * Parses a format text once and then renders numbers into it. The constructor finds the first '%',
 * checks it for "%[width].<decimals>f", and records where the specifier starts and ends along with
 * its width and decimals. AppendTo copies the text before the specifier, lets snprintf write the
 * number under the C locale, and copies the rest. Format and FormatFloat both wrap AppendTo.
 */
#include "window/float_format.h"

#include <locale.h>

#include <array>
#include <cstdio>

namespace kqvx::window {

namespace {

// More would only make texts that no label can show.
constexpr std::size_t MaxSpecifierDigits = 2;

std::size_t CountDigits(std::string_view text, std::size_t pos) {
  std::size_t count = 0;
  // Counts the ASCII digits that start at pos; the count is 0 when pos is at or past the end.
  while (pos + count < text.size() && text[pos + count] >= '0' && text[pos + count] <= '9') {
    ++count;
  }
  return count;
}

// At most two digits reach here, so the value stays below 100.
int DigitsValue(std::string_view digits) {
  int value = 0;
  for (const char c : digits) {
    value = value * 10 + (c - '0');
  }
  return value;
}

bool CharAt(std::string_view text, std::size_t pos, char c) {
  return pos < text.size() && text[pos] == c;
}

// The C library writes the locale's decimal separator; ours is always '.'.
class ScopedCLocale {
 public:
  // uselocale changes only the calling thread's locale and returns the one it replaces, which the
  // destructor puts back. The C locale is created once and kept.
  ScopedCLocale() : previous_(uselocale(CLocale())) {}
  ~ScopedCLocale() { uselocale(previous_); }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  static locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
  }
  locale_t previous_;
};

void AppendFixed(std::string& out, int width, int decimals, long double value) {
  const ScopedCLocale cLocale;
  const auto render = [&](char* to, std::size_t size) {
    return std::snprintf(to, size, "%*.*Lf", width, decimals, value);
  };
  std::array<char, 128> buffer{};
  const int length = render(buffer.data(), buffer.size());
  // On an encoding error nothing is appended.
  if (length < 0) {
    return;
  }
  const auto size = static_cast<std::size_t>(length);
  if (size < buffer.size()) {
    out.append(buffer.data(), size);
    return;
  }
  // Only values far beyond any measurement have this many digits.
  const std::size_t start = out.size();
  // A longer text is rendered a second time straight into out, with room for snprintf's
  // terminating zero, which the last resize drops.
  out.resize(start + size + 1);
  render(out.data() + start, size + 1);
  out.resize(start + size);
}

}  // namespace

// With "%7.2f ", '%' is at 0, the width "7", '.' at 2, the decimals "2" and 'f' at 4. That gives
// width 7, decimals 2, the specifier at [0, 5) and " " copied after the number. "%.3f" is accepted
// with width 0; "%5f" is not.
TFloatFormat::TFloatFormat(std::string_view text) : text_(text) {
  const std::size_t percent = text.find('%');
  if (percent == std::string_view::npos) {
    return;
  }
  const std::size_t widthPos = percent + 1;
  const std::size_t widthDigits = CountDigits(text, widthPos);
  const std::size_t pointPos = widthPos + widthDigits;
  const std::size_t decimalsPos = pointPos + 1;
  const std::size_t decimalDigits = CountDigits(text, decimalsPos);
  const std::size_t letterPos = decimalsPos + decimalDigits;
  if (widthDigits > MaxSpecifierDigits || !CharAt(text, pointPos, '.') || decimalDigits == 0 ||
      decimalDigits > MaxSpecifierDigits || !CharAt(text, letterPos, 'f')) {
    return;
  }
  width_ = DigitsValue(text.substr(widthPos, widthDigits));
  decimals_ = DigitsValue(text.substr(decimalsPos, decimalDigits));
  specBegin_ = percent;
  specEnd_ = letterPos + 1;
}

std::string TFloatFormat::Format(long double value) const {
  std::string text;
  AppendTo(text, value);
  return text;
}

void TFloatFormat::AppendTo(std::string& out, long double value) const {
  if (specBegin_ == std::string::npos) {
    out += text_;
    return;
  }
  out.append(text_, 0, specBegin_);
  AppendFixed(out, width_, decimals_, value);
  out.append(text_, specEnd_);
}

std::string FormatFloat(std::string_view format, double value) {
  return TFloatFormat(format).Format(value);
}

}  // namespace kqvx::window
