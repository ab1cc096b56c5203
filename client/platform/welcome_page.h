// The client's answer to the shell until its views arrive: a page with the product's name and
// version at "/", and "not found" for every other path.
#pragma once

#include "client/platform/app_requests.h"
#include "client/platform/asset_table.h"

#include <string>

namespace quorrel::platform {

class WelcomePage final : public AppRequests {
public:
  // The page is the template "platform/welcome.html" of `assets`.
  WelcomePage(const AssetTable& assets, std::string productName, std::string version);
  void answer(AppRequest request, AppReply reply) override;

private:
  const AssetTable& assets_;
  std::string productName_;
  std::string version_;
};

// `text` with &, <, >, " and ' written as character references.
std::string escapeHtml(std::string_view text);

} // namespace quorrel::platform
