// The build step's reading of pages: which inline scripts get digests, and which pages it refuses.
#include "tools/asset_table/inline_scripts.h"
#include "tools/asset_table/script_digest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using quorrel::tools::inlineScripts;
using quorrel::tools::scriptDigest;
using quorrel::tools::UnlistableScript;

// Feeds small HTML pages to the scanner that collects inline script text and checks what it
// returns or refuses. Accepted pages give the script bodies in page order, exactly as a browser
// would hash them, while pages with script that no fixed digest could cover must throw
// UnlistableScript. The last test covers the step that turns such a body into a digest.
struct PageCase {
  const char* name;
  std::string html;
  std::vector<std::string> scripts;
};

TEST(InlineScripts, FindsTheScriptsABrowserWouldRun) {
  // Line breaks are normalised before the text is returned: "a()\r\nb()\rc()" comes back as
  // "a()\nb()\nc()". Browsers hash the parsed text, so a digest of the raw bytes would not match.
  const PageCase cases[] = {
      {"plain", "<p>a</p><script>one()</script><script>\ntwo()\n</script>", {"one()", "\ntwo()\n"}},
      {"external scripts have no inline text",
       "<script src=\"/app.js\"></script><script type=module src='/m.js'></script>",
       {}},
      {"modules and import maps are scripts",
       "<script type=\"module\">a()</script><script type=importmap>{}</script>",
       {"a()", "{}"}},
      {"data blocks are not, even when templated",
       "<script type=\"application/json\">{{data}}</script><script type=text/template>x</script>",
       {}},
      {"any letter case", "<SCRIPT Type=\"TEXT/JAVASCRIPT\">b()</ScRiPt>", {"b()"}},
      {"line breaks as the parser sees them",
       "<script>a()\r\nb()\rc()</script>",
       {"a()\nb()\nc()"}},
      {"comments and raw text hide tags",
       "<!-- <script>no()</script> --><textarea><script>no()</script></textarea>"
       "<style>p{}</style><script>yes()</script>",
       {"yes()"}},
      {"markup in a script is text",
       "<script>if (a < b) x = '<p>';</script>",
       {"if (a < b) x = '<p>';"}},
      {"an attribute named on is no handler", "<div on=\"x\" data-onclick=\"y\"></div>", {}},
  };
  for (const PageCase& page : cases)
    EXPECT_EQ(inlineScripts(page.html), page.scripts) << page.name;
}

TEST(InlineScripts, RefusesScriptsNoDigestCanAllow) {
  // A template placeholder changes the script's text when it is filled in, so no digest made
  // beforehand can fit; in a data block it is accepted. Event handlers and javascript: addresses
  // run outside any script element, and the last two pages end before their element or tag is
  // closed.
  const char* pages[] = {
      "<script>const title = \"{{title}}\";</script>",
      "<button onclick=\"go()\">Go</button>",
      "<body ONLOAD='start()'>",
      "<a href=\" JavaScript:alert(1)\">x</a>",
      "<form action=\"javascript:void 0\"></form>",
      "<script>never closed",
      "<div class=\"unterminated",
  };
  for (const char* page : pages)
    EXPECT_THROW(inlineScripts(page), UnlistableScript) << page;
}

TEST(ScriptDigest, IsTheBase64OfTheScriptsSha256) {
  // The single quotes are part of the result, which lets a digest go into a script-src list as it
  // stands.
  EXPECT_EQ(scriptDigest(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(scriptDigest("alert('Hello, world.');"),
            "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
}

} // namespace
