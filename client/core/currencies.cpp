// The currency table.
#include "client/core/currencies.h"

#include <algorithm>

namespace quorrel {
namespace {

// Looks up currencies in a constant table by binary search on the code. findCurrency does the
// search, and isKnownCurrency and describeCurrency both go through it, so they agree on what
// counts as known. The table is built at compile time and never changes, so pointers and views
// into it stay valid for the whole run. Matching is exact and case-sensitive: "usd" is not found.
constexpr auto P = SymbolPosition::Prefix;
constexpr auto S = SymbolPosition::Suffix;

// Rows must stay in ascending byte order of code, because findCurrency relies on it. A row out of
// place would not fail to compile, but its lookup could miss.
constexpr Currency kCurrencies[] = {
    {"AED", "AED", "UAE Dirham", 2, S},
    {"ALL", "L", "Albanian Lek", 0, S},
    {"ARS", "AR$", "Argentine Peso", 2, P},
    {"AUD", "A$", "Australian Dollar", 2, P},
    {"BGN", "лв", "Bulgarian Lev", 2, S},
    {"BHD", "BD", "Bahraini Dinar", 3, S},
    {"BRL", "R$", "Brazilian Real", 2, P},
    {"CAD", "CA$", "Canadian Dollar", 2, P},
    {"CHF", "CHF", "Swiss Franc", 2, S},
    {"CLP", "CLP$", "Chilean Peso", 0, P},
    {"CNY", "CN¥", "Chinese Yuan", 2, P},
    {"COP", "COL$", "Colombian Peso", 2, P},
    {"CZK", "Kč", "Czech Koruna", 2, S},
    {"DKK", "kr", "Danish Krone", 2, S},
    {"EGP", "E£", "Egyptian Pound", 2, P},
    {"EUR", "€", "Euro", 2, P},
    {"GBP", "£", "British Pound", 2, P},
    {"HKD", "HK$", "Hong Kong Dollar", 2, P},
    {"HUF", "Ft", "Hungarian Forint", 0, S},
    {"IDR", "Rp", "Indonesian Rupiah", 0, P},
    {"ILS", "₪", "Israeli Shekel", 2, P},
    {"INR", "₹", "Indian Rupee", 2, P},
    {"ISK", "kr", "Icelandic Króna", 0, S},
    {"JOD", "JD", "Jordanian Dinar", 3, S},
    {"JPY", "¥", "Japanese Yen", 0, P},
    {"KES", "KSh", "Kenyan Shilling", 2, P},
    {"KRW", "₩", "South Korean Won", 0, P},
    {"KWD", "KD", "Kuwaiti Dinar", 3, S},
    {"LKR", "Rs", "Sri Lankan Rupee", 2, P},
    {"MAD", "MAD", "Moroccan Dirham", 2, S},
    {"MDL", "MDL", "Moldovan Leu", 2, S},
    {"MKD", "ден", "Macedonian Denar", 2, S},
    {"MXN", "MX$", "Mexican Peso", 2, P},
    {"MYR", "RM", "Malaysian Ringgit", 2, P},
    {"NGN", "₦", "Nigerian Naira", 2, P},
    {"NOK", "kr", "Norwegian Krone", 2, S},
    {"NZD", "NZ$", "New Zealand Dollar", 2, P},
    {"OMR", "OMR", "Omani Rial", 3, S},
    {"PEN", "S/", "Peruvian Sol", 2, P},
    {"PHP", "₱", "Philippine Peso", 2, P},
    {"PKR", "₨", "Pakistani Rupee", 2, P},
    {"PLN", "zł", "Polish Złoty", 2, S},
    {"QAR", "QR", "Qatari Riyal", 2, S},
    {"RON", "lei", "Romanian Leu", 2, S},
    {"RSD", "дин", "Serbian Dinar", 2, S},
    {"RUB", "₽", "Russian Ruble", 2, S},
    {"SAR", "SR", "Saudi Riyal", 2, S},
    {"SEK", "kr", "Swedish Krona", 2, S},
    {"SGD", "S$", "Singapore Dollar", 2, P},
    {"THB", "฿", "Thai Baht", 2, P},
    {"TND", "TND", "Tunisian Dinar", 3, S},
    {"TRY", "₺", "Turkish Lira", 2, P},
    {"TWD", "NT$", "Taiwan Dollar", 2, P},
    {"UAH", "₴", "Ukrainian Hryvnia", 2, S},
    {"USD", "$", "US Dollar", 2, P},
    {"VND", "₫", "Vietnamese Dong", 0, S},
    {"ZAR", "R", "South African Rand", 2, P},
};

// Adding or removing a row stops the build here until the count is updated too.
static_assert(std::size(kCurrencies) == 57);

} // namespace

std::span<const Currency> currencyTable() {
  return kCurrencies;
}

const Currency* findCurrency(std::string_view code) {
  // Finds the first row whose code is not less than the key. For "CAD" that is the CAD row; for
  // "CAE" it is CHF, the next one up.
  auto found = std::lower_bound(
      std::begin(kCurrencies), std::end(kCurrencies), code,
      [](const Currency& currency, std::string_view key) { return currency.code < key; });
  // The lower bound may be past the end or a neighbouring row, so equality is checked last. The
  // end test must come first, since the end cannot be dereferenced.
  if (found == std::end(kCurrencies) || found->code != code) return nullptr;
  return found;
}

bool isKnownCurrency(std::string_view code) {
  return findCurrency(code) != nullptr;
}

CurrencyDescription describeCurrency(std::string_view code) {
  // The description owns its strings, while a table row holds only views, so every text is copied.
  if (const Currency* known = findCurrency(code))
    return {std::string(known->code), std::string(known->symbol), std::string(known->name),
            known->decimals, known->position};
  // An unknown code is copied as well, since the caller's view may not outlive the result: "XYZ"
  // gives symbol "XYZ" and name "XYZ".
  return {std::string(code), code.empty() ? "?" : std::string(code),
          code.empty() ? "Unknown" : std::string(code), 2, SymbolPosition::Suffix};
}

} // namespace quorrel
