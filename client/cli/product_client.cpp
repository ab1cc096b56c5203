// Every feature's pages, added to the app client.
#include "client/cli/product_client.h"

#include "client/home/dashboard/home_page.h"

namespace quorrel::cli {

std::unique_ptr<web::AppClient> makeProductClient(const std::filesystem::path& dataDirectory,
                                                  const platform::AssetTable& assets,
                                                  web::ClientIdentity identity) {
  auto client = std::make_unique<web::AppClient>(dataDirectory, assets, std::move(identity));
  client->setPage("/", home::homePage);
  return client;
}

} // namespace quorrel::cli
