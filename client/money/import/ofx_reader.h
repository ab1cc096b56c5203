// OFX and QFX statements, SGML (version 1, tags left open) and XML (version 2) alike: each
// statement of the file with its currency, account, transactions and ledger balance.
#pragma once

#include "client/money/import/statement_rows.h"
#include "client/money/import/text_encoding.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::statement {

struct OfxStatement {
  std::string currency;  // CURDEF
  std::string accountId; // ACCTID, as the bank wrote it
  StatementRead read;
};

struct OfxFile {
  std::vector<OfxStatement> statements;
  TextEncoding encoding = TextEncoding::Utf8;
};

// True when the text starts (after white space) with OFXHEADER, <?xml or <OFX, in any case.
bool looksLikeOfx(std::string_view text);

// The header's CHARSET (1252, ISO-8859-1) or ENCODING, or the XML declaration's encoding, decides
// how the bytes are read; without one, valid UTF-8 is UTF-8 and anything else Windows-1252.
// Tags match in any case; a value is the text after its tag up to the next tag or line break,
// trimmed, with the five XML entities and numeric character references decoded. A transaction
// runs from STMTTRN to its closing tag, the next STMTTRN, the end of its list or statement. One
// without a FITID, a readable DTPOSTED (the first eight of its digits, a real date) or a readable
// TRNAMT (one decimal mark, dot or comma, no grouping; not 0) is listed as unreadable. NAME, else
// MEMO, is the description; NAME the payee. LEDGERBAL's BALAMT and DTASOF give the balance.
// Never throws; text that is not OFX gives no statements.
OfxFile readOfx(std::string_view bytes);

// An OFX amount: a sign, digits and at most one decimal mark (dot or comma).
std::optional<double> parseOfxAmount(std::string_view text);
// The first eight digits of an OFX date-time as a real date.
std::optional<std::string> parseOfxDate(std::string_view text);

} // namespace quorrel::statement
