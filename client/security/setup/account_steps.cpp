// The wizard's offline account steps: naming a new offline account (`account`), naming the data
// already on the device (`migrate`), opening the device's offline account, and the steps that
// come later and only finish the wizard.
#include "client/core/routes/wizard_steps.h"
#include "client/security/setup/offline_account_steps.h"
#include "client/security/setup/setup_services.h"
#include "client/security/setup/wizard_finish.h"
#include "client/security/setup/wizard_texts.h"
#include "client/security/setup/wizard_views.h"
#include "client/web/page.h"
#include "client/web/template_renderer.h"

namespace quorrel::setup {
namespace {

StepPosted refused(StepForm form, std::string_view field, std::string message) {
  form.errors.insert_or_assign(std::string(field), std::move(message));
  return {std::nullopt, std::move(form)};
}

StepPosted outcome(StepOutcome result, StepForm form, std::string_view field) {
  if (result.ok()) return {std::move(result.next), std::move(form)};
  return refused(std::move(form), field, std::move(*result.error));
}

} // namespace

web::Html accountStepView(const WizardContext& context, const StepForm& form) {
  web::ViewData data;
  data.set("step", wizardStepName(context.step)).set("username", form.value("username"));
  const std::optional<std::string_view> usernameError = form.error("username");
  if (usernameError) data.set("error", *usernameError);
  if (context.step == WizardStep::Migrate) {
    data.set("naming", true);
    const MigrateStepTexts& texts = migrateStepTexts();
    data.set("title", texts.title)
        .set("lines", textLines(texts.lines))
        .set("usernameLabel", texts.usernameLabel)
        .set("submitLabel", texts.save.label)
        .set("busyLabel", texts.save.busyLabel);
    return context.templates.render("security/setup/account_step.html", data);
  }
  const AccountStepTexts& texts = accountStepTexts();
  data.set("title", texts.title)
      .set("lines", textLines(texts.lines))
      .set("usernameLabel", texts.usernameLabel)
      .set("submitLabel", texts.create.label)
      .set("busyLabel", texts.create.busyLabel);
  const auto& accounts = context.services.offlineAccounts.offlineAccountsState().accounts;
  // A refused name is shown under its field, above the account the device already has.
  data.set("naming", accounts.empty() || usernameError.has_value());
  if (!accounts.empty()) {
    web::ViewData existing;
    existing.set("existingTitle", texts.existingTitle)
        .set("username", accounts.front().username)
        .set("id", accounts.front().id)
        .set("openLabel", openOfflineAccountLabel(accounts.front().username));
    if (const auto error = form.error("")) existing.set("openError", *error);
    data.set("existing", std::move(existing));
  }
  return context.templates.render("security/setup/account_step.html", data);
}

StepPosted postAccountStep(const WizardContext& context, StepForm form) {
  const std::string username(form.value("username"));
  storage::OfflineAccounts& accounts = context.services.offlineAccounts;
  if (context.step == WizardStep::Migrate)
    return outcome(nameDeviceDataStep(accounts, username), std::move(form), "username");
  StepPosted posted =
      outcome(createOfflineAccountStep(accounts, username), std::move(form), "username");
  // The new household starts in the local edition.
  if (posted.next) context.services.setupState.setMode(storage::ChosenEdition::Local);
  return posted;
}

StepPosted openOfflineAccount(const WizardContext& context, StepForm form) {
  // Whether the household just opened is set up is known only once it is open: `personal` is
  // guarded like any page, and sends a set-up household home.
  const std::string id(form.value("id"));
  return outcome(openOfflineAccountStep(context.services.offlineAccounts, id, false),
                 std::move(form), "");
}

web::Html laterStepView(const WizardContext& context, const StepForm& form) {
  const bool encryption = context.step == WizardStep::Encryption;
  web::ViewData data;
  data.set("step", wizardStepName(context.step))
      .set("title", encryption ? "Protect your data" : "Add your accounts")
      .set("line", encryption
                       ? "Choosing how your data is protected comes in a later version. Your "
                         "data stays on this device."
                       : "Setting up your accounts, cash on hand and statement import here comes "
                         "in a later version. You can add accounts from the dashboard.");
  if (const auto error = form.error("")) data.set("error", *error);
  return context.templates.render("security/setup/later_step.html", data);
}

StepPosted finishStep(const WizardContext& context, StepForm form) {
  SetupServices& services = context.services;
  return outcome(
      finishWizard(services.setupState, services.storage.localStorage(), services.signedIn()),
      std::move(form), "");
}

} // namespace quorrel::setup
