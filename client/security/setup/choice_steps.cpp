// The wizard's choice steps: `start`, `new` and `mode` as cards that link to the next step, and
// `auth`, whose sign-in is not offered by this edition yet.
#include "client/core/routes/wizard_steps.h"
#include "client/security/setup/setup_services.h"
#include "client/security/setup/wizard_texts.h"
#include "client/security/setup/wizard_views.h"
#include "client/web/icons.h"
#include "client/web/page.h"
#include "client/web/template_renderer.h"

#include <array>

namespace quorrel::setup {
namespace {

// Builds the wizard's card pages and its sign-in page. `choiceStepView` picks the page from the
// context's step: `start`, `new` and `mode` each pass two cards through `choices` into one shared
// template, and a step without a case of its own gets `authView`. The cards carry links only, so
// the step behind a card is reached by address, not by a form. An offline account found on the
// device changes the wording of the existing-user card and adds an open form to the sign-in page.
web::ViewData card(const ChoiceCard& texts, std::string_view href, std::string_view icon,
                   bool first, std::span<const std::string_view> shownLines) {
  web::ViewData data;
  data.set("title", texts.title)
      .set("lines", textLines(shownLines))
      .set("badge", texts.badge)
      .set("href", href)
      .set("iconHtml", web::iconSvg(icon))
      .set("first", first);
  return data;
}

// Shows the card's own lines; callers that need other wording, as `start` does, pass their lines
// to the longer overload.
web::ViewData card(const ChoiceCard& texts, std::string_view href, std::string_view icon,
                   bool first) {
  return card(texts, href, icon, first, texts.lines);
}

web::Html choices(const WizardContext& context, std::string_view title, std::string_view line,
                  web::ViewData first, web::ViewData second) {
  web::ViewData cards = web::ViewData::list();
  cards.push(std::move(first)).push(std::move(second));
  web::ViewData data;
  data.set("title", title).set("line", line).set("cards", std::move(cards));
  return context.templates.render("security/setup/choice_step.html", data);
}

// The result is borrowed: it points at the first entry of the account list and holds only while
// that list is unchanged. Null means the list is empty.
const storage::OfflineAccount* deviceOfflineAccount(SetupServices& services) {
  const std::vector<storage::OfflineAccount>& accounts =
      services.offlineAccounts.offlineAccountsState().accounts;
  return accounts.empty() ? nullptr : &accounts.front();
}

web::Html authView(const WizardContext& context, const StepForm& form) {
  const AuthStepTexts& texts = authStepTexts();
  // The tab is read from the address and, when a refused form is drawn again, from the posted
  // values. Anything other than `signup`, a missing tab included, shows the sign-in side.
  const bool signUp =
      context.page.request.parameter("tab") == "signup" || form.value("tab") == "signup";
  web::ViewData data;
  data.set("signInTitle", texts.signInTitle)
      .set("signUpTitle", texts.signUpTitle)
      .set("signIn", !signUp)
      .set("signUp", signUp)
      .set("title", signUp ? texts.signUpTitle : texts.signInTitle)
      .set("line", signUp ? texts.signUpLine : texts.signInLine)
      .set("infoHtml", web::iconSvg("info"));
  // An error stored under the empty name belongs to the form as a whole, so it is shown with the
  // offline account it failed to open.
  if (const storage::OfflineAccount* account = deviceOfflineAccount(context.services)) {
    web::ViewData offline;
    offline.set("id", account->id).set("openLabel", openOfflineAccountLabel(account->username));
    if (const auto error = form.error("")) offline.set("error", *error);
    data.set("offlineAccount", std::move(offline));
  }
  return context.templates.render("security/setup/auth_step.html", data);
}

} // namespace

// Each text gets an object of its own under `text`; an empty span gives an empty list.
web::ViewData textLines(std::span<const std::string_view> texts) {
  web::ViewData list = web::ViewData::list();
  for (std::string_view text : texts)
    list.push(web::ViewData().set("text", text));
  return list;
}

web::Html choiceStepView(const WizardContext& context, const StepForm& form) {
  switch (context.step) {
  case WizardStep::Start: {
    const StartStepTexts& texts = startStepTexts();
    // Needs a name and this scope: the span handed to `card` only refers to the array, which must
    // still exist while the lines are copied into the card's list.
    const std::array<std::string_view, 1> withOffline = {texts.existingUserWithOfflineAccount};
    const bool hasOffline = deviceOfflineAccount(context.services) != nullptr;
    return choices(context, texts.title, texts.line,
                   card(texts.newUser, routes::wizardPath("new"), "plus", true),
                   card(texts.existingUser, routes::wizardPath("auth") + "?tab=signin", "wallet",
                        false,
                        hasOffline ? std::span<const std::string_view>(withOffline)
                                   : texts.existingUser.lines));
  }
  case WizardStep::New: {
    const NewStepTexts& texts = newStepTexts();
    // The `signup` tab in the second link is what makes `authView` open on its sign-up side.
    return choices(
        context, texts.title, texts.line,
        card(texts.offlineAccount, routes::wizardPath("account"), "leaf", true),
        card(texts.freeAccount, routes::wizardPath("auth") + "?tab=signup", "wallet", false));
  }
  case WizardStep::Mode: {
    const ModeStepTexts& texts = modeStepTexts();
    return choices(context, texts.title, texts.line,
                   card(texts.offline, routes::wizardPath("account"), "leaf", true),
                   card(texts.signIn, routes::wizardPath("auth"), "wallet", false));
  }
  default:
    return authView(context, form);
  }
}

} // namespace quorrel::setup
