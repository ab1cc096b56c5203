// The payee groups as template data, and the merge panel for the current selection.
#include "client/money/categories/payees_section.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/rules/payees.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"
#include "client/money/categories/payee_merge.h"

#include <algorithm>
#include <cmath>

namespace quorrel::categories {
namespace {

// Builds the data for the payee list and, once something is selected, for the panel that confirms
// a merge or rename. Amounts are converted to the home currency first, then grouped by payee, then
// formatted, so the totals of one list share a currency. The selection is used twice: it ticks the
// chosen spellings in the list and it feeds the panel, whose number of changes comes from
// payeeMergeCount.
std::string plural(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// An exact comparison, so each spelling within a group is ticked on its own.
bool chosen(const PayeeSelection& selection, std::string_view payee) {
  return std::find(selection.from.begin(), selection.from.end(), payee) != selection.from.end();
}

web::ViewData mergePanel(const operations::FinanceData& household,
                         const PayeeSelection& selection) {
  // payeesSectionData asks for the panel only with at least one payee chosen, so anything that is
  // not `several` is exactly one, and the wording turns from merging to renaming.
  const std::size_t count = selection.from.size();
  const bool several = count > 1;
  web::ViewData panel;
  panel
      .set("heading", several ? "Merge " + std::to_string(count) + " payees into"
                              : std::string("Rename this payee to"))
      .set("to", selection.to);
  web::ViewData spellings = web::ViewData::list();
  for (const std::string& payee : selection.from)
    spellings.push(web::ViewData().set("payee", payee));
  panel.set("spellings", std::move(spellings));
  if (!selection.toError.empty()) panel.set("toError", selection.toError);

  const std::size_t changes =
      payeeMergeCount(household.transactions(), selection.from, selection.to);
  // The messages quote the trimmed name that payeeMergeCount compares with, while `to` above hands
  // the typed text back to the field unchanged.
  const std::string target = jsTrim(selection.to);
  panel.set("canReview", changes > 0);
  // A blank target also gives 0 changes, but then the panel stays silent: review is off and no
  // message is set. With a target typed and 0 changes, review is off and the message says why.
  if (!target.empty() && changes == 0)
    panel.set("nothing", "Nothing to change: those rows already read \"" + target + "\".");
  panel
      .set("dialogTitle",
           std::string(several ? "Merge" : "Rename") + " " + (several ? "payees" : "payee"))
      .set("confirmLabel", several ? "Merge" : "Rename")
      .set("confirmText", "This rewrites the payee on " + plural(changes, "transaction") +
                              " to \"" + target + "\".");
  return panel;
}

} // namespace

web::ViewData payeesSectionData(const operations::FinanceData& household, display::Masking masking,
                                const PayeeSelection& selection) {
  static const json::Value none;
  // A null value stands in when the household has no document, so the currency setup below has
  // something to read.
  const json::Value& document = household.document() ? *household.document() : none;
  const display::CurrencyConverter converter(display::householdMoneyOf(document));
  const json::Value& settings = household.settings();
  const std::string home(converter.currencies().home);
  std::string locale(json::stringMember(settings, "locale"));
  // Settled before the formatter and the sort order are built, so both follow the same locale.
  if (locale.empty()) locale = "en-US";
  const display::MoneyFormat format(locale, masking);
  const LocaleOrder order(locale);

  const std::vector<PayeeGroup> groups = payeeGroups(
      household.transactions(),
      [&](const json::Value& entry) {
        const double amount = converter.toHome(display::moneyRecordOf(entry)).amount;
        // An amount that is not finite counts as 0, because a single NaN would spread into every
        // total it is added to; the entry itself is still passed on for grouping.
        return std::isfinite(amount) ? amount : 0.0;
      },
      order);

  web::ViewData list = web::ViewData::list();
  for (const PayeeGroup& group : groups) {
    web::ViewData variants = web::ViewData::list();
    for (const PayeeVariant& variant : group.variants)
      variants.push(web::ViewData()
                        .set("payee", variant.payee)
                        .set("count", std::to_string(variant.count) + "×")
                        .set("total", format.format(variant.total, home))
                        .set("checked", chosen(selection, variant.payee)));
    // `duplicates` marks a group with more than one spelling, the case where a merge has something
    // to join.
    list.push(web::ViewData()
                  .set("key", group.key)
                  .set("duplicates", group.variants.size() > 1)
                  .set("variants", std::move(variants)));
  }

  web::ViewData data;
  data.set("groups", std::move(list)).set("hasPayees", !groups.empty());
  // The `selection` key is left out entirely when nothing is chosen, so its presence tells the
  // template to show the panel.
  if (!selection.from.empty()) data.set("selection", mergePanel(household, selection));
  if (!selection.fromError.empty()) data.set("fromError", selection.fromError);
  return data;
}

} // namespace quorrel::categories
