// Routing the wizard's addresses to their steps, framing a step on its card, and answering the
// steps' forms (htmx swaps the step in place; a plain form post gets the whole page).
#include "client/security/setup/wizard_page.h"

#include "client/core/operations/shared_household.h"
#include "client/core/routes/onboarding_gate.h"
#include "client/core/routes/route_guard.h"
#include "client/core/routes/wizard_steps.h"
#include "client/security/setup/setup_messages.h"
#include "client/security/setup/setup_services.h"
#include "client/security/setup/wizard_views.h"
#include "client/web/icons.h"
#include "client/web/template_renderer.h"
#include "client/web/url_encoding.h"

namespace quorrel::setup {
namespace {

// Answers every request for a wizard address. `wizardPage` lets the onboarding gate redirect
// first, then reads the situation once and compares the address with the step that situation
// allows; only a matching address gets further. A GET draws the step inside its frame. A POST goes
// through `postStep`, which returns either the next address or the form with its errors, and that
// form is drawn again. The same situation also decides where Back leads and whether a posted
// `back` may sign out.
constexpr std::string_view kWizardPrefix = "/welcome/";

// "/welcome/personal" gives "personal"; a path without the prefix gives an empty segment. The
// result is a view into `path`.
std::string_view stepSegment(std::string_view path) {
  return path.starts_with(kWizardPrefix) ? path.substr(kWizardPrefix.size()) : std::string_view();
}

bool isHtmx(const web::Request& request) {
  return request.header("HX-Request") == "true";
}

// Success of a form: htmx loads the next page whole; a plain post is sent there with 303.
web::PageResult goTo(const web::Request& request, std::string target) {
  if (!isHtmx(request)) return web::PageResult::redirect(303, std::move(target));
  web::PageResult result;
  result.answer = web::htmlResponse(200, "");
  // Sent on an empty 200 because a 303 would be followed by the browser before htmx sees it, and
  // the next page would be swapped into the step's place.
  result.answer->setHeader("HX-Redirect", std::move(target));
  return result;
}

// Where "Back" goes: the first step of someone with an offline account open signs out of it;
// elsewhere the page before. The web view has no history control of its own, so that page is a
// link to the step that leads here, not a script.
struct BackControl {
  // Takes precedence over `href` in `framed`; with neither set the page has no Back control.
  bool signOut = false;
  std::optional<std::string> href;
};

BackControl backFor(WizardStep step, const WizardSituation& situation,
                    const web::Request& request) {
  // Tested before the switch, so signing out replaces the ordinary link a first step might
  // otherwise have.
  if (situation.offlineAccountOpen && step == firstWizardStep(situation)) return {true, {}};
  switch (step) {
  case WizardStep::New:
    return {false, routes::wizardPath("start")};
  case WizardStep::Auth:
    // Mirrors the cards that lead to `auth`: the `signup` tab is linked from `new`, the `signin`
    // tab from `start`.
    return {false, routes::wizardPath(request.parameter("tab") == "signup" ? "new" : "start")};
  case WizardStep::Account:
    // Both `new` and `mode` have a card leading to `account`. Which one the person came through
    // follows from the first step: a wizard that begins at `start` goes by way of `new`.
    return {false,
            routes::wizardPath(firstWizardStep(situation) == WizardStep::Start ? "new" : "mode")};
  case WizardStep::Encryption:
    return {false, routes::wizardPath("personal")};
  case WizardStep::Accounts:
    // Skips back over the protection step when it is not pending, since it would not have been
    // shown on the way here.
    return {false, routes::wizardPath(situation.protectionStepPending ? "encryption" : "personal")};
  default:
    return {};
  }
}

web::Html stepView(const WizardContext& context, const StepForm& form) {
  switch (context.step) {
  case WizardStep::Account:
  case WizardStep::Migrate:
    return accountStepView(context, form);
  case WizardStep::Personal:
    return personalStepView(context, form);
  case WizardStep::Encryption:
  case WizardStep::Accounts:
    return laterStepView(context, form);
  default:
    return choiceStepView(context, form);
  }
}

web::Html framed(const WizardContext& context, const WizardSituation& situation,
                 const web::Html& step, std::optional<std::string_view> notice) {
  web::ViewData data;
  const BackControl back = backFor(context.step, situation, context.page.request);
  // The form posts to the step's own address, where `wizardPage` recognises the `back` action;
  // signing out changes state and so is not a plain link.
  if (back.signOut)
    data.set("backForm",
             web::ViewData().set("action", routes::wizardPath(wizardStepName(context.step))));
  else if (back.href)
    data.set("backLink", web::ViewData().set("href", *back.href));
  // A step whose progress is 0 gets no progress bar at all.
  const int percent = routes::progressFor(wizardStepName(context.step));
  if (percent > 0) data.set("progress", web::ViewData().set("percent", std::to_string(percent)));
  if (notice) data.set("notice", *notice);
  data.set("arrowHtml", web::Html(R"(<svg class="icon" viewBox="0 0 24 24" aria-hidden="true" )"
                                  R"(fill="none" stroke="currentColor" stroke-width="2" )"
                                  R"(stroke-linecap="round" stroke-linejoin="round">)"
                                  R"(<path d="M15 18l-6-6 6-6"/></svg>)"))
      .set("brandHtml", web::iconSvg("leaf"))
      .set("stepHtml", step);
  return context.templates.render("security/setup/wizard_page.html", data);
}

StepForm postedForm(const web::Request& request) {
  StepForm form;
  // The first value of a repeated name wins: `theme=dark&theme=light` keeps `dark`.
  for (auto& [name, value] : web::parseQuery(request.body))
    form.values.try_emplace(std::move(name), std::move(value));
  return form;
}

StepPosted postStep(const WizardContext& context, StepForm form) {
  const std::string_view action = form.value("action");
  // Tested before the switch, because on the account step `open` would otherwise be handled as
  // naming an account, and on `auth` it would only redraw the page.
  if (action == "open" && (context.step == WizardStep::Auth || context.step == WizardStep::Account))
    return openOfflineAccount(context, std::move(form));
  switch (context.step) {
  case WizardStep::Account:
  case WizardStep::Migrate:
    return postAccountStep(context, std::move(form));
  case WizardStep::Personal:
    return postPersonalStep(context, std::move(form));
  case WizardStep::Encryption:
  case WizardStep::Accounts:
    return finishStep(context, std::move(form));
  default:
    // The choice steps post nothing: draw them again.
    return {std::nullopt, std::move(form)};
  }
}

web::PageResult signOutBack(SetupServices& services, const WizardContext& context,
                            const WizardSituation& situation) {
  // The refresh sits inside the try as well: if the set-up state cannot be read again after the
  // sign-out, the person gets the message instead of an escaping exception.
  try {
    services.offlineAccounts.signOutOfOfflineAccount();
    services.setupState.refresh();
  } catch (...) {
    const web::Request& request = context.page.request;
    if (isHtmx(request)) {
      web::PageResult result;
      // htmx gets just the message, as a 200 so that it is swapped in; a plain post gets the whole
      // page again below, with status 500 and the message as its notice.
      result.answer =
          web::htmlResponse(200, "<p class=\"wizard-error\" role=\"alert\">" +
                                     web::escaped(kOfflineSignOutFailed).markup() + "</p>");
      return result;
    }
    web::PageResult result;
    result.status = 500;
    result.content = framed(context, situation, stepView(context, {}), kOfflineSignOutFailed);
    return result;
  }
  return goTo(context.page.request, routes::wizardPath("start"));
}

} // namespace

// A missing field and an empty one look alike here. The view points into the form, so it must not
// be used once the form has been moved or destroyed.
std::string_view StepForm::value(std::string_view name) const {
  const auto found = values.find(name);
  return found == values.end() ? std::string_view() : std::string_view(found->second);
}

// Unlike `value`, tells absence apart from an empty text. The empty name holds the error of the
// form as a whole.
std::optional<std::string_view> StepForm::error(std::string_view name) const {
  const auto found = errors.find(name);
  if (found == errors.end()) return std::nullopt;
  return std::string_view(found->second);
}

web::PageResult wizardPage(SetupServices& services, const web::PageRequest& page) {
  const web::Request& request = page.request;
  const std::string_view segment =
      page.request.path == "/welcome" ? std::string_view() : stepSegment(request.path);
  const routes::OnboardingGate gate = routes::onboardingGate(services.household.data());
  // A POST is not answered with 307, because that status makes the browser repeat the method and
  // body at the new address; `goTo` leads to a GET instead. The same split is used for the step
  // redirect below.
  if (std::optional<std::string> target = routes::welcomeRedirect(segment, gate))
    return request.method == "POST" ? goTo(request, std::move(*target))
                                    : web::PageResult::redirect(307, std::move(*target));

  // Read once and used for the whole request, so the step shown, the Back control and the `back`
  // check agree with each other.
  const WizardSituation situation = services.situation();
  const WizardStep shown = stepForAddress(segment, situation);
  // Also catches an empty or misspelt segment, and a POST to a step that is not the current one:
  // its form is dropped before any of it is read.
  if (wizardStepName(shown) != segment) {
    // The web view follows this answer without keeping the address it replaces in its history.
    const std::string target = routes::wizardPath(wizardStepName(shown));
    return request.method == "POST" ? goTo(request, target)
                                    : web::PageResult::redirect(307, target);
  }

  const WizardContext context{services, page.services.templates, page, shown};
  if (request.method == "POST") {
    StepForm form = postedForm(request);
    // Repeats the condition `backFor` uses to offer the sign-out, so a `back` posted from any
    // other step does not sign anyone out.
    if (form.value("action") == "back" && situation.offlineAccountOpen &&
        shown == firstWizardStep(situation))
      return signOutBack(services, context, situation);
    // The form is moved in and comes back in `posted.form`, with the errors added when the step
    // was refused.
    StepPosted posted = postStep(context, std::move(form));
    if (posted.next) return goTo(request, std::move(*posted.next));
    const web::Html step = stepView(context, posted.form);
    web::PageResult result;
    if (isHtmx(request)) {
      // htmx swaps only successful answers: the refused step comes back as 200.
      result.answer = web::htmlResponse(200, step.markup());
      return result;
    }
    // A plain post shows the refused step as a full page, where the status can say that the input
    // was not accepted.
    result.status = 422;
    result.content = framed(context, situation, step, std::nullopt);
    return result;
  }

  // Each shown step that counts as progress is saved, so a restart resumes there.
  if (shown == WizardStep::Personal || shown == WizardStep::Encryption ||
      shown == WizardStep::Accounts)
    services.setupState.setStep(wizardStepName(shown));
  web::PageResult result;
  // The empty form tells the step's view that nothing was posted, so there are no errors and
  // `personal` shows its stored values.
  result.content = framed(context, situation, stepView(context, {}), std::nullopt);
  return result;
}

} // namespace quorrel::setup
