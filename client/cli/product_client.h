// The product's client as both the window and the command line run it: the app client of a data
// directory with the pages of every feature.
#pragma once

#include "client/platform/asset_table.h"
#include "client/web/app_client.h"

#include <filesystem>
#include <memory>

namespace quorrel::cli {

// Throws what AppClient's constructor throws.
std::unique_ptr<web::AppClient> makeProductClient(const std::filesystem::path& dataDirectory,
                                                  const platform::AssetTable& assets,
                                                  web::ClientIdentity identity);

} // namespace quorrel::cli
