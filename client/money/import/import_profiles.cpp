// Reading and writing saved column layouts.
#include "client/money/import/import_profiles.h"

#include "client/core/json_access.h"

namespace quorrel::statement {

// Saved CSV layouts are matched by header fingerprint, turned into a column mapping, and written
// back under the same keys. findProfile returns a pointer into the settings it was given, so it is
// good only while they stay alive and unchanged. mappingFromProfile and makeProfile are a pair: a
// key added or renamed in one needs the same change in the other, or the value is lost between
// imports. profilesWith leaves the settings as they are and returns a new array for the caller to
// store.
const json::Value* findProfile(const json::Value& settings, std::string_view fingerprint) {
  const json::Value* profiles = json::arrayMember(settings, "importProfiles");
  if (!profiles) return nullptr;
  for (const json::Value& profile : profiles->GetArray()) {
    const std::string_view format = json::stringMember(profile, "format");
    // A profile without a format counts as CSV; one that names another format is passed over even
    // when its fingerprint matches.
    if ((format.empty() || format == "csv") &&
        json::stringMember(profile, "headerFingerprint") == fingerprint)
      return &profile;
  }
  return nullptr;
}

ColumnMapping mappingFromProfile(const json::Value& profile, const ColumnMapping& found,
                                 std::string_view currency) {
  ColumnMapping mapping;
  auto text = [&](std::string_view key) { return std::string(json::stringMember(profile, key)); };
  mapping.dateColumn = text("dateColumn");
  mapping.dateFormat = dateFormatFrom(json::stringMember(profile, "dateFormat"));
  mapping.descriptionColumn = text("descriptionColumn");
  mapping.payeeColumn = text("payeeColumn");
  mapping.balanceColumn = text("balanceColumn");
  mapping.statusColumn = text("statusColumn");
  mapping.currency = text("currency");
  if (mapping.currency.empty()) mapping.currency = std::string(currency);
  mapping.amountColumn = text("amountColumn");
  mapping.invertSign = json::isTrue(profile, "invertSign");
  mapping.debitColumn = text("debitColumn");
  mapping.creditColumn = text("creditColumn");
  // Split needs an empty amount column and at least one of debit and credit. With amountColumn ""
  // and debitColumn "Out" the layout is Split; with all three empty it is Single, and
  // mappingProblem then asks for an amount column. If a profile names both kinds, the amount
  // column wins.
  mapping.layout = mapping.amountColumn.empty() &&
                           (!mapping.debitColumn.empty() || !mapping.creditColumn.empty())
                       ? AmountLayout::Split
                       : AmountLayout::Single;
  // A saved delimiter wins over the one the file was read with, which is why startSession compares
  // the two afterwards and splits the file again when they differ.
  const std::string_view delimiter = json::stringMember(profile, "delimiter");
  mapping.delimiter = delimiter.empty() ? found.delimiter : delimiterFrom(delimiter);
  const std::string_view mark = json::stringMember(profile, "decimalMark");
  mapping.decimalMark = mark.empty() ? found.decimalMark : decimalMarkFrom(mark);
  return mapping;
}

json::Value makeProfile(const ColumnMapping& mapping, std::string_view id, std::string_view name,
                        std::string_view fingerprint, std::string_view accountId,
                        json::Allocator& allocator) {
  json::Value profile(rapidjson::kObjectType);
  auto add = [&](std::string_view key, std::string_view value) {
    profile.AddMember(json::makeString(key, allocator), json::makeString(value, allocator),
                      allocator);
  };
  // An empty optional column is left out of the profile instead of being saved as an empty string.
  auto addOptional = [&](std::string_view key, const std::string& value) {
    if (!value.empty()) add(key, value);
  };
  add("id", id);
  add("name", name);
  add("format", "csv");
  add("headerFingerprint", fingerprint);
  add("dateColumn", mapping.dateColumn);
  add("dateFormat", dateFormatName(mapping.dateFormat));
  add("descriptionColumn", mapping.descriptionColumn);
  addOptional("payeeColumn", mapping.payeeColumn);
  addOptional("balanceColumn", mapping.balanceColumn);
  addOptional("statusColumn", mapping.statusColumn);
  add("currency", mapping.currency);
  // Only the columns of the layout in use are written. An amount column left over in a Split
  // mapping must stay out, because mappingFromProfile would see it and read the profile back as
  // Single.
  if (mapping.layout == AmountLayout::Single) {
    add("amountColumn", mapping.amountColumn);
    profile.AddMember("invertSign", json::Value(mapping.invertSign), allocator);
  } else {
    addOptional("debitColumn", mapping.debitColumn);
    addOptional("creditColumn", mapping.creditColumn);
  }
  if (!accountId.empty()) add("accountId", accountId);
  add("delimiter", delimiterName(mapping.delimiter));
  add("decimalMark", decimalMarkName(mapping.decimalMark));
  return profile;
}

// The new profile takes the place of the first one with its fingerprint, so the order of the list
// holds. With saved fingerprints A, B, C and a new B the result is A, new B, C; with a new D it is
// A, B, C, D. With no saved list the result holds just the new profile.
json::Value profilesWith(const json::Value& settings, const json::Value& profile,
                         json::Allocator& allocator) {
  json::Value list(rapidjson::kArrayType);
  const std::string_view fingerprint = json::stringMember(profile, "headerFingerprint");
  bool replaced = false;
  if (const json::Value* saved = json::arrayMember(settings, "importProfiles"))
    for (const json::Value& existing : saved->GetArray()) {
      // Once one entry is replaced, later ones with the same fingerprint are copied unchanged;
      // findProfile takes the first match in the list.
      if (!replaced && json::stringMember(existing, "headerFingerprint") == fingerprint) {
        list.PushBack(json::deepCopy(profile, allocator), allocator);
        replaced = true;
        continue;
      }
      list.PushBack(json::deepCopy(existing, allocator), allocator);
    }
  if (!replaced) list.PushBack(json::deepCopy(profile, allocator), allocator);
  return list;
}

} // namespace quorrel::statement
