// The OFX/QFX reader: one pass over the tags, no tree, so deeply nested or unclosed tags cost
// nothing more than flat ones.
#include "client/money/import/ofx_reader.h"

#include "client/core/dates.h"
#include "client/money/import/statement_values.h"

#include <algorithm>
#include <cstdint>

namespace quorrel::statement {
namespace {

// OFX bytes become statements in one forward pass: readOfx picks the encoding, decodes the text
// and hands it to Reader, which walks the tags and keeps at most one statement, one transaction
// and one ledger balance open at a time. SGML files may leave out end tags, so an open item is
// finished by its end tag, by the start of the next one or by the end of the text, whichever comes
// first. Transactions that can't be used are kept with a reason beside the good rows. Statements
// that end up with no rows, no unreadable entries and no balance are dropped.
char upper(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                              : character;
}

// Changes a to z only, so the bytes of multi-byte characters pass through and the length stays the
// same.
std::string upperCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), upper);
  return out;
}

// Spelled out instead of std::isspace, which depends on the locale and must not be given a
// negative char.
bool isSpace(char character) {
  return character == ' ' || character == '\t' || character == '\r' || character == '\n' ||
         character == '\f' || character == '\v';
}

// The result is a view into the same text, so that text must outlive it. Text of nothing but
// blanks gives an empty view.
std::string_view trim(std::string_view text) {
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

// Appends the point as UTF-8. Zero, surrogates and points past 0x10FFFF can't be used as text and
// become U+FFFD. The euro sign 0x20AC takes the three-byte branch: 0xE0|2, 0x80|0x02, 0x80|0x2C,
// which is E2 82 AC.
void appendCodePoint(std::string& out, std::uint32_t point) {
  if (point == 0 || point > 0x10FFFF || (point >= 0xD800 && point < 0xE000)) point = 0xFFFD;
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// The five XML entities and &#NN; / &#xHH;; anything else after `&` stays as written.
std::string decodeEntities(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t index = 0;
  while (index < text.size()) {
    const char character = text[index];
    if (character != '&') {
      out += character;
      ++index;
      continue;
    }
    const std::size_t end = text.find(';', index);
    // A semicolon more than 12 places on is taken to be unrelated to this `&`, which is then kept
    // as plain text.
    if (end == std::string_view::npos || end - index > 12) {
      out += character;
      ++index;
      continue;
    }
    const std::string_view name = text.substr(index + 1, end - index - 1);
    std::optional<std::uint32_t> point;
    if (name == "amp")
      point = '&';
    else if (name == "lt")
      point = '<';
    else if (name == "gt")
      point = '>';
    else if (name == "quot")
      point = '"';
    else if (name == "apos")
      point = '\'';
    else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      std::uint32_t value = 0;
      bool ok = !digits.empty();
      for (char digit : digits) {
        int part = -1;
        if (digit >= '0' && digit <= '9')
          part = digit - '0';
        else if (hex && upper(digit) >= 'A' && upper(digit) <= 'F')
          part = upper(digit) - 'A' + 10;
        // Checking before the multiplication keeps the 32-bit value from overflowing. `&#x110000;`
        // passes the limit with its last digit, so it is accepted here and appendCodePoint turns
        // it into U+FFFD; `&#x1100000;` has one digit more, fails here and stays as written.
        if (part < 0 || value > 0x10FFFF) {
          ok = false;
          break;
        }
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(part);
      }
      if (ok) point = value;
    }
    // Just the `&` is copied and the scan goes on right behind it, so a real entity further on is
    // still found: `&x&amp;` gives `&x&`.
    if (!point) {
      out += character;
      ++index;
      continue;
    }
    appendCodePoint(out, *point);
    // Output isn't scanned again, so `&amp;lt;` gives `&lt;` and not `<`.
    index = end + 1;
  }
  return out;
}

// The encoding a file declares before its first tag (SGML header) or in its XML declaration.
std::optional<TextEncoding> declaredEncoding(std::string_view bytes) {
  // Upper-casing makes the search ignore case. The search stops at the first `<OFX`, so text
  // inside the statements can't pass for a declaration; without that tag the whole 1024-byte head
  // is searched.
  const std::string head = upperCase(bytes.substr(0, std::min<std::size_t>(bytes.size(), 1024)));
  const std::size_t ofx = head.find("<OFX");
  const std::string_view prolog =
      std::string_view(head).substr(0, ofx == std::string::npos ? head.size() : ofx);
  auto mentions = [&](std::string_view what) {
    return prolog.find(what) != std::string_view::npos;
  };
  // These are tested before UTF-8, so a header with both ENCODING:UTF-8 and CHARSET:1252 is read
  // as Windows-1252. ISO-8859-1 is read that way too: the two differ just in 0x80 to 0x9F, where
  // ISO-8859-1 has control characters.
  if (mentions("CHARSET:1252") || mentions("CHARSET:ISO-8859-1") || mentions("CHARSET:8859-1") ||
      mentions("CHARSET:LATIN") || mentions("ENCODING=\"WINDOWS-1252\"") ||
      mentions("ENCODING=\"ISO-8859-1\"") || mentions("ENCODING='WINDOWS-1252'") ||
      mentions("ENCODING='ISO-8859-1'"))
    return TextEncoding::Windows1252;
  if (mentions("ENCODING:UTF-8") || mentions("ENCODING=\"UTF-8\"") || mentions("CHARSET:UTF-8"))
    return TextEncoding::Utf8;
  return std::nullopt;
}

// One transaction as raw text, checked when finishBlock runs. The flags let the reason for a
// skipped transaction tell a missing value from an unreadable one.
struct Block {
  std::size_t line = 0;
  std::string fitId, posted, amount, name, memo;
  bool hasFitId = false, hasPosted = false, hasAmount = false;
};

// Holds a view of the text, which must outlive the reader. read() moves the statements out at the
// end, so a reader is good for one call.
class Reader {
public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::vector<OfxStatement> read() {
    std::size_t index = 0;
    const std::size_t size = text_.size();
    while (index < size) {
      const std::size_t open = text_.find('<', index);
      if (open == std::string_view::npos) break;
      countLines(index, open);
      // A comment is skipped whole, so tags inside it don't count. One that is not closed ends the
      // pass.
      if (text_.compare(open, 4, "<!--") == 0) {
        const std::size_t end = text_.find("-->", open + 4);
        index = end == std::string_view::npos ? size : end + 3;
        continue;
      }
      const std::size_t close = text_.find('>', open + 1);
      if (close == std::string_view::npos) break;
      const std::string_view inside = text_.substr(open + 1, close - open - 1);
      index = close + 1;
      if (inside.empty() || inside[0] == '?' || inside[0] == '!') continue;
      const bool closing = inside[0] == '/';
      std::string_view name = inside.substr(closing ? 1 : 0);
      // Cuts off attributes and the slash of a self-closing tag, so `MEMO/` is handled as an
      // opening MEMO.
      const std::size_t nameEnd = name.find_first_of(" \t\r\n/");
      if (nameEnd != std::string_view::npos) name = name.substr(0, nameEnd);
      const std::string tag = upperCase(name);
      if (closing) {
        closeTag(tag);
        continue;
      }
      // A value runs to the next tag or the end of the line, so it needs no end tag:
      // `<TRNAMT>-12.50` followed by a line break gives "-12.50".
      std::size_t valueEnd = index;
      while (valueEnd < size && text_[valueEnd] != '<' && text_[valueEnd] != '\r' &&
             text_[valueEnd] != '\n')
        ++valueEnd;
      openTag(tag, trim(text_.substr(index, valueEnd - index)));
    }
    // Keeps what a file cut off in the middle had open: the last transaction, balance and
    // statement are finished as if their end tags had come.
    finishStatement();
    return std::move(statements_);
  }

private:
  void countLines(std::size_t from, std::size_t to) {
    line_ += static_cast<std::size_t>(std::count(text_.begin() + static_cast<long>(from),
                                                 text_.begin() + static_cast<long>(to), '\n'));
  }

  // Opens a statement on demand, so values found outside a STMTRS or CCSTMTRS still have somewhere
  // to go. The reference holds only until the next statement is added to the vector.
  OfxStatement& statement() {
    if (!current_) {
      statements_.emplace_back();
      current_ = true;
    }
    return statements_.back();
  }

  // The tags that start a statement, transaction or balance come before the test for an empty
  // value, because they normally have none.
  void openTag(const std::string& tag, std::string_view raw) {
    if (tag == "STMTRS" || tag == "CCSTMTRS") {
      finishStatement();
      statement();
      return;
    }
    if (tag == "STMTTRN") {
      finishBlock();
      block_ = Block();
      // line_ starts at 0, while reported lines start at 1.
      block_->line = line_ + 1;
      return;
    }
    // An open transaction is finished first; otherwise the block branch below would swallow the
    // balance's tags.
    if (tag == "LEDGERBAL") {
      finishBlock();
      inLedger_ = true;
      return;
    }
    // An empty tag counts as absent: its flag stays false and the reason reads "no DTPOSTED", not
    // "unreadable".
    if (raw.empty()) return;
    // While a transaction is open its tags go no further. An ACCTID inside it, such as the other
    // account of a transfer, must not become the statement's own. For NAME and MEMO the first
    // value stays; for the other three a later one replaces it.
    if (block_) {
      std::string value = decodeEntities(raw);
      if (tag == "FITID") {
        block_->fitId = std::move(value);
        block_->hasFitId = true;
      } else if (tag == "DTPOSTED") {
        block_->posted = std::move(value);
        block_->hasPosted = true;
      } else if (tag == "TRNAMT") {
        block_->amount = std::move(value);
        block_->hasAmount = true;
      } else if (tag == "NAME" && block_->name.empty()) {
        block_->name = std::move(value);
      } else if (tag == "MEMO" && block_->memo.empty()) {
        block_->memo = std::move(value);
      }
      return;
    }
    if (inLedger_) {
      if (tag == "BALAMT") ledgerAmount_ = decodeEntities(raw);
      if (tag == "DTASOF") ledgerDate_ = decodeEntities(raw);
      return;
    }
    // The first currency and the first account number of a statement stay; later ones are ignored.
    if (tag == "CURDEF" && statement().currency.empty())
      statement().currency = upperCase(decodeEntities(raw));
    else if (tag == "ACCTID" && statement().accountId.empty())
      statement().accountId = decodeEntities(raw);
  }

  void closeTag(const std::string& tag) {
    // The end of the list also finishes a last transaction that has no end tag of its own.
    if (tag == "STMTTRN" || tag == "BANKTRANLIST") {
      finishBlock();
    } else if (tag == "LEDGERBAL" || tag == "OFX") {
      finishBlock();
      finishLedger();
    } else if (tag == "STMTRS" || tag == "CCSTMTRS") {
      finishStatement();
    }
  }

  // Turns the open block into a row or an unreadable entry with the first reason that applies. The
  // block is emptied before the checks, so each way out leaves none open and a second call does
  // nothing.
  void finishBlock() {
    if (!block_) return;
    Block block = std::move(*block_);
    block_.reset();
    StatementRead& read = statement().read;
    auto skip = [&](std::string reason) { read.unreadable.push_back({block.line, reason}); };
    if (!block.hasFitId || trim(block.fitId).empty()) return skip("no FITID");
    const std::optional<std::string> date = parseOfxDate(block.posted);
    if (!date)
      return skip(block.hasPosted ? "unreadable DTPOSTED \"" + block.posted + "\"" : "no DTPOSTED");
    const std::optional<double> amount = parseOfxAmount(block.amount);
    if (!amount)
      return skip(block.hasAmount ? "unreadable TRNAMT \"" + block.amount + "\"" : "no TRNAMT");
    // A zero amount parses, but it is listed with a reason so that the transaction doesn't vanish
    // unnoticed.
    if (*amount == 0) return skip("amount of 0");
    ParsedRow row;
    row.date = *date;
    // MEMO stands in when there is no NAME; the payee then stays empty.
    row.description = !block.name.empty() ? block.name : block.memo;
    row.amount = *amount;
    row.payee = block.name;
    row.fitId = std::string(trim(block.fitId));
    row.line = block.line;
    read.rows.push_back(std::move(row));
  }

  // A balance is set when both its amount and its date can be read. Both texts are cleared either
  // way, so half of one balance can't combine with half of the next.
  void finishLedger() {
    if (!inLedger_) return;
    inLedger_ = false;
    const std::optional<double> amount = parseOfxAmount(ledgerAmount_);
    const std::optional<std::string> date = parseOfxDate(ledgerDate_);
    if (amount && date) statement().read.balance = StatementBalance{*amount, *date};
    ledgerAmount_.clear();
    ledgerDate_.clear();
  }

  // The block and the ledger go first, as both write to the statement and may even open one. The
  // currency is copied to the rows only now, so a CURDEF that comes after the transactions still
  // reaches them.
  void finishStatement() {
    finishBlock();
    finishLedger();
    if (!current_) return;
    OfxStatement& done = statements_.back();
    for (ParsedRow& row : done.read.rows)
      row.currency = done.currency;
    current_ = false;
  }

  std::string_view text_;
  std::size_t line_ = 0;
  std::vector<OfxStatement> statements_;
  // True while the last element of statements_ is still being filled.
  bool current_ = false;
  std::optional<Block> block_;
  bool inLedger_ = false;
  std::string ledgerAmount_, ledgerDate_;
};

} // namespace

