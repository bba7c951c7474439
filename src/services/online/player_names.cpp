/*
 * Makes random player names and judges chosen ones before they are sent. Problem decodes the bytes
 * into code points first, so that lengths and letter classes go by characters and not bytes, then
 * returns the message of the first rule broken.
 */
#include "services/online/player_names.h"

#include <array>
#include <cwctype>
#include <locale.h>
#include <optional>

namespace {

constexpr std::size_t kShortest = 3;
constexpr std::size_t kLongest = 20;
constexpr std::u32string_view kMarks = U"-_.'";
constexpr std::array<const char*, 8> kFirstWords = {"Brave", "Swift", "Calm", "Lucky", "Bold", "Quick", "Sunny", "Clever"};
constexpr std::array<const char*, 8> kSecondWords = {"Pill", "Tablet", "Medic", "Nurse", "Doctor", "Remedy", "Capsule",
                                                     "Tonic"};

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF); nothing when it is not.
std::optional<std::u32string> Decode(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a character. For
    // 0xC3 0xA9 the length is 2, the mask 0x7f >> 2 = 0x1f leaves 3, and the next byte makes it
    // 0xE9.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    char32_t c = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) return std::nullopt;
      c = (c << 6) | (next & 0x3f);
    }
    // The least value that needs each length; 0xC0 0x80 decodes to 0, below 0x80, and is refused
    // as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return std::nullopt;
    out += c;
    i += length;
  }
  return out;
}

// The classes of C.UTF-8, whatever locale the game runs in, as the server judges them.
locale_t Utf8Classes() {
  static const locale_t classes = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return classes;
}

}  // namespace

// Gives 8 x 8 x 90 = 5760 names, so two players can draw the same one. The longest, such as
// "Clever Capsule 42", has 17 characters and passes Problem.
std::string PlayerNames::Made(std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> first(0, kFirstWords.size() - 1);
  std::uniform_int_distribution<std::size_t> second(0, kSecondWords.size() - 1);
  std::uniform_int_distribution<int> number(10, 99);
  return std::string(kFirstWords[first(random)]) + " " + kSecondWords[second(random)] + " " + std::to_string(number(random));
}

std::string PlayerNames::Problem(std::string_view name) {
  const std::optional<std::u32string> letters = Decode(name);
  if (!letters) return "name is not valid UTF-8";
  // Must come before the blank checks: front and back need a string that is not empty.
  if (letters->size() < kShortest || letters->size() > kLongest) return "name must be 3 to 20 characters";
  if (letters->front() == U' ' || letters->back() == U' ') return "name may not start or end with a blank";
  char32_t previous = 0;
  for (const char32_t c : *letters) {
    const auto wide = static_cast<wint_t>(c);
    const bool allowed = iswalpha_l(wide, Utf8Classes()) || iswdigit_l(wide, Utf8Classes()) || c == U' ' ||
                         kMarks.find(c) != std::u32string_view::npos;
    if (!allowed) return "name may hold only letters, digits, blanks and - _ . '";
    if (c == U' ' && previous == U' ') return "name may not hold two blanks in a row";
    previous = c;
  }
  return {};
}
