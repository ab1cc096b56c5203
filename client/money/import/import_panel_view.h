// Drawing the import flow's panel from the flow's state: the upload step, the account and the
// column mapping, the review with its rows and panels, and the confirmation.
#pragma once

#include "client/money/import/import_flow.h"
#include "client/web/view_data.h"

#include <cstddef>
#include <functional>

namespace quorrel::web {
struct PageRequest;
}

namespace quorrel::statement {

struct ReviewHousehold;

// The review shows this many rows at first, and this many more each time it is asked.
inline constexpr std::size_t kReviewRowsPerPage = 100;

// `review` gives what the household's stored entries tell the review (read only when the confirm
// step needs it: it is gathered over every entry).
web::Html drawImportPanel(const web::PageRequest& page, const ImportFlow& flow,
                          const std::function<const ReviewHousehold&()>& review);

} // namespace quorrel::statement
