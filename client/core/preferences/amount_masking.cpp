// The mask over trade notes.
#include "client/core/preferences/amount_masking.h"

namespace quorrel::display {
namespace {

bool isDigit(char character) {
  return character >= '0' && character <= '9';
}

} // namespace

std::string maskTradeNote(std::string_view note, Masking masking) {
  if (masking == Masking::Off || !(note.starts_with("Bought ") || note.starts_with("Sold ")))
    return std::string(note);
  std::string masked;
  masked.reserve(note.size());
  std::size_t position = 0;
  while (position < note.size()) {
    if (!isDigit(note[position])) {
      masked += note[position++];
      continue;
    }
    // A number: digits with grouping commas, then perhaps a decimal point and more digits.
    const std::size_t start = position;
    while (position < note.size() && (isDigit(note[position]) || note[position] == ','))
      ++position;
    // A comma that ends the run is punctuation after the number, not part of it.
    while (position > start + 1 && note[position - 1] == ',')
      --position;
    std::size_t end = position;
    bool twoDecimals = false;
    if (end + 1 < note.size() && note[end] == '.' && isDigit(note[end + 1])) {
      std::size_t fraction = end + 1;
      while (fraction < note.size() && isDigit(note[fraction]))
        ++fraction;
      twoDecimals = fraction - (end + 1) == 2;
      end = fraction;
    }
    if (twoDecimals)
      masked += kMaskedAmount;
    else
      masked.append(note.substr(start, end - start));
    position = end;
  }
  return masked;
}

} // namespace quorrel::display
