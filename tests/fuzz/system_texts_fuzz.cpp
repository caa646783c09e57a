// The processor's own texts over any register contents, and the trimming and
// bounding that every system text of the About box goes through.

#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "shell/cpu_identity.h"
#include "shell/text_bounds.h"

namespace kqvx::fuzz {
namespace {

// The unsigned cast makes NUL, tabs, line ends and every other byte up to space blank, while bytes
// of 0x80 and above are not blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// An empty text counts as trimmed; otherwise neither its first nor its last byte may be blank.
bool Trimmed(std::string_view text) {
  return text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back()));
}

// Answers each leaf ReadCpuIdentity asks for from fuzz input: leaf 0 gives four fuzz words, leaf
// 0x80000000 reports highestLeaf in Eax, and the three brand leaves each give 16 of the 48 brand
// bytes.
void CheckCpuIdentity(FuzzInput& input) {
  const shell::TCpuIdRegisters basic{input.Word32(), input.Word32(), input.Word32(),
                                     input.Word32()};
  const std::uint32_t highestLeaf = input.Word32();
  const auto brandPart = input.Take(48);
  shell::ReadCpuIdentity([&](std::uint32_t leaf) {
    if (leaf == 0) return basic;
    if (leaf == 0x80000000) return shell::TCpuIdRegisters{highestLeaf, 0, 0, 0};
    shell::TCpuIdRegisters r;
    // Leaf 0x80000003 gives 16 and 0x80000004 gives 32; any other leaf wraps or lands at 48 or
    // more, so the Require fails.
    const std::size_t at = (leaf - 0x80000002U) * 16;
    Require(at < 48, "only the brand leaves besides 0 and 0x80000000");
    std::uint32_t* words[] = {&r.Eax, &r.Ebx, &r.Ecx, &r.Edx};
    // Byte i goes into word i / 4 at bit 8 * (i % 4), so byte 5 fills bits 8 to 15 of Ebx.
    for (std::size_t i = 0; i < 16 && at + i < brandPart.size(); ++i) {
      *words[i / 4] |= std::uint32_t{brandPart[at + i]} << (8 * (i % 4));
    }
    return r;
  });
  Require(shell::CpuVendor.size() <= 12 && Trimmed(shell::CpuVendor), "vendor trimmed, 12 at most");
  Require(shell::CpuBrand.size() <= 48 && Trimmed(shell::CpuBrand), "brand trimmed, 48 at most");
  // 0x80000004 is the last brand leaf, so a lower highest leaf must leave the brand empty.
  Require(highestLeaf >= 0x80000004 || shell::CpuBrand.empty(), "no brand without its leaves");
}

void CheckBounds(std::string_view text, std::size_t limit) {
  const std::string_view trimmed = shell::TrimBlanks(text);
  // An empty trimmed result is found at position 0, so this holds for all-blank text too.
  Require(Trimmed(trimmed) && text.find(trimmed) != std::string_view::npos, "trimmed at both ends");
  const std::string cut = shell::CutAtLimit(text, limit);
  Require(cut.size() <= limit && text.starts_with(cut), "a beginning within the limit");
  // Nothing is left of a text that has no character start within the limit.
  Require(cut.empty() || cut.size() == text.size() ||
              (static_cast<unsigned char>(text[cut.size()]) & 0xC0) != 0x80,
          "cut before a character, not inside one");
}

}  // namespace

void RunTarget(FuzzInput& input) {
  // The limit is read before anything else, then the CPU words and brand bytes, and all that
  // remains becomes the text.
  const auto limit = static_cast<std::size_t>(input.Between(0, 300));
  CheckCpuIdentity(input);
  CheckBounds(AsText(input.Rest()), limit);
}

}  // namespace kqvx::fuzz
