// Mustache rendering over kainjow's library. Escaping is decided when the data is converted:
// text is escaped there and Html passes through, so the library's own escaping is turned off.
#include "client/web/template_renderer.h"

#include <kainjow/mustache.hpp>
#include <memory>
#include <vector>

namespace quorrel::web {

namespace {

namespace mustache = kainjow::mustache;

// Rendering converts a ViewData tree into the library's data tree, parses the named template and
// runs it against a context that resolves variables and partials. Text is escaped during
// conversion, so the render step must install an identity escape; with the library's default one,
// an ampersand in text would be escaped twice. Main templates and partials come through the same
// cached lookup, which is why the context refers back to the renderer. A missing asset, a failed
// decompression and a parse error all surface as TemplateError.
mustache::data convert(const ViewData& value) {
  switch (value.kind()) {
  case ViewData::Kind::Text:
    return mustache::data(escaped(value.text()).markup());
  case ViewData::Kind::Markup:
    return mustache::data(value.text());
  case ViewData::Kind::Flag:
    return mustache::data(value.flag() ? mustache::data::type::bool_true
                                       : mustache::data::type::bool_false);
  case ViewData::Kind::List: {
    mustache::data list(mustache::data::type::list);
    for (const ViewData& item : value.values())
      list.push_back(convert(item));
    return list;
  }
  case ViewData::Kind::Object:
    break;
  }
  mustache::data object(mustache::data::type::object);
  // Keys and values are parallel vectors, so one index pairs them.
  for (std::size_t at = 0; at < value.keys().size(); ++at)
    object.set(value.keys()[at], convert(value.values()[at]));
  return object;
}

// Looks variables up as the library does, and partials up as templates of the asset table.
class TemplateContext final : public mustache::basic_context<std::string> {
public:
  TemplateContext(const TemplateRenderer& renderer, const mustache::data* root)
      : renderer_(renderer), variables_(root) {}

  void push(const mustache::data* data) override { variables_.push(data); }
  void pop() override { variables_.pop(); }
  const mustache::data* get(const std::string& name) const override { return variables_.get(name); }
  const mustache::data* get_partial(const std::string& name) const override {
    // The library gets a bare pointer, so the context owns each partial until rendering ends.
    // Holding them by unique_ptr keeps earlier addresses valid when the vector grows.
    partials_.push_back(std::make_unique<mustache::data>(renderer_.source(name)));
    return partials_.back().get();
  }

private:
  const TemplateRenderer& renderer_;
  mustache::context<std::string> variables_;
  mutable std::vector<std::unique_ptr<mustache::data>> partials_;
};

std::string noEscape(const std::string& text) {
  return text;
}

} // namespace

const std::string& TemplateRenderer::source(std::string_view name) const {
  if (const auto cached = sources_.find(name); cached != sources_.end()) return cached->second;
  const platform::Asset* asset = assets_.findTemplate(name);
  if (asset == nullptr) throw TemplateError("no template " + std::string(name));
  try {
    // Map nodes do not move, so a returned reference stays valid while later templates are added.
    // When decompression throws, nothing is cached.
    return sources_.emplace(std::string(name), platform::decompress(*asset)).first->second;
  } catch (const platform::AssetError& error) {
    throw TemplateError("template " + std::string(name) + ": " + error.what());
  }
}

Html TemplateRenderer::render(std::string_view name, const ViewData& data) const {
  mustache::mustache parsed(source(name));
  if (!parsed.is_valid())
    throw TemplateError("template " + std::string(name) + ": " + parsed.error_message());
  parsed.set_custom_escape(noEscape);
  const mustache::data converted = convert(data);
  // The context keeps a pointer to the converted data, which therefore has to outlive it.
  TemplateContext context(*this, &converted);
  std::string html = parsed.render(context);
  // Catches errors met while rendering, such as a partial that does not parse, which the check
  // after parsing cannot see.
  if (!parsed.is_valid())
    throw TemplateError("template " + std::string(name) + ": " + parsed.error_message());
  return Html(std::move(html));
}

} // namespace quorrel::web
