// Drawing the bill form and the occurrence editor.
#pragma once

#include "client/core/json.h"
#include "client/money/bills/bill_form.h"
#include "client/money/bills/occurrence_editor.h"
#include "client/web/view_data.h"

#include <string>

namespace quorrel::entry {
struct EntryHousehold;
}
namespace quorrel::web {
class TemplateRenderer;
}
namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::bills {

struct BillPanel {
  const BillInput& input;
  const json::Value* editing = nullptr; // the stored bill when editing
  const entry::FormErrors& errors;
  bool failed = false; // a save was refused: the checks rerun as fields change
  std::string focus;   // the input to focus, when set
  bool optionsOpen = false;
};

web::Html billFormPanel(const web::TemplateRenderer& templates,
                        const entry::EntryHousehold& household,
                        const display::CurrencyConverter& converter, const BillPanel& panel,
                        std::string_view today);

struct OccurrencePanel {
  const json::Value* bill = nullptr; // null: the occurrence is gone
  const json::Value* payment = nullptr;
  std::string date;
  const OccurrenceInput& input;
  const entry::FormErrors& errors;
  std::string focus;
};

web::Html occurrencePanel(const web::TemplateRenderer& templates,
                          const entry::EntryHousehold& household, const OccurrencePanel& panel,
                          std::string_view today);

// The input id of a form field ("bill-name"), for focus after a refusal.
std::string billInputId(std::string_view field);

} // namespace quorrel::bills