// Judges by the start of the text, after a byte order mark and blanks. `<?xml` is enough, so XML
// of another kind passes as well. Nine characters are the length of OFXHEADER, the longest of the
// three.
bool looksLikeOfx(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  const std::string head = upperCase(text.substr(0, 9));
  return head.starts_with("OFXHEADER") || head.starts_with("<?XML") || head.starts_with("<OFX");
}

// The value itself shows its decimal mark: "-12,50" has one comma and is read with a decimal
// comma, "-12.50" with a dot. Two marks, as in "1,234.56", or a space or apostrophe inside give
// nullopt, as grouped digits would leave the mark in doubt.
std::optional<double> parseOfxAmount(std::string_view text) {
  const std::string_view value = trim(text);
  const auto dots = std::count(value.begin(), value.end(), '.');
  const auto commas = std::count(value.begin(), value.end(), ',');
  if (dots + commas > 1 || value.find_first_of(" '") != std::string_view::npos) return std::nullopt;
  return parseStatementAmount(value, commas ? DecimalMark::Comma : DecimalMark::Dot);
}

// Takes the first eight digits and ignores the rest, so "20240315120000[-5:EST]" gives
// "2024-03-15" with no shift for time or zone. Fewer than eight digits, a day that doesn't exist
// or the year 0000 give nullopt.
std::optional<std::string> parseOfxDate(std::string_view text) {
  std::string digits;
  for (char character : text) {
    if (character >= '0' && character <= '9') digits += character;
    if (digits.size() == 8) break;
  }
  if (digits.size() < 8) return std::nullopt;
  const std::string date =
      digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
  if (!isValidDate(date) || date.starts_with("0000")) return std::nullopt;
  return date;
}

// `decoded` must stay alive through the loop, because Reader works on a view of its text. Without
// a declared encoding, decodeText is left to choose one.
OfxFile readOfx(std::string_view bytes) {
  OfxFile file;
  DecodedText decoded;
  if (const std::optional<TextEncoding> declared = declaredEncoding(bytes))
    decoded = decodeText(bytes, *declared);
  else
    decoded = decodeText(bytes);
  file.encoding = decoded.encoding;
  // A statement with nothing but unreadable transactions is kept, so that their reasons can still
  // be shown.
  for (OfxStatement& statement : Reader(decoded.text).read())
    if (!statement.read.rows.empty() || !statement.read.unreadable.empty() ||
        statement.read.balance)
      file.statements.push_back(std::move(statement));
  return file;
}

} // namespace quorrel::statement
