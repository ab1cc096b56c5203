// Marks set-up as finished for the one person of a household kept only on this device.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/touched_records.h"

namespace quorrel::storage {

// Sets `setupComplete`, `themeChosen` and `walkthroughSeen` to true for the local person: in
// `userState.local` once the document is claimed (its `userState` has any entry), else in
// `settings`. A small stand-in for the per-person settings functions of the operation layer,
// which will take its place once they exist.
void finishSetupForLocalPerson(json::Document& document, TouchedRecords& touched);

} // namespace quorrel::storage
