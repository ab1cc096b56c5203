// Template rendering: text is escaped wherever the template puts it, only Html passes as it is,
// partials come from the asset table, and a broken or missing template is an error.
#include "client/web/html_escape.h"
#include "client/web/template_renderer.h"

#include <gtest/gtest.h>

namespace quorrel::testing {
const platform::AssetTable& webTestAssets();
}

namespace quorrel::web {
namespace {

TEST(Templates, TextIsEscapedEvenInTripleBracesAndHtmlIsInsertedAsItIs) {
  const TemplateRenderer templates(testing::webTestAssets());
  ViewData data;
  data.set("text", "<b>\"Tom\" & 'Jerry'</b>")
      .set("markup", Html("<em>built here</em>"))
      .set("items", ViewData::list({ViewData().set("x", "1"), ViewData().set("x", "2")}))
      .set("flag", false);
  const std::string escapedText = "&lt;b&gt;&quot;Tom&quot; &amp; &#39;Jerry&#39;&lt;/b&gt;";
  // List items are objects here, so {{.}} has nothing to print for them.
  EXPECT_EQ(templates.render("escaping.html", data).markup(),
            "<p>" + escapedText + "|" + escapedText + "|<em>built here</em>|[][]|off|<i>" +
                escapedText + "</i>\n</p>\n");
}

TEST(Templates, AMissingOrBrokenTemplateIsAnError) {
  const TemplateRenderer templates(testing::webTestAssets());
  EXPECT_THROW(templates.render("nowhere.html", {}), TemplateError);
  EXPECT_THROW(templates.render("broken.html", {}), TemplateError);
}

TEST(ViewData, SettingAKeyAgainReplacesItsValue) {
  ViewData data;
  data.set("name", "first").set("name", "second");
  ASSERT_EQ(data.keys().size(), 1u);
  EXPECT_EQ(data.find("name")->text(), "second");
  EXPECT_EQ(data.find("missing"), nullptr);
}

TEST(HtmlEscape, BidirectionalControlsTheTextOpensAreClosedAtItsEnd) {
  const std::string rlo = "\u202E", pdf = "\u202C", rle = "\u202B", lri = "\u2066", rli = "\u2067",
                    pdi = "\u2069";
  struct Case {
    std::string text, html;
  };
  const Case cases[] = {
      {"plain & <b>", "plain &amp; &lt;b&gt;"},
      {rlo + "gnp.exe", rlo + "gnp.exe" + pdf},
      {rli + "name", rli + "name" + pdi},
      {rle + "closed" + pdf + " after", rle + "closed" + pdf + " after"},
      // An isolate's end closes the embeddings opened inside it.
      {lri + rlo + "x" + pdi, lri + rlo + "x" + pdi},
      {rlo + lri + "x", rlo + lri + "x" + pdi + pdf},
      // Stray ends have nothing to close.
      {"x" + pdf + pdi, "x" + pdf + pdi},
  };
  for (const Case& test : cases)
    EXPECT_EQ(escapeHtml(test.text), test.html) << test.text;
}

} // namespace
} // namespace quorrel::web
