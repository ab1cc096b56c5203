// The operation dispatcher: every change to the household is a named operation on a resource,
// run on the device against the working document.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/change_wrapper.h"
#include "client/core/storage/device_storage.h"

#include <string_view>

namespace quorrel::operations {

// True for the thirteen resources: transactions, goals, bills, accounts, holdings, prices,
// settings, rules, payees, scenarios, events, import, data.
bool canDispatch(std::string_view resource);

class Dispatcher {
public:
  explicit Dispatcher(storage::DeviceStorage& storage);

  // Runs the operation named by the payload's `op` (the `settings` and `import` resources take
  // none) as one change of the working document and returns {ok: true, …result members}. Nothing
  // is stored when it fails: a refused request throws ValidationError with the message to show;
  // an unknown resource ("Unknown resource: {resource}."), an unknown `op` ("Unknown
  // operation."), a record that is gone and a storage failure throw other exceptions.
  // Attachments the operation dropped are deleted once it is stored, failures ignored.
  json::Document dispatch(std::string_view resource, const json::Value& payload);

private:
  storage::DeviceStorage& storage_;
  ChangeWrapper changes_;
};

} // namespace quorrel::operations
