// The context's policy from the deployment settings of this build.
#include "shell/app_context.h"

#include "client/core/service/service_origin.h"
#include "client/core/service/service_settings.h"
#include "shell/content_security_policy.h"

namespace quorrel::shell {

namespace {

// Assembles the start-up context by passing the service origins through the parser, choosing the
// policy kind at compile time and combining both with the asset table's script digests. An
// exception from the parser leaves the builder, so no partly built context is returned.
std::string checkedOrigin(const std::string& text, service::PlainHttp plainHttp) {
  return service::ServiceOrigin::parse(text, plainHttp).text();
}

} // namespace

AppContext buildAppContext(const platform::AssetTable& assets) {
  const service::ServiceSettings settings = service::defaultServiceSettings();
  const PolicyOrigins origins{
      .service = checkedOrigin(settings.origin, settings.plainHttp),
      .qaService = checkedOrigin(QUORREL_QA_SERVICE_ORIGIN, service::PlainHttp::Refused),
      .aggregatorScript = QUORREL_AGGREGATOR_SCRIPT_ORIGIN,
  };
#ifdef QUORREL_DEVELOPMENT_POLICY
  constexpr PolicyKind kind = PolicyKind::Development;
#else
  constexpr PolicyKind kind = PolicyKind::Production;
#endif
  const AppConfiguration& configuration = appConfiguration();
  // The context stores references to the configuration and the assets, so the asset table must
  // outlive it.
  return AppContext{configuration, assets,
                    contentSecurityPolicy(kind, origins, assets.scriptDigests()),
                    KeyringService{std::string(configuration.identifier)}};
}

} // namespace quorrel::shell
