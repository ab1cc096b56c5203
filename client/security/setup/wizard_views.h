// The wizard's step views and form handlers, as the wizard page calls them.
#pragma once

#include "client/security/setup/wizard_step.h"
#include "client/web/view_data.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorrel::web {
class TemplateRenderer;
struct PageRequest;
} // namespace quorrel::web

namespace quorrel::setup {

class SetupServices;

// A posted form: its fields as sent, and the messages that refused it, by field ("" for the
// form as a whole). Drawn again with both, so nothing typed is lost.
struct StepForm {
  std::map<std::string, std::string, std::less<>> values;
  std::map<std::string, std::string, std::less<>> errors;

  std::string_view value(std::string_view name) const;
  std::optional<std::string_view> error(std::string_view name) const;
};

struct WizardContext {
  SetupServices& services;
  const web::TemplateRenderer& templates;
  const web::PageRequest& page;
  WizardStep step;
};

// After a post: where to go, or the form drawn again with its messages.
struct StepPosted {
  std::optional<std::string> next;
  StepForm form;
};

// Lines of text as a template list: {{#lines}}{{text}}{{/lines}}.
web::ViewData textLines(std::span<const std::string_view> texts);

// `start`, `new`, `mode` and `auth`.
web::Html choiceStepView(const WizardContext& context, const StepForm& form);
// `account` and `migrate`.
web::Html accountStepView(const WizardContext& context, const StepForm& form);
StepPosted postAccountStep(const WizardContext& context, StepForm form);
// `personal`.
web::Html personalStepView(const WizardContext& context, const StepForm& form);
StepPosted postPersonalStep(const WizardContext& context, StepForm form);
// `encryption` and `accounts`: they come later; the button finishes the wizard.
web::Html laterStepView(const WizardContext& context, const StepForm& form);
StepPosted finishStep(const WizardContext& context, StepForm form);
// Opening the device's offline account from `auth` or `account`.
StepPosted openOfflineAccount(const WizardContext& context, StepForm form);

} // namespace quorrel::setup
