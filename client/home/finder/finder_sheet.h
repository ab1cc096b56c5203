// The feature finder's sheet, behind "Find a feature" and Control-K: its panel and its results,
// served by the settings page at /settings?finder=panel and /settings?finder=results&q=…
// (`scope=settings` keeps to the settings and data entries, for the settings page's own search).
#pragma once

#include "client/home/finder/finder_search.h"
#include "client/home/settings/settings_page.h"

namespace quorrel::finder {

// The gates that pass on this device. The cloud edition's gates pass nowhere yet: this build
// has no cloud sign-in.
Gates passingGates(const settings::DeviceFacts& facts);

// What the person is offered: the passing gates and the settings groups listed.
FinderAccess finderAccess(const settings::SettingsOffer& offer);

settings::SearchHandler finderSearch();

} // namespace quorrel::finder
