// The household as every view reads it: the working document's lists as stored and the current
// person's view of the settings.
#pragma once

#include "client/core/json.h"

#include <memory>
#include <string_view>

namespace quorrel::operations {

// Read-only and cheap to copy: the lists are the stored document's own, shared, never copied.
// The shared household is filled from the store's live document (DocumentStore::loadLive), which
// the next change may empty when it is made in place: read it for the moment and take a fresh one
// from the shared household after a change, rather than keeping one across changes.
class FinanceData {
public:
  // An empty household: every list empty, empty settings.
  FinanceData();

  const json::Value& transactions() const { return list("transactions"); }
  const json::Value& bills() const { return list("bills"); }
  const json::Value& billPayments() const { return list("billPayments"); }
  const json::Value& goals() const { return list("goals"); }
  const json::Value& goalContributions() const { return list("goalContributions"); }
  const json::Value& accounts() const { return list("accounts"); }
  const json::Value& transfers() const { return list("transfers"); }
  const json::Value& holdings() const { return list("holdings"); }
  const json::Value& snapshots() const { return list("snapshots"); }
  const json::Value& priceHistory() const { return list("priceHistory"); }
  const json::Value& scenarios() const { return list("scenarios"); }
  const json::Value& events() const { return list("events"); }
  // The person's view of the settings (viewSettingsFor).
  const json::Value& settings() const;
  // Every person's entry as stored; an empty object when there is none.
  const json::Value& userState() const;

  // A list by name; an empty list when the document has none or it is not a list.
  const json::Value& list(std::string_view name) const;
  // The working document this was filled from; null for the empty household.
  const std::shared_ptr<const json::Document>& document() const { return document_; }

private:
  friend FinanceData toFinanceData(std::shared_ptr<const json::Document>, std::string_view);

  std::shared_ptr<const json::Document> document_;
  std::shared_ptr<const json::Document> settings_;
};

// Fills the household from a working document for the person with that user key.
FinanceData toFinanceData(std::shared_ptr<const json::Document> document, std::string_view userKey);

} // namespace quorrel::operations
