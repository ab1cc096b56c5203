// Turning the dashboard's figures into template data, with the charts drawn here.
#include "client/home/dashboard/dashboard_view.h"

#include "client/core/json_access.h"
#include "client/home/dashboard/figures/locale_dates.h"
#include "client/home/dashboard/spending_recap.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/display_money.h"
#include "client/web/icons.h"
#include "client/web/svg_charts.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quorrel::dashboard {

namespace {

// The categories a spending recap lists before it sums up the rest.
constexpr std::size_t kRecapCategories = 6;
// This is the typographic minus sign, a multi-byte UTF-8 character and not an ASCII hyphen, so it
// is held as a string and joined as one.
constexpr std::string_view kMinus = "−";

// The formatting tools one build of the view shares. Three members are references and the fourth
// is a view, so the objects behind them must outlive each helper call; dashboardView keeps them as
// locals or inputs until it returns.
struct Formats {
  const display::MoneyFormat& format;
  const display::DisplayMoney& shown;
  const std::string& locale;
  std::string_view today;
};

// The switch has no default label, so a compiler that warns about unhandled enumerators points
// here when a tier is added. Until it gets its own case, such a tier would read as "base".
std::string_view tierName(display::HeroTier tier) {
  switch (tier) {
  case display::HeroTier::Kilo:
    return "kilo";
  case display::HeroTier::Mega:
    return "mega";
  case display::HeroTier::Base:
    break;
  }
  return "base";
}

// Works like tierName: Neutral leaves the switch and shares the final return with any value that
// has no case.
std::string_view toneName(TrendTone tone) {
  switch (tone) {
  case TrendTone::Good:
    return "good";
  case TrendTone::Bad:
    return "bad";
  case TrendTone::Neutral:
    break;
  }
  return "neutral";
}

// "Groceries" for "groceries", "ATM" for the cash withdrawals' category.
std::string categoryLabel(std::string_view category) {
  if (category == "atm") return "ATM";
  std::string label(category);
  // Only an ASCII lower-case first letter changes: 'g' is 103 and becomes 71, 'G'. An empty name,
  // a digit or the first byte of a multi-byte letter stays as it is.
  if (!label.empty() && label[0] >= 'a' && label[0] <= 'z')
    label[0] = static_cast<char>(label[0] - 32);
  return label;
}

// The cash tile uses its own label because that varies with the accounts it counts, "Liquid cash"
// or "Cash on hand". The month counts are fixed words here, so they must change together with the
// number of points in the series.
std::string chartName(const KeyFigure& figure) {
  switch (figure.id) {
  case KeyFigureId::Cash:
    return figure.label + ", month-end balances of the last six months";
  case KeyFigureId::Spent:
    return "Spending so far this month, day by day";
  case KeyFigureId::Worth:
    break;
  }
  return "Net worth, month-end values of the last twelve months";
}

web::Html tileChart(const KeyFigure& figure) {
  web::SparklineChart chart;
  chart.accessibleName = chartName(figure);
  // An unknown figure still gets a chart with its accessible name, but no values, labels or
  // reference lines are passed to the drawing.
  if (!figure.known) return web::sparklineSvg(chart);
  // The values keep the order of the series, because each label below finds its point by index
  // into it.
  for (const SparkPoint& point : figure.series)
    chart.values.push_back(point.value);
  for (const SparkLabel& label : figure.labels)
    chart.labels.push_back(
        {label.index,
         label.side == LabelSide::Above ? web::ChartLabelSide::Above : web::ChartLabelSide::Below,
         label.text});
  for (const ReferenceLine& line : figure.referenceLines)
    chart.references.push_back({line.value, line.label});
  if (figure.secondary) chart.secondary = figure.secondary->values;
  return web::sparklineSvg(chart);
}

// A value of the tile's series written as its amount is: converted figures carry "~".
std::string seriesMoney(const KeyFigure& figure, double value, const display::MoneyFormat& format,
                        display::MoneyStyle style = display::MoneyStyle::Full) {
  // The caller picks the style, so the same function writes a plain balance and a signed change.
  // The "~" is taken from the tile's own amount text, which keeps the recap's rows in step with
  // the tile, and it is left off whenever masking is on.
  std::string text = format.format(value, figure.currency, style);
  if (figure.amountText.starts_with("~") && format.masking() == display::Masking::Off)
    text = "~" + text;
  return text;
}

// Builds one tile for the template. The id comes from keyFigureName, which seriesRecap also uses,
// so a tile and its recap carry the same id. The keys for switching and for the trend are set only
// when the figure has them, so the template must cope with their absence.
web::ViewData tileData(const KeyFigure& figure, bool hero, display::DisplayCurrencyMode mode) {
  web::ViewData tile;
  const std::string_view name = keyFigureName(figure.id);
  tile.set("id", name)
      .set("label", figure.label)
      .set("shortLabel", figure.shortLabel)
      .set("hero", hero)
      .set("tier", tierName(figure.hero.tier))
      .set("amount", figure.hero.text)
      .set("amountFull", figure.amountText)
      .set("negative", figure.accent == TileAccent::Negative)
      .set("chartHtml", tileChart(figure));
  // An empty announcement marks a tile that can't switch currency, so "switchable" is then left
  // unset and not set to false.
  if (!figure.switchAnnouncement.empty()) {
    tile.set("switchable", true)
        .set("announcement", figure.switchAnnouncement)
        .set("switchTo", mode == display::DisplayCurrencyMode::Home ? "foreign" : "home");
  }
  // A figure may have no trend, for instance when the earlier value was 0 and trendOf had no
  // percent to show.
  if (figure.trend) {
    web::ViewData trend;
    trend.set("text", figure.trend->text)
        .set("valueText", figure.trend->valueText)
        .set("tone", toneName(figure.trend->tone))
        .set("caption", figure.trendCaption);
    // A flat trend gets neither arrow nor direction text; its text and neutral tone are all the
    // template receives.
    if (figure.trend->direction == TrendDirection::Up)
      trend.set("arrowHtml", web::iconSvg("arrow-up")).set("directionText", "Up");
    else if (figure.trend->direction == TrendDirection::Down)
      trend.set("arrowHtml", web::iconSvg("arrow-down")).set("directionText", "Down");
    tile.set("trend", std::move(trend));
  }
  return tile;
}

// The months of a series, newest first, each with its value and its change from the month before.
web::ViewData seriesRecap(const KeyFigure& figure, const Formats& formats, std::string_view title) {
  web::ViewData recap;
  recap.set("id", keyFigureName(figure.id)).set("title", title);
  web::ViewData rows = web::ViewData::list();
  if (figure.known) {
    // The test reads the index before lowering it, so the body runs from size - 1 down to 0 and
    // the unsigned index is never used after wrapping. With three points it visits 2, 1, 0; with
    // none it is skipped.
    for (std::size_t index = figure.series.size(); index-- > 0;) {
      const SparkPoint& point = figure.series[index];
      web::ViewData row;
      // The point's date must start with YYYY-MM: its first seven characters pick the month's name
      // and its first four give the year.
      row.set("month", shortMonthName(point.date.substr(0, 7), formats.locale) + " " +
                           point.date.substr(0, 4))
          .set("value", seriesMoney(figure, point.value, formats.format));
      // The oldest month has nothing before it to compare with, so its row carries neither
      // "change" nor "fell".
      if (index > 0) {
        const double change = point.value - figure.series[index - 1].value;
        // A fall counts from half a hundredth upwards, so tiny floating-point remainders don't
        // mark a row: a change of -0.004 leaves "fell" false, while -0.01 sets it.
        row.set("change",
                seriesMoney(figure, change, formats.format, display::MoneyStyle::SignedFull))
            .set("fell", change <= -0.005);
      }
      rows.push(std::move(row));
    }
  }
  // The list is set even when it is empty; "hasMonths" tells the template whether there is
  // anything to show.
  recap.set("months", std::move(rows)).set("hasMonths", !figure.series.empty() && figure.known);
  return recap;
}

// Serves both splits of the recap. Rows keep the order of the shares handed in, so that order
// decides which categories are listed and which are summed up. Amounts are in the home currency
// and go through showHome for display, and the bars are measured against the total the caller
// passes.
web::ViewData shareRows(const std::vector<SpendingShare>& shares, double total,
                        const Formats& formats, bool categories) {
  web::ViewData rows = web::ViewData::list();
  double rest = 0;
  int restCount = 0;
  for (std::size_t index = 0; index < shares.size(); ++index) {
    // Only categories are cut off; payment methods are all listed. With eight categories, indexes
    // 0 to 5 get rows, and the amounts and counts of 6 and 7 go into the rest.
    if (categories && index >= kRecapCategories) {
      rest += shares[index].amount;
      restCount += shares[index].count;
      continue;
    }
    const SpendingShare& share = shares[index];
    // Methods have just two labels: "cash" reads as "Cash" and every other name as "Card".
    const std::string label = categories             ? categoryLabel(share.name)
                              : share.name == "cash" ? std::string("Cash")
                                                     : std::string("Card");
    web::ViewData row;
    row.set("name", label)
        .set("amount", formats.shown.showHome(share.amount, formats.today))
        .set("count", std::to_string(share.count) + (share.count == 1 ? " entry" : " entries"))
        .set("barHtml", web::barSvg(share.amount, total, label));
    rows.push(std::move(row));
  }
  // The test is on entries, not on categories: folded shares with counts of 2 and 1 give one row
  // reading "3 entries". The amounts were added up before formatting, so the sum is converted once
  // as a whole.
  if (restCount > 0) {
    web::ViewData row;
    row.set("name", "Everything else")
        .set("amount", formats.shown.showHome(rest, formats.today))
        .set("count", std::to_string(restCount) + (restCount == 1 ? " entry" : " entries"))
        .set("barHtml", web::barSvg(rest, total, "Everything else"));
    rows.push(std::move(row));
  }
  return rows;
}

web::ViewData spendingRecap(const DashboardFigures& figures, const SpendingSplit& split,
                            const Formats& formats) {
  // The position is fixed: the array holds cash, spent and worth in that order.
  const KeyFigure& spent = figures.keyFigures[1];
  const SpendingFigures& spending = figures.spending;
  web::ViewData recap;
  recap.set("id", "spent").set("title", spent.label);
  web::ViewData totals;
  totals.set("month", formats.shown.showHome(spending.month, formats.today))
      .set("previous", formats.shown.showHome(spending.previousMonth, formats.today))
      .set("change", formats.shown.showHome(spending.change.delta, formats.today,
                                            display::MoneyStyle::SignedFull));
  // The sign becomes a word and the number loses it: -12 reads "12% less", 12 reads "12% more",
  // and 0 reads "0% more". Without a percent the key stays unset.
  if (spending.change.percent)
    totals.set("percent", std::to_string(std::abs(*spending.change.percent)) + "%" +
                              (*spending.change.percent >= 0 ? " more" : " less"));
  // Both splits are drawn against the same month total, so their bars can be compared. "hasSplit"
  // looks at the categories alone.
  recap.set("spending", std::move(totals))
      .set("methods", shareRows(split.byMethod, spending.month, formats, false))
      .set("categories", shareRows(split.byCategory, spending.month, formats, true))
      .set("hasSplit", !split.byCategory.empty());
  return recap;
}

// The texts arrive finished from the figures; this step only arranges them and adds fixed labels
// and icons. Each row also carries the bill's id and the occurrence's date, which together tell
// one occurrence of a repeating bill from the next.
web::ViewData upcomingData(const UpcomingBills& upcoming) {
  web::ViewData data;
  web::ViewData rows = web::ViewData::list();
  for (const UpcomingOccurrence& occurrence : upcoming.rows) {
    web::ViewData row;
    // A bill without a group shows its category instead, and both pass through categoryLabel. An
    // occurrence without a bill record gets an empty id, which avoids reading through a null
    // pointer.
    row.set("name", occurrence.name)
        .set("group", occurrence.group.empty() ? categoryLabel(occurrence.category)
                                               : categoryLabel(occurrence.group))
        .set("when", occurrence.whenText)
        .set("amount", occurrence.amountText)
        .set("income", occurrence.income)
        .set("overdue", occurrence.overdue)
        .set("autoPay", occurrence.autoPay)
        .set("billId", occurrence.bill ? json::stringMember(*occurrence.bill, "id") : "")
        .set("date", occurrence.date)
        .set("checkLabel", std::string(occurrence.income ? "Mark received: " : "Mark paid: ") +
                               std::string(occurrence.name));
    rows.push(std::move(row));
  }
  data.set("rows", std::move(rows))
      .set("hasRows", !upcoming.rows.empty())
      .set("goingOut", upcoming.goingOutText)
      .set("comingIn", upcoming.comingInText)
      .set("emptyTitle", upcoming.emptyTitle)
      .set("emptyDetail", upcoming.emptyDetail)
      .set("link", kUpcomingLink)
      .set("autoPayBadge", kAutoPayBadge)
      .set("checkHtml", web::iconSvg("check"));
  return data;
}

// A value as it goes into a query: unreserved characters as they are, the rest percent-encoded.
std::string queryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // The cast matters for bytes above 127: where char is signed they are negative, which
    // std::isalnum must not be given and which would make the table index below negative.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(c);
    } else {
      // Each byte is written as "%" and two hex digits, high half first. A space, 0x20, becomes
      // "%20", and a two-byte UTF-8 letter becomes two such groups.
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    }
  }
  return out;
}

