#include "server/display_name.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <optional>
#include <vector>

#include "server/api_error.h"

namespace {
constexpr size_t kShortest = 3;
constexpr size_t kLongest = 20;
constexpr std::u32string_view kMarks = U"-_.'";

[[noreturn]] void Refuse(const std::string& why) { throw ApiError(400, "invalid_name", why); }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
    if (length == 0 || i + length > text.size()) Refuse("name is not valid UTF-8");
    char32_t c = length == 1 ? lead : lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) Refuse("name is not valid UTF-8");
      c = (c << 6) | (next & 0x3f);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) Refuse("name is not valid UTF-8");
    out += c;
    i += length;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

// The classes of C.UTF-8, whatever locale the process runs in.
locale_t Utf8Classes() {
  static const locale_t classes = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return classes;
}
}  // namespace

std::string DisplayName::KeyOf(std::string_view name) {
  const std::u32string letters = Decode(name);
  if (letters.size() < kShortest || letters.size() > kLongest) Refuse("name must be 3 to 20 characters");
  if (letters.front() == U' ' || letters.back() == U' ') Refuse("name may not start or end with a blank");
  const locale_t classes = Utf8Classes();
  std::string key;
  char32_t previous = 0;
  for (const char32_t c : letters) {
    const auto wide = static_cast<wint_t>(c);
    const bool allowed = iswalpha_l(wide, classes) || iswdigit_l(wide, classes) || c == U' ' ||
                         kMarks.find(c) != std::u32string_view::npos;
    if (!allowed) Refuse("name may hold only letters, digits, blanks and - _ . '");
    if (c == U' ' && previous == U' ') Refuse("name may not hold two blanks in a row");
    AppendUtf8(key, static_cast<char32_t>(towlower_l(wide, classes)));
    previous = c;
  }
  return key;
}
