// Cleaning of the planning inputs: the assumptions (the household's and each scenario's), the
// tax profile, saved scenarios with their decisions, and risk events.
#pragma once

#include "client/core/json.h"

namespace quorrel::operations {

inline constexpr std::size_t kMaxScenarios = 24;
inline constexpr std::size_t kMaxRiskEvents = 50;

// {growthRate −1…1, inflationRate 0…1, monthlyContribution ≥ 0, horizonYears whole 1…50,
// assetGrowthRate −1…1 when given, targetAmount when above 0}; missing numbers take 0, 0, 0, 10.
json::Value cleanAssumptions(const json::Value& assumptions, json::Allocator& allocator);

// {filingStatus single|married|head, income ≥ 0, brackets}: brackets with a numeric floor of 0 or
// more, rates clamped to 0…1, sorted by floor, one per floor, at most 12; none left gives the
// starter brackets (0 at 10 %, 25,000 at 20 %, 75,000 at 30 %).
json::Value cleanTaxProfile(const json::Value& profile, json::Allocator& allocator);

// Scenarios without an id or a name are dropped; at most 24.
json::Value cleanScenarios(const json::Value& scenarios, json::Allocator& allocator);
// Risk events without an id or of an unknown kind are dropped; at most `limit`.
json::Value cleanRiskEvents(const json::Value& events, std::size_t limit,
                            json::Allocator& allocator);

} // namespace quorrel::operations