// Turns the chosen entries into rows in the order they come. The entries are pointers into the
// household's records, so those must stay alive and unchanged while the rows are built.
web::ViewData recentData(const RecentActivity& recent, const Formats& formats) {
  web::ViewData rows = web::ViewData::list();
  for (const json::Value* entry : recent.entries) {
    const std::string_view type = json::stringMember(*entry, "type");
    const std::string_view category = json::stringMember(*entry, "category");
    // The title is the first of these that isn't empty: the payee, then the note as tradeNote
    // renders it, then "Cash withdrawal" for a withdrawal or the category's label for any other
    // type.
    std::string title(json::stringMember(*entry, "payee"));
    if (title.empty()) title = formats.format.tradeNote(json::stringMember(*entry, "note"));
    if (title.empty()) title = type == "withdrawal" ? "Cash withdrawal" : categoryLabel(category);
    const bool income = type == "income";
    // The sign is added here from the entry's type: "+" for income and a minus for everything
    // else. A masked amount or a lone dash stays bare, since a sign would make no sense there and
    // would give away the direction of a hidden amount.
    std::string amount = formats.shown.show(display::moneyRecordOf(*entry));
    if (amount != display::kMaskedAmount && amount != "—")
      amount = std::string(income ? "+" : kMinus) + amount;
    web::ViewData row;
    // Each row opens the entry's details in the transaction sheet.
    row.set("sheetQuery", "sheet=1&mode=details&id=" + queryValue(json::stringMember(*entry, "id")))
        .set("date", shortDayText(json::stringMember(*entry, "date"), formats.locale))
        .set("title", title)
        .set("category", categoryLabel(category))
        .set("amount", amount)
        .set("income", income);
    rows.push(std::move(row));
  }
  web::ViewData data;
  data.set("rows", std::move(rows))
      .set("hasRows", !recent.entries.empty())
      .set("title", kRecentActivityTitle)
      .set("link", kRecentActivityLink)
      .set("emptyText", recent.emptyText);
  return data;
}

} // namespace

