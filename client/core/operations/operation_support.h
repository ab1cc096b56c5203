// What every operation works with: the payload and result, the record lists, and dated points.
#pragma once

#include "client/core/operations/dated_points.h"
#include "client/core/operations/operation_payload.h"
#include "client/core/operations/record_lists.h"
