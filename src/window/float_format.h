#pragma once
// A number format with one fixed-point specifier, "%[width].<decimals>f", in the
// notation the value texts use: the number right-aligned in the width, the text
// around the specifier copied as it stands. The text is never handed to printf.

#include <cstddef>
#include <string>
#include <string_view>

namespace kqvx::window {

class TFloatFormat {
 public:
  // The specifier is the first '%'. A text whose first '%' does not begin
  // "%[width].<decimals>f" (each at most two digits) holds no number.
  explicit TFloatFormat(std::string_view text);

  std::string_view Text() const { return text_; }

  // The text with `value` in place of its specifier, '.' as the decimal
  // separator whatever the locale; the text alone when it holds no number.
  std::string Format(long double value) const;
  // Appends what Format returns.
  void AppendTo(std::string& out, long double value) const;

 private:
  std::string text_;
  std::size_t specBegin_ = std::string::npos;
  std::size_t specEnd_ = std::string::npos;
  int width_ = 0;
  int decimals_ = 0;
};

// The same as TFloatFormat(format).Format(value), for formats used once.
std::string FormatFloat(std::string_view format, double value);

}  // namespace kqvx::window
