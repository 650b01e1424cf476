#include "dicelab/report_page.h"

#include <gtest/gtest.h>

#include <string>

namespace dicelab {
namespace {

// A page whose every user text is `text`.
ReportPage pageOfTexts(const std::string& text) {
  ReportPage page;
  page.title = text;
  page.table = {{"setting", text}, {text, text}};
  page.notes = {text};
  chart::LineSeries series{text, {{1, 0.5}, {2, 0.5}}, ""};
  page.chanceChart = {text, text, text, {series}};
  page.atLeastChart = {text, text, text, {series}};
  ReportSetting setting;
  setting.name = text;
  setting.description = text;
  setting.method = text;
  setting.law = {{1, 0.5, 1.0}, {2, 0.5, 0.5}};
  setting.shortTable = setting.law;
  setting.pFail = text;
  setting.rho = text;
  setting.rhoMeaning = text;
  setting.dropped = text;
  page.settings = {setting};
  page.command = text;
  page.version = text;
  page.seeds = text;
  return page;
}

// The page without the pointer's data, which is JSON, not HTML (its own
// escaping is tested apart).
std::string withoutData(std::string html) {
  const std::size_t data = html.find("<script type=\"application/json\"");
  if (data != std::string::npos) html.erase(data, html.find("</script>", data) - data);
  return html;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(ReportPageTest, EveryUserTextIsEscapedWhereverItGoes) {
  struct Case {
    std::string text;
    std::string written;  // as the page holds it
    std::string never;    // what must not reach the page
  };
  const Case cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;",
       "<script>alert"},
      {"a & b", "a &amp; b", "a & b"},
      {"\" onload=\"x", "&quot; onload=&quot;x", "\" onload"},
      {"it's", "it&apos;s", "it's"},
      {"bad \xff byte", "bad \xef\xbf\xbd byte", "\xff"},
      {"</script><b>", "&lt;/script&gt;&lt;b&gt;", "</script><b>"},
  };
  for (const Case& c : cases) {
    const std::string html = withoutData(renderReportHtml(pageOfTexts(c.text)));
    EXPECT_EQ(occurrences(html, c.never), 0u) << c.text;
    // Title, heading, two table cells, note, legends, setting texts,
    // command, version, seeds: each escaped alike.
    EXPECT_GE(occurrences(html, c.written), 15u) << c.text;
  }
}

TEST(ReportPageTest, ThePointersDataCannotCloseItsScriptElement) {
  const std::string html = renderReportHtml(pageOfTexts("</script><b>x"));
  const std::size_t data = html.find("<script type=\"application/json\"");
  ASSERT_NE(data, std::string::npos);
  const std::size_t end = html.find("</script>", data);
  const std::string json = html.substr(data, end - data);
  EXPECT_NE(json.find("\"setting\":\"\\u003c/script>\\u003cb>x\""), std::string::npos)
      << json;
  // Only the data block and the page's own script end a script element.
  EXPECT_EQ(occurrences(html, "</script>"), 2u);
}

TEST(ReportPageTest, ThePointerGetsEveryResultOfASimulatedLawIncludingUnseenOnes) {
  ReportPage page = pageOfTexts("4d6");
  // Results 5 and 6 never occurred.
  page.settings[0].law = {{4, 0.5, 1.0}, {7, 0.25, 0.5}, {8, 0.25, 0.25}};
  const std::string html = renderReportHtml(page);
  EXPECT_NE(html.find("\"first\":4,"
                      "\"p\":[\"50.00%\",\"0%\",\"0%\",\"25.00%\",\"25.00%\"],"
                      "\"atLeast\":[\"100%\",\"50.00%\",\"50.00%\",\"50.00%\",\"25.00%\"],"
                      "\"beyond\":\"0%\""),
            std::string::npos);
}

}  // namespace
}  // namespace dicelab