// Builds the whole template data from figures that are already computed. The formatting tools come
// first because the recaps and the recent entries write money through them; the tiles and upcoming
// bills mostly carry text written earlier. The result is assembled last by moving the parts in, so
// they must not be used after that.
web::ViewData dashboardView(const DashboardViewInputs& inputs) {
  const DashboardFigures& figures = inputs.figures;
  const std::string& locale = inputs.converter.currencies().locale;
  const display::MoneyFormat format(locale, inputs.display.masking);
  const display::DisplayMoney shown(inputs.converter, format, inputs.display.mode);
  // This only refers to the locals above, so it must not be kept beyond this call.
  const Formats formats{format, shown, locale, inputs.today};

  web::ViewData greeting;
  greeting.set("text", figures.greeting.text)
      .set("dateLine", figures.greeting.dateLine)
      .set("colour", figures.greeting.colour)
      .set("iconHtml", web::iconSvg(figures.greeting.icon));

  // The hero tile comes first; the others keep their order.
  web::ViewData tiles = web::ViewData::list();
  // Two passes put the hero first without reordering the array, which other code reads by
  // position. With worth as hero the tiles come out as worth, cash, spent.
  for (const KeyFigure& figure : figures.keyFigures)
    if (figure.id == figures.hero) tiles.push(tileData(figure, true, inputs.display.mode));
  for (const KeyFigure& figure : figures.keyFigures)
    if (figure.id != figures.hero) tiles.push(tileData(figure, false, inputs.display.mode));

  web::ViewData recaps = web::ViewData::list();
  // The recaps keep the fixed order cash, spent, worth, whichever tile is the hero.
  recaps.push(seriesRecap(figures.keyFigures[0], formats, figures.keyFigures[0].label));
  recaps.push(spendingRecap(figures, inputs.split, formats));
  recaps.push(seriesRecap(figures.keyFigures[2], formats, figures.keyFigures[2].label));

  web::ViewData data;
  data.set("greeting", std::move(greeting))
      .set("tiles", std::move(tiles))
      .set("recaps", std::move(recaps))
      .set("upcoming", upcomingData(figures.upcoming))
      .set("recent", recentData(figures.recentActivity, formats))
      .set("plusHtml", web::iconSvg("plus"))
      .set("chartIconHtml", web::iconSvg("bar-chart"))
      .set("closeIconHtml", web::iconSvg("x"));
  // Without a foreign currency there are no notes, and the "notes" key is left out.
  if (figures.currencyNotes) {
    web::ViewData notes;
    notes.set("combined", figures.currencyNotes->combined)
        .set("cashOnly", figures.currencyNotes->cashOnly);
    data.set("notes", std::move(notes));
  }
  // The id is used directly as an array index, so the numbering of KeyFigureId has to match the
  // order of keyFigures.
  if (inputs.switchedTile)
    data.set("announcement",
             figures.keyFigures[static_cast<std::size_t>(*inputs.switchedTile)].switchAnnouncement);
  return data;
}

} // namespace quorrel::dashboard
